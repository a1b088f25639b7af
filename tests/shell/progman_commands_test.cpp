// Program Manager's execute strings: what they parse into, and which are refused whole.
#include <gtest/gtest.h>

#include "commands.h"

using progman::Command;
using progman::parseCommands;

namespace {

// Commands written as "Name|arg|arg;Name..." for compact expectations.
std::string shown(const std::vector<Command>& commands) {
    std::string out;
    for (const Command& c : commands) {
        if (!out.empty()) out += ";";
        out += c.name;
        for (const std::string& a : c.args) out += "|" + a;
    }
    return out;
}

std::string withNul(const std::string& s) { return s + std::string(1, '\0'); }

}  // namespace

TEST(ProgmanCommands, WellFormedStringsGiveTheirCommandsAndArguments) {
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        // The installer's four forms, with the terminating zero it sends.
        {withNul("[CreateGroup(velmora)][ShowGroup(velmora,1)]"), "CreateGroup|velmora;ShowGroup|velmora|1"},
        {withNul("[ReplaceItem(Read Me)]"), "ReplaceItem|Read Me"},
        {"[AddItem(write.exe c:\\hanshell\\readme.wri,Read Me)]", "AddItem|write.exe c:\\hanshell\\readme.wri|Read Me"},
        {"[AddItem(notepad.exe,Notes,,3)]", "AddItem|notepad.exe|Notes||3"},
        // The general form, every argument given.
        {"[AddItem(a.exe,A,b.ico,2,10,20,c:\\w,65,1)]", "AddItem|a.exe|A|b.ico|2|10|20|c:\\w|65|1"},
        // Spaces around names and arguments, and between commands, are not part of them.
        {"  [ CreateGroup ( my group ) ]\r\n [ShowGroup( my group , 1 )]  ",
         "CreateGroup|my group;ShowGroup|my group|1"},
        {"[ExitProgman]", "ExitProgman"},
        {"[ExitProgman()]", "ExitProgman"},
        {"[ShowGroup(,)]", "ShowGroup||"},
        {"", ""},
        // Quoted arguments hold commas, parentheses, brackets and "" for one quote.
        {"[AddItem(\"c:\\a,b\\x.exe\",\"Item (1) [new]\")]", "AddItem|c:\\a,b\\x.exe|Item (1) [new]"},
        {"[AddItem(\"say \"\"hi\"\"\", \"\")]", "AddItem|say \"hi\"|"},
        {"[CreateGroup(\"][DeleteGroup(Main)][\")]", "CreateGroup|][DeleteGroup(Main)]["},
        {"[CreateGroup( \" padded \" )]", "CreateGroup| padded "},
        // Double-byte names whose trail bytes are ']' and '[': 也 A4 5D, 久 A4 5B.
        {"[CreateGroup(\xa4\x5d\xa4\x5b)]", "CreateGroup|\xa4\x5d\xa4\x5b"},
        {"[AddItem(x.exe,\"\xa4\x5d\")]", "AddItem|x.exe|\xa4\x5d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Command> out;
        ASSERT_TRUE(parseCommands(c.text, out));
        EXPECT_EQ(shown(out), c.expected);
    }
}

TEST(ProgmanCommands, MalformedStringsAreRefusedWhole) {
    const std::string cases[] = {
        "CreateGroup(x)",                       // no brackets
        "[CreateGroup(x)",                      // not closed
        "[CreateGroup(x)][ShowGroup(x,1)",      // the second not closed: the first is not run either
        "[CreateGroup(x]",                      // argument list not closed
        "[CreateGroup x]",                      // something after the name
        "[(x)]",                                // no name
        "[Create Group(x)]",
        "[CreateGroup(x))]",
        "[CreateGroup(x)] junk",
        "[CreateGroup(a(b))]",                  // parentheses in a bare argument
        "[CreateGroup(a]b)]",                   // a bracket in a bare argument
        "[CreateGroup(a\"b)]",                  // a quote inside a bare argument
        "[CreateGroup(\"open)]",                // a quote never closed
        "[CreateGroup(\"a\"b)]",                // text after a closing quote
        "[CreateGroup(\"a\" \"b\")]",
        "[AddItem(x.exe,a\x01z)]",              // a control character
        "[AddItem(x.exe,a\nb)]",                // a line end inside a bare argument
        withNul("[CreateGroup(x)]") + "[DeleteGroup(y)]",   // bytes after the end
        "[CreateGroup(\xa4)]",                  // the lead byte takes ')' as its trail byte
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        std::vector<Command> out{Command{"kept", {}}};
        EXPECT_FALSE(parseCommands(text, out));
        EXPECT_EQ(shown(out), "kept");
    }
}

TEST(ProgmanCommands, AQuotedNameCannotEndOneCommandAndStartAnother) {
    // What a destination folder typed by the user may hold, quoted as the installer quotes it.
    std::string typed = "c:\\x)][DeleteGroup(Main)][AddItem(evil.exe";
    std::string quoted = "\"";
    for (char c : typed) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    std::vector<Command> out;
    ASSERT_TRUE(parseCommands("[AddItem(" + quoted + ",Tarvolex)]", out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].args[0], typed);
    // Unquoted, the same text would be three commands: why the installer quotes.
    ASSERT_TRUE(parseCommands("[AddItem(" + typed + ",Tarvolex)]", out));
    EXPECT_EQ(shown(out), "AddItem|c:\\x;DeleteGroup|Main;AddItem|evil.exe|Tarvolex");
}

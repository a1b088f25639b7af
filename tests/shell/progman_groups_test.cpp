// What the execute commands do to Program Manager's groups, run through the parser as the
// server runs them.
#include <gtest/gtest.h>

#include "commands.h"
#include "groups.h"

using namespace progman;

namespace {

bool run(Groups& g, const std::string& text) {
    std::vector<Command> commands;
    return parseCommands(text, commands) && runCommands(g, commands);
}

std::string itemsOf(const Groups& g, const std::string& group) {
    int i = g.find(group);
    if (i < 0) return "(none)";
    std::string out;
    for (const Item& it : g.list[i].items) out += (out.empty() ? "" : ",") + it.name;
    return out;
}

// The installer's conversation for one item, in its unquoted form.
void installerItem(Groups& g, const std::string& name, const std::string& cmd) {
    ASSERT_TRUE(run(g, "[CreateGroup(velmora)][ShowGroup(velmora,1)]"));
    if (!cmd.empty() && isdigit((unsigned char)cmd[0])) {
        ASSERT_TRUE(run(g, "[AddItem(" + cmd.substr(1) + "," + name + ",," + cmd[0] + ")]"));
        return;
    }
    run(g, "[ReplaceItem(" + name + ")]");   // refused the first time
    ASSERT_TRUE(run(g, "[AddItem(" + cmd + "," + name + ")]"));
}

}  // namespace

TEST(ProgmanGroups, TwoInstallationsLeaveEachItemOnceInItsPlace) {
    Groups g;
    const std::pair<std::string, std::string> items[] = {
        {"Tarvolex", "c:\\hanshell\\tarvolex.exe"},   {"Chinese Shell", "c:\\hanshell\\hanshell.exe"},
        {"Read Me", "write.exe c:\\hanshell\\readme.wri"}, {"Velmora", "write.exe c:\\hanshell\\velmora.wri"},
        {"Input method", "write.exe c:\\hanshell\\ime.wri"}, {"Korimo", "c:\\hanshell\\korimo4.hlp"},
    };
    for (int pass = 0; pass < 2; ++pass)
        for (auto& [name, cmd] : items) installerItem(g, name, cmd);
    ASSERT_EQ(g.list.size(), 1u);
    EXPECT_EQ(itemsOf(g, "VELMORA"), "Tarvolex,Chinese Shell,Read Me,Velmora,Input method,Korimo");
    EXPECT_EQ(g.list[0].items[2].commandLine, "write.exe c:\\hanshell\\readme.wri");
}

TEST(ProgmanGroups, ReplaceItemIsRefusedForAnItemTheGroupLacksAndRemembersWhereItWas) {
    Groups g;
    ASSERT_TRUE(run(g, "[CreateGroup(G)][AddItem(a.exe,A)][AddItem(b.exe,B)][AddItem(c.exe,C)]"));
    EXPECT_FALSE(run(g, "[ReplaceItem(Z)]"));
    ASSERT_TRUE(run(g, "[ReplaceItem(b)]"));   // names match without case
    EXPECT_EQ(itemsOf(g, "G"), "A,C");
    ASSERT_TRUE(run(g, "[AddItem(b2.exe,B2)]"));
    EXPECT_EQ(itemsOf(g, "G"), "A,B2,C");
    ASSERT_TRUE(run(g, "[AddItem(d.exe,D)]"));   // the place is used once
    EXPECT_EQ(itemsOf(g, "G"), "A,B2,C,D");
}

TEST(ProgmanGroups, AddItemKeepsEveryPartOfTheGeneralForm) {
    Groups g;
    ASSERT_TRUE(run(g, "[CreateGroup(G)][AddItem(c:\\tools\\calc.exe)][AddItem(notepad.exe,Notes,,3)]"
                       "[AddItem(x.exe,X,c:\\x.ico,2,10,-20,c:\\work,65,1)]"));
    const Group& group = g.list[0];
    ASSERT_EQ(group.items.size(), 3u);
    EXPECT_EQ(group.items[0].name, "calc");   // named after its program when no name is given
    EXPECT_EQ(group.items[1].iconIndex, 3);
    EXPECT_FALSE(group.items[1].hasPosition);
    const Item& x = group.items[2];
    EXPECT_EQ(x.iconPath, "c:\\x.ico");
    EXPECT_EQ(x.iconIndex, 2);
    EXPECT_TRUE(x.hasPosition);
    EXPECT_EQ(x.x, 10);
    EXPECT_EQ(x.y, -20);
    EXPECT_EQ(x.directory, "c:\\work");
    EXPECT_EQ(x.hotKey, 65);
    EXPECT_TRUE(x.minimize);
}

// A program's name after a folder whose Big5 name ends in a trail byte 0x5C: 許 is B3 5C.
TEST(ProgmanGroups, AnItemIsNamedAfterItsProgramBehindABig5Folder) {
    Groups g;
    ASSERT_TRUE(run(g, "[CreateGroup(G)][AddItem(c:\\\xb3\x5c\\calc.exe)][AddItem(c:\\\xb3\x5c\xa5\x5c.exe)]"));
    ASSERT_EQ(g.list[0].items.size(), 2u);
    EXPECT_EQ(g.list[0].items[0].name, "calc");
    EXPECT_EQ(g.list[0].items[1].name, "\xb3\x5c\xa5\x5c") << "許功, whole";
}

TEST(ProgmanGroups, ACommandThatFailsLeavesTheGroupsAsTheyWere) {
    const std::string refused[] = {
        "[CreateGroup(New)][AddItem(a.exe,A)][ShowGroup(Missing,1)]",   // no such group
        "[CreateGroup(New)][AddItem(a.exe,A,,three)]",                  // not a number
        "[CreateGroup(New)][AddItem(a.exe,A,,1,5)]",                    // a position needs both
        "[CreateGroup(New)][AddItem(,A)]",                              // no command line
        "[CreateGroup(New)][AddItem(a,b,c,1,2,3,d,4,5,6)]",             // too many arguments
        "[CreateGroup(New)][ReplaceItem(A,B)]",
        "[CreateGroup(New)][ShowGroup(New)]",                           // no show command
        "[CreateGroup()]",
        "[CreateGroup(New)][Frobnicate(x)]",                            // not a command
        "[DeleteGroup(Missing)]",
        "[CreateGroup(New)][DeleteItem(nothing)]",
        // command lines the quoting rule of WinExec can't read
        "[CreateGroup(New)][AddItem(\"\"\"c:\\a b.exe\",A)]",         // "c:\a b.exe, never closed
        "[CreateGroup(New)][AddItem(\"\"\"c:\\a\"\"b.exe\",A)]",     // "c:\a"b.exe
        "[CreateGroup(New)][AddItem(\"c:\\my\"\"dict\\a.exe\",A)]",  // c:\my"dict\a.exe
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        Groups g;
        ASSERT_TRUE(run(g, "[CreateGroup(Old)][AddItem(o.exe,O)]"));
        Groups before = g;
        EXPECT_FALSE(run(g, text));
        EXPECT_EQ(g.list, before.list);
        EXPECT_EQ(g.current, before.current);
    }
}

TEST(ProgmanGroups, AddItemNeedsACurrentGroupAndDeleteGroupEndsIt) {
    Groups g;
    EXPECT_FALSE(run(g, "[AddItem(a.exe,A)]"));
    ASSERT_TRUE(run(g, "[CreateGroup(One)][CreateGroup(Two)][AddItem(t.exe,T)]"));
    EXPECT_EQ(itemsOf(g, "Two"), "T");
    ASSERT_TRUE(run(g, "[ShowGroup(one,1)][AddItem(o.exe,O)]"));   // opens, whatever the case
    EXPECT_EQ(itemsOf(g, "One"), "O");
    ASSERT_TRUE(run(g, "[CreateGroup(ONE)]"));   // opens the one there is
    EXPECT_EQ(g.list.size(), 2u);
    ASSERT_TRUE(run(g, "[DeleteGroup(One)]"));
    EXPECT_EQ(itemsOf(g, "One"), "(none)");
    EXPECT_FALSE(run(g, "[AddItem(a.exe,A)]"));   // its group has gone
    ASSERT_TRUE(run(g, "[ShowGroup(Two,1)][DeleteItem(T)]"));
    EXPECT_EQ(itemsOf(g, "Two"), "");
}

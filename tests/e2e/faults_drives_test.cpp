// Drive letters for the folders programs start from, when the letters run out: the installer
// copied into folder after folder, each copy started as a real process. A letter whose folder is
// gone is given again, then the one used least recently; with none to give, the program says so
// and ends instead of reading another folder's files.
#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "brindle_support.h"

using namespace bre2e;

namespace {

// A copy of the installer alone in a folder of the root.
std::string installerIn(const Session& s, const std::string& name) {
    std::string folder = s.root + "/" + name;
    fs::create_directories(folder);
    fs::copy_file(diskFolder() + "/brindle", folder + "/brindle", fs::copy_options::overwrite_existing);
    return folder;
}

// The From: field of the copy in that folder, as it starts: the DOS folder it runs from.
std::string startFolder(const Session& s, const std::string& folder, Exit* exit = nullptr) {
    fs::remove(s.path("start.json"));
    Exit e = s.runInstaller({"dump " + s.path("start.json"), "exit 0"}, "start", "", folder);
    if (exit) *exit = e;
    if (!fs::exists(s.path("start.json"))) return "";
    return e2e::textOf(*setupWindowOf(s.dump("start.json")), 204);
}

}  // namespace

TEST(Faults, DriveLettersAreGivenBackWhenTheyRunOut) {
    Session s;
    // D: chosen for this test's own folder (a letter chosen is never given back), then E: to Z:,
    // each given to a program folder in turn
    ASSERT_TRUE(w16::mapDrive('D', binFolder()));
    std::map<char, std::string> folders;
    for (char c = 'E'; c <= 'Z'; ++c) {
        folders[c] = installerIn(s, std::string("prog-") + c);
        ASSERT_EQ(startFolder(s, folders[c]), std::string(1, c) + ":\\") << "the first free letter";
    }

    // A folder that is gone gives its letter to the next newcomer.
    fs::remove_all(folders['K']);
    EXPECT_EQ(startFolder(s, installerIn(s, "new-1")), "K:\\");

    // Every folder there: the letter used least recently is given, and the others keep theirs.
    for (char c : {'E', 'F', 'G'}) EXPECT_EQ(startFolder(s, folders[c]), std::string(1, c) + ":\\");
    EXPECT_EQ(startFolder(s, installerIn(s, "new-2")), "H:\\") << "H: was started from longest ago";
    EXPECT_EQ(startFolder(s, folders['E']), "E:\\");
    EXPECT_EQ(startFolder(s, installerIn(s, "new-3")), "I:\\");
    EXPECT_EQ(startFolder(s, folders['F']), "F:\\") << "kept its letter";
}

TEST(Faults, WithNoLetterToGiveTheProgramSaysSoAndEnds) {
    Session s;
    // every letter stands for a folder that exists, none given to a program folder
    for (char c = 'D'; c <= 'Z'; ++c) {
        std::string folder = s.root + "/mapped-" + c;
        fs::create_directories(folder);
        ASSERT_TRUE(w16::mapDrive(c, folder));
    }
    Exit e;
    EXPECT_EQ(startFolder(s, installerIn(s, "homeless"), &e), "");
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 1);
    std::string said = w16test::readFile(s.path("start.stderr"));
    EXPECT_NE(said.find("no drive letter is left for its folder " + s.root + "/homeless"),
              std::string::npos)
        << said;
    EXPECT_FALSE(fs::exists(s.path("boxes.log"))) << "it read no other folder's setup.ini";
}

namespace {

// The letters the drive map gives, letter -> host folder.
std::map<char, std::string> driveMap(const Session& s) {
    std::map<char, std::string> out;
    std::string text = w16test::readFile(s.root + "/drives.ini");
    std::string section;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        at = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line[0] == '[') section = line;
        else if (section == "[drives]" && line.size() > 2 && line[1] == '=') out[line[0]] = line.substr(2);
    }
    return out;
}

// A copy of the installer that runs until told to stop, under a name of its own (copies of one
// name would be a second start of one program): its From: field as it started and as it ended,
// in NAME-start.json and NAME-end.json.
Running startHolding(const Session& s, const std::string& name, const std::string& folder) {
    std::string exe = folder + "/" + name;
    if (!fs::exists(exe)) fs::copy_file(folder + "/brindle", exe);
    return s.start(exe,
                   {"dump " + s.path(name + "-start.json"), "wait-file " + s.path(name + ".stop"),
                    "dump " + s.path(name + "-end.json"), "close"},
                   name);
}

std::string fromField(const Session& s, const std::string& file) {
    return e2e::textOf(*setupWindowOf(s.dump(file)), 204);
}

}  // namespace

// Thirty copies started together, from thirty folders, with fewer letters than that: each one
// that runs holds its own letter to the end, and the others say so and end. A letter comes free
// when its program ends, and only then.
TEST(Faults, ARunningProgramsLetterIsNeverGivenAway) {
    Session s;
    std::map<char, std::string> before = driveMap(s);
    std::vector<Running> running;
    std::vector<std::string> folders;
    for (int i = 0; i < 30; ++i) {
        folders.push_back(installerIn(s, "together-" + std::to_string(i)));
        running.push_back(startHolding(s, "p" + std::to_string(i), folders.back()));
    }
    std::map<char, int> holder;   // letter -> copy
    std::vector<int> refused;
    for (int i = 0; i < 30; ++i) {
        std::string name = "p" + std::to_string(i);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        bool ended = false;
        while (!fs::exists(s.path(name + "-start.json")) && std::chrono::steady_clock::now() < until)
            if ((ended = waitpid(running[i].pid, &status, WNOHANG) == running[i].pid)) break;
            else std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ended) {
            running[i].pid = -1;
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << name << ": " << status;
            EXPECT_NE(w16test::readFile(s.path(name + ".stderr")).find("no drive letter is left for its folder"),
                      std::string::npos);
            refused.push_back(i);
            continue;
        }
        std::string from = fromField(s, name + "-start.json");
        ASSERT_EQ(from.size(), 3u) << name << " started from " << from;
        EXPECT_FALSE(holder.count(from[0])) << from << " given twice";
        holder[from[0]] = i;
    }
    std::set<char> free;
    for (char c = 'D'; c <= 'Z'; ++c)
        if (!before.count(c)) free.insert(c);
    std::set<char> given;
    for (const auto& [letter, copy] : holder) given.insert(letter);
    EXPECT_EQ(given, free) << "every free letter went to one copy";
    EXPECT_EQ(refused.size(), 30 - free.size());
    ASSERT_FALSE(refused.empty());

    // One ends: its letter goes to the next start, and to nothing else while that one runs.
    auto [freed, copy] = *holder.begin();
    w16test::writeFile(s.path("p" + std::to_string(copy) + ".stop"), "");
    ASSERT_TRUE(running[copy].wait().exited);
    Running again = startHolding(s, "again", folders[refused[0]]);
    ASSERT_TRUE(Workspace::waitForFile(s.path("again-start.json")));
    EXPECT_EQ(fromField(s, "again-start.json"), std::string(1, freed) + ":\\");
    Exit none;
    EXPECT_EQ(startFolder(s, installerIn(s, "one-more"), &none), "");
    EXPECT_EQ(none.code, 1);

    std::map<char, std::string> after = driveMap(s);
    holder[freed] = refused[0];
    w16test::writeFile(s.path("again.stop"), "");
    ASSERT_TRUE(again.wait().exited);
    for (const auto& [letter, i] : holder) {
        if (i == refused[0]) continue;
        std::string name = "p" + std::to_string(i);
        w16test::writeFile(s.path(name + ".stop"), "");
        ASSERT_TRUE(running[i].wait().exited);
        EXPECT_EQ(fromField(s, name + "-end.json"), std::string(1, letter) + ":\\") << name;
        EXPECT_EQ(fs::weakly_canonical(after[letter]), fs::weakly_canonical(folders[i])) << letter;
    }
}

// Letters the user mapped by hand are never given to a program folder, not even one whose
// folder is gone (an unmounted stick); a letter the platform gave a folder that is gone is.
TEST(Faults, AUsersOwnMappingIsNeverGivenToAProgramFolder) {
    Session s;
    std::map<char, std::string> before = driveMap(s);
    std::string gone = installerIn(s, "gone-program");
    std::string letterOfGone = startFolder(s, gone);
    ASSERT_EQ(letterOfGone.size(), 3u);
    fs::remove_all(gone);
    for (char c = 'D'; c <= 'Z'; ++c) {
        if (before.count(c) || c == letterOfGone[0]) continue;
        std::string folder = s.root + "/mine-" + c;
        fs::create_directories(folder);
        ASSERT_TRUE(w16::mapDrive(c, folder));
    }
    ASSERT_NE(letterOfGone[0], 'Z');
    fs::remove_all(s.root + "/mine-Z");   // the user's stick, unmounted
    EXPECT_EQ(startFolder(s, installerIn(s, "newcomer")), letterOfGone) << "the gone program folder's letter";
    EXPECT_EQ(startFolder(s, installerIn(s, "another")), letterOfGone)
        << "the platform's letter again, used least recently, never the user's";
    std::map<char, std::string> after = driveMap(s);
    EXPECT_EQ(after['Z'], s.root + "/mine-Z") << "the user's own mapping was taken";
}

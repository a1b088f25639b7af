// Two users on one machine, as real processes started by setpriv: the victim (4242) and an
// attacker (4243) who makes first the names the victim's programs would use. The victim's root
// is never an attacker's folder, its own files are never swept, and its programs still find each
// other wherever their sockets lie.
#include <gtest/gtest.h>

#include "brindle_support.h"
#include "kernel/kernel_internal.h"
#include "users_support.h"

namespace fs = std::filesystem;
using e2e::Exit;
using e2e::Workspace;
using users::kAttacker;
using users::kVictim;

namespace {

std::string script(const users::Machine& m, const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    std::string path = m.base + "/" + name + ".script";
    w16test::writeFile(path, text);
    return path;
}

uid_t ownerOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_uid : (uid_t)-1;
}

}  // namespace

// Without HOME (env -i, cron) the root is the home folder the password database gives; with
// neither, the program says so and ends before it makes or reads anything.
TEST(Users, WithoutHomeTheRootIsThePasswordDatabasesHomeAndWithNeitherTheProgramRefuses) {
    SKIP_WITHOUT_SECOND_USER();
    struct Case {
        const char* what;
        std::vector<std::string> home;   // HOME as given, none when empty
        bool inDatabase;
    } cases[] = {
        {"HOME unset", {}, true},
        {"HOME empty", {"HOME="}, true},
        {"HOME unset, no entry in the password database", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        users::Machine m;
        m.passwd(c.inDatabase ? std::vector<uid_t>{kVictim, kAttacker} : std::vector<uid_t>{kAttacker});
        m.folderOf(kVictim, m.home(kVictim));
        std::vector<std::string> extra = c.home;
        extra.push_back("W16_SCRIPT=" + script(m, "start", {"exit 0"}));
        pid_t pid = m.startAs(kVictim, std::string(W16_BIN_DIR) + "/hanshell", m.environment(extra),
                              m.base + "/stderr");
        Exit e = Workspace::wait(pid);
        ASSERT_TRUE(e.exited);
        std::string said = w16test::readFile(m.base + "/stderr");
        std::string root = m.home(kVictim) + "/.local/share/w16";
        if (c.inDatabase) {
            EXPECT_EQ(e.code, 0) << said;
            EXPECT_TRUE(fs::exists(root + "/drives.ini")) << said;
            EXPECT_EQ(ownerOf(root + "/c/WINDOWS/WIN.INI"), kVictim);
        } else {
            EXPECT_EQ(e.code, 1);
            EXPECT_NE(said.find("HOME is not set and the password database gives user 4242 no home "
                                "folder; set W16_ROOT"),
                      std::string::npos)
                << said;
            EXPECT_FALSE(fs::exists(m.home(kVictim) + "/.local")) << "something was made";
        }
    }
}

// When the attacker holds the shared runtime folder's name, the victim's programs keep their
// sockets in the root (run/rt). The start-up sweep then looks only there: folders of the root
// holding a file named "held" (drive C among them) keep every file. A program started after the
// shared name came free again still finds the first: a second Program Manager ends at once,
// and the installer puts its group into the running one.
TEST(Users, TheRuntimeFolderIsOnePerRootWhoeverHoldsTheSharedNameAndTheSweepKeepsToIt) {
    SKIP_WITHOUT_SECOND_USER();
    for (bool attacker : {false, true}) {
        SCOPED_TRACE(attacker ? "the attacker made the shared folder first" : "nobody else there");
        users::Machine m;
        m.passwd({kVictim, kAttacker});
        std::string home = m.folderOf(kVictim, m.home(kVictim));
        std::string work = m.folderOf(kVictim, home + "/work");
        std::string root = m.folderOf(kVictim, home + "/root");
        const std::vector<std::string> kept = {"c/held", "c/notes.txt", "letters/held", "letters/a.txt"};
        for (const std::string& f : kept) {
            m.folderOf(kVictim, fs::path(root + "/" + f).parent_path());
            m.fileOf(kVictim, root + "/" + f, "mine");
        }
        std::string shared = m.tmp + "/w16-" + std::to_string(kVictim);
        if (attacker) m.folderOf(kAttacker, shared, 0755);
        auto env = [&](const std::string& name, const std::vector<std::string>& lines) {
            return m.environment({"W16_ROOT=" + root, "W16_SCRIPT=" + script(m, name, lines),
                                  "W16_MSGBOX_ANSWERS=auto", "W16_MSGBOX_LOG=" + work + "/boxes.log"});
        };

        pid_t progman = m.startAs(kVictim, std::string(W16_BIN_DIR) + "/progman",
                                  env("progman", {"touch " + work + "/up", "wait-file " + work + "/stop", "close"}),
                                  m.base + "/progman.stderr");
        ASSERT_TRUE(Workspace::waitForFile(work + "/up")) << w16test::readFile(m.base + "/progman.stderr");
        std::string runtime = attacker ? root + "/run/rt"
                                       : shared + "/r/" + w16::hashHex(fs::weakly_canonical(root).string());
        EXPECT_TRUE(fs::is_directory(runtime));
        if (attacker) fs::remove_all(shared);   // the name is free again

        pid_t second = m.startAs(kVictim, std::string(W16_BIN_DIR) + "/progman",
                                 env("second", {"touch " + work + "/second.up", "close"}), m.base + "/second.stderr");
        Exit e = Workspace::wait(second);
        ASSERT_TRUE(e.exited);
        EXPECT_EQ(e.code, 0);
        EXPECT_FALSE(fs::exists(work + "/second.up")) << "a second Program Manager ran";

        std::vector<std::string> install = bre2e::installInto("c:\\hanshell\\");
        install.push_back("close");
        pid_t brindle = m.startAs(kVictim, bre2e::diskFolder() + "/brindle", env("brindle", install),
                                  m.base + "/brindle.stderr");
        e = Workspace::wait(brindle, 60000);
        ASSERT_TRUE(e.exited);
        EXPECT_EQ(e.code, 0) << w16test::readFile(m.base + "/brindle.stderr");
        EXPECT_NE(w16test::readFile(root + "/c/WINDOWS/VELMORA.GRP").find("Name=velmora"), std::string::npos)
            << "the installer did not find Program Manager: " << w16test::readFile(work + "/boxes.log");

        w16test::writeFile(work + "/stop", "");
        e = Workspace::wait(progman);
        ASSERT_TRUE(e.exited);
        EXPECT_EQ(e.code, 0);
        EXPECT_FALSE(fs::exists(runtime)) << "the last program took its runtime folder";
        for (const std::string& f : kept) EXPECT_EQ(w16test::readFile(root + "/" + f), "mine") << f;
    }
}

// What another program's socket is sent: frames that are damaged or were made by a fault
// injector get an error answer and leave the program running, and a program that never answers
// (stopped by SIGSTOP) holds up no other start. Real programs on the test's root, real sockets.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <chrono>

#include "brindle_support.h"
#include "kernel/kernel_internal.h"

using namespace bre2e;

namespace {

std::string runtimeOf(const std::string& root) {
    const char* tmp = getenv("TMPDIR");
    return std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/w16-" + std::to_string(getuid()) +
           "/r/" + w16::hashHex(fs::weakly_canonical(root).string());
}

std::string frame(const std::string& payload) {
    uint32_t n = (uint32_t)payload.size();
    return std::string{(char)n, (char)(n >> 8), (char)(n >> 16), (char)(n >> 24)} + payload;
}

// Sends the bytes to the socket, ends the sending side and reads the answer to its end: its
// fields, none when there was no whole frame.
std::vector<std::string> sendRaw(const std::string& socketPath, const std::string& bytes) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
    std::string in;
    if (connect(fd, (sockaddr*)&addr, sizeof addr) == 0 &&
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == (ssize_t)bytes.size()) {
        shutdown(fd, SHUT_WR);
        char buf[4096];
        pollfd pf{fd, POLLIN, 0};
        while (poll(&pf, 1, 20000) > 0) {
            ssize_t k = recv(fd, buf, sizeof buf, 0);
            if (k <= 0) break;
            in.append(buf, (size_t)k);
        }
    }
    close(fd);
    std::vector<std::string> fields;
    if (in.size() < 4) return fields;
    const unsigned char* h = (const unsigned char*)in.data();
    size_t n = h[0] | (h[1] << 8) | (h[2] << 16) | ((size_t)h[3] << 24);
    if (in.size() != 4 + n) return fields;
    std::string payload = in.substr(4);
    for (size_t start = 0;;) {
        size_t z = payload.find('\0', start);
        fields.push_back(payload.substr(start, z == std::string::npos ? std::string::npos : z - start));
        if (z == std::string::npos) break;
        start = z + 1;
    }
    return fields;
}

// A payload of these fields.
std::string fields(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) out += (&p == parts.begin() ? "" : std::string(1, '\0')) + p;
    return out;
}

}  // namespace

TEST(Requests, EveryFieldOfARequestIsCheckedAndABadOneGetsAnErrorAnswer) {
    Session s;
    Running installer = s.startInstaller({"touch " + s.path("up"), "wait-file " + s.path("stop"), "close"}, "first");
    ASSERT_TRUE(Workspace::waitForFile(s.path("up")));
    std::string sock = runtimeOf(s.root) + "/win-" + std::to_string(installer.pid) + ".sock";
    ASSERT_TRUE(fs::exists(sock));
    const std::string tooLong = "\xff\xff\xff\x7f";
    struct Case {
        std::string bytes;
        std::string says;
    } cases[] = {
        {frame(std::string("find\0 1", 7)), "find takes 4 fields, got 1"},
        {frame(fields({"find", "2", "ksetup", "0", ""})), "find: a flag that is neither 0 nor 1"},
        {frame(fields({"find", "0", "ksetup", "0", ""})), "find: a text given with its flag 0"},
        {frame(fields({"pos", "12", "0", "0", "0", "0"})), "pos takes 7 fields, got 5"},
        {frame(fields({"pos", "12", "0", "99999", "0", "0", "0", "0"})), "pos: field 3 out of range: \"99999\""},
        {frame(fields({"show", "abc", "1"})), "show: no window handle: \"abc\""},
        {frame(fields({"show", "0", "1"})), "show: no window handle: \"0\""},
        {frame(fields({"show", "12", "11"})), "show: field 2 out of range: \"11\""},
        {frame(fields({"post", "12", "1", "2", "99999999999999999999"})),
         "post: field 4 out of range: \"99999999999999999999\""},
        {frame(fields({"post", "12", " 1", "2", "3"})), "post: field 2 out of range: \" 1\""},
        {frame(fields({"text", "12", "3"})), "text takes 1 fields, got 2"},
        {frame(fields({"tops", "12"})), "tops takes no fields, got 1"},
        {frame(fields({"switch"})), "switch takes 1 fields, got 0"},
        {frame(fields({"frobnicate", "1"})), "unknown request \"frobnicate\""},
        {frame(""), "no request"},
        {tooLong, "a frame of 2147483647 bytes"},
        {std::string("\x0a\0\0\0abc", 7), "a frame cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> reply = sendRaw(sock, c.bytes);
        ASSERT_EQ(reply.size(), 2u);
        EXPECT_EQ(reply[0], "error");
        EXPECT_EQ(reply[1], c.says);
    }
    // Still there, and answering a good request.
    std::vector<std::string> found = sendRaw(sock, frame(fields({"find", "1", "ksetup", "0", ""})));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0], "0");
    // The Task List's rows it offers another program: the Setup window among them.
    std::vector<std::string> tops = sendRaw(sock, frame(fields({"tops"})));
    EXPECT_NE(std::find(tops.begin(), tops.end(), found[0]), tops.end());

    w16test::writeFile(s.path("stop"), "");
    Exit e = installer.wait();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0);
    EXPECT_FALSE(fs::exists(sock));
    std::string said = w16test::readFile(s.path("first.stderr"));
    EXPECT_EQ(count(said, "refused a bad request"), 1) << said;
    EXPECT_NE(said.find("refused a bad request on " + sock + ": find takes 4 fields, got 1"), std::string::npos)
        << said;
}

// Another program's address means nothing here: a message posted by a peer whose parameter
// the receiver would read as a pointer is refused, as Windows refuses such a post across
// processes, and the program goes on; a message of plain values still arrives.
TEST(Requests, APostedMessageThatWouldCarryAPointerIsRefused) {
    Session s;
    Running installer = s.startInstaller({"touch " + s.path("up"), "wait-file " + s.path("stop"),
                                          "dump " + s.path("after.json"), "close"}, "first");
    ASSERT_TRUE(Workspace::waitForFile(s.path("up")));
    std::string sock = runtimeOf(s.root) + "/win-" + std::to_string(installer.pid) + ".sock";
    std::vector<std::string> found = sendRaw(sock, frame(fields({"find", "1", "ksetup", "0", ""})));
    ASSERT_EQ(found.size(), 1u);
    const std::string setup = found[0];
    struct Case {
        const char* what;
        unsigned msg;
    } refused[] = {
        {"WM_SETTEXT", WM_SETTEXT},
        {"WM_GETTEXT", WM_GETTEXT},
        {"WM_GETMINMAXINFO", WM_GETMINMAXINFO},
        {"WM_WINDOWPOSCHANGED", WM_WINDOWPOSCHANGED},
        {"WM_NCCALCSIZE", WM_NCCALCSIZE},
        {"WM_ACCESSTABLE", WM_ACCESSTABLE},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> reply =
            sendRaw(sock, frame(fields({"post", setup, std::to_string(c.msg), "0", "1"})));
        ASSERT_EQ(reply.size(), 1u);
        EXPECT_EQ(reply[0], "0");
    }
    std::vector<std::string> alive = sendRaw(sock, frame(fields({"alive", setup})));
    ASSERT_EQ(alive.size(), 1u) << "the program ended";
    std::vector<std::string> plain =
        sendRaw(sock, frame(fields({"post", setup, std::to_string(WM_NULL), "5", "7"})));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0], "1");

    w16test::writeFile(s.path("stop"), "");
    Exit e = installer.wait();
    ASSERT_TRUE(e.exited) << w16test::readFile(s.path("first.stderr"));
    EXPECT_EQ(e.code, 0);
    EXPECT_NE(w16test::readFile(s.path("after.json")).find("\"ksetup\""), std::string::npos);
}

// A program stopped with SIGSTOP never answers and never takes its connections: starts after
// it still find the running installer and bring it forward, start after start, also once the
// stopped one's queue of connections is full.
TEST(Requests, AStoppedProgramHoldsUpNoStart) {
    Session s;
    Running stopped = s.start(binFolder() + "/hanshell", {"touch " + s.path("shell.up"), "wait-file " + s.path("never")},
                              "shell");
    ASSERT_TRUE(Workspace::waitForFile(s.path("shell.up")));
    ASSERT_EQ(kill(stopped.pid, SIGSTOP), 0);

    // The first installer runs from a disk without setup.ini: its error box stays in front.
    std::string disk = s.root + "/emptydisk";
    fs::create_directories(disk);
    fs::copy_file(diskFolder() + "/brindle", disk + "/brindle");
    Running first = s.startInstaller({"click-id 1", "touch " + s.path("first.ready"), "wait-file " + s.path("done"),
                                      "dump " + s.path("raised.json"), "exit 0"},
                                     "first", "", disk);
    ASSERT_TRUE(Workspace::waitForFile(s.path("first.ready")));
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("start " + std::to_string(i));
        std::string name = "second" + std::to_string(i);
        Exit e = s.runInstaller({"dump " + s.path(name + ".json")}, name, "", disk);
        ASSERT_TRUE(e.exited) << "the start did not end";
        EXPECT_EQ(e.code, 0);
        EXPECT_FALSE(fs::exists(s.path(name + ".json"))) << "it ran as a first one";
    }
    w16test::writeFile(s.path("done"), "");
    Exit e = first.wait();
    ASSERT_TRUE(e.exited);
    tvjson::Value raised = s.dump("raised.json");
    const tvjson::Value* setup = setupWindowOf(raised);
    ASSERT_TRUE(setup);
    EXPECT_EQ((*setup)["z"].integer(), 0) << "the setup window was not brought above its box";
    kill(stopped.pid, SIGCONT);
}

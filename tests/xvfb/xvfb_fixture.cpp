#include "xvfb_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace xvfb {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScreenWidth = 640, kScreenHeight = 480;   // the programs' screen, W16_SCREEN unset

// This process's environment without what would point a child elsewhere, plus extra.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    auto given = [&](const std::string& var) {
        for (const std::string& x : extra)
            if (x.compare(0, x.find('=') + 1, var, 0, var.find('=') + 1) == 0) return true;
        return false;
    };
    for (char** e = environ; *e; e++) {
        std::string var = *e;
        if (var.rfind("W16_", 0) == 0 || var.rfind("DISPLAY=", 0) == 0 ||
            var.rfind("WAYLAND_DISPLAY=", 0) == 0 || var.rfind("SDL_VIDEODRIVER=", 0) == 0 ||
            var.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) == 0 || var.rfind("AT_SPI_BUS", 0) == 0 ||
            var.rfind("IBUS_ADDRESS=", 0) == 0 || var.rfind("DBUS_SYSTEM_BUS_ADDRESS=", 0) == 0 ||
            var.rfind("NO_AT_BRIDGE=", 0) == 0 || given(var))
            continue;
        // What extra sets, it alone sets (a bus or an input method of the test's own).
        std::string name = var.substr(0, var.find('=') + 1);
        bool given = false;
        for (const std::string& x : extra) given = given || x.rfind(name, 0) == 0;
        if (given) continue;
        env.push_back(var);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Forks and executes argv[0] (looked up on PATH) with env, in cwd when given, its standard
// output into outFd (or /dev/null) and its errors into errPath (or /dev/null).
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& cwd, int outFd, const std::string& errPath) {
    // execvp wants writable char pointers, so the strings are copied here, and the pointer arrays
    // built below must not outlive them. In the parent a failed fork comes back as -1, which
    // callers have to check for before they wait.
    std::vector<std::string> args = argv, vars = env;
    pid_t pid = fork();
    if (pid != 0) return pid;
    // In the child: a new process group, so that nothing it leaves behind gets our signals.
    setpgid(0, 0);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(outFd >= 0 ? outFd : null, 1);
    // Opened before the chdir, so a relative errPath counts from the parent's folder, not from
    // cwd.
    int err = errPath.empty() ? null : open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err >= 0 ? err : null, 2);
    // _exit rather than exit: the child must not run the parent's exit handlers or flush its
    // copied stdio buffers. 126 tells a bad folder from 127, a program that could not be executed.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> av, ev;
    for (std::string& a : args) av.push_back(a.data());
    av.push_back(nullptr);
    for (std::string& v : vars) ev.push_back(v.data());
    ev.push_back(nullptr);
    // execvp takes no environment of its own; it passes on whatever environ points to.
    environ = ev.data();
    execvp(av[0], av.data());
    _exit(127);
}

// The exit code, or -1 when it was still running at the deadline (then it is killed).
int waitFor(pid_t pid, int timeoutMs) {
    // The process is looked at before the deadline is, so even a timeout of 0 gives the real exit
    // code of one that has already ended.
    auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        // A death by signal is reported as a shell does it: SIGKILL, 9, gives 137.
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0) return -1;
        if (Clock::now() > until) {
            kill(pid, SIGKILL);
            // SIGKILL can't be ignored, so this blocking wait ends, and it leaves no zombie
            // behind.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A file that can't be opened gives an empty string, the same as an empty file.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// mkstemp creates the file as well as naming it, so the name stays taken until the caller reopens
// it by path. The caller unlinks it.
std::string tempPath(const char* what) {
    char name[64];
    snprintf(name, sizeof name, "/tmp/w16-xvfb-%s-XXXXXX", what);
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return name;
}

uint32_t bigEndian32(const unsigned char* p) {
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

// A channel's 8 bits out of a pixel value, by its mask.
uint32_t channel(uint32_t value, uint32_t mask) {
    // __builtin_ctz is undefined for 0, so an empty mask has to leave here. Narrower channels are
    // stretched to 0..255: with mask 0xF800 the shift is 11 and max 31, so 31 becomes 255 and 16
    // becomes 131.
    if (!mask) return 0;
    int shift = __builtin_ctz(mask);
    uint32_t v = (value & mask) >> shift, max = mask >> shift;
    return max == 255 ? v : v * 255 / max;
}

}  // namespace

// Turns an XWD dump into pixels of the form 0xRRGGBB. The checks come before the first write to
// out, so a refused dump leaves the caller's picture as it was; the reason goes to why when it is
// given.
bool parseXwd(const std::string& bytes, Picture& out, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    const size_t kHeaderFields = 25;
    if (bytes.size() < kHeaderFields * 4) return fail("shorter than an XWD header");
    const unsigned char* p = (const unsigned char*)bytes.data();
    uint32_t h[kHeaderFields];
    for (size_t i = 0; i < kHeaderFields; i++) h[i] = bigEndian32(p + 4 * i);
    // The order is that of the 32-bit words in the file header: each name is an index into h, so
    // none may be moved or left out.
    enum {
        HeaderSize, Version, Format, Depth, Width, Height, XOffset, ByteOrder, BitmapUnit,
        BitOrder, BitmapPad, BitsPerPixel, BytesPerLine, VisualClass, RedMask, GreenMask,
        BlueMask, BitsPerRgb, ColormapEntries, ColorCount
    };
    if (h[Version] != 7) return fail("XWD version " + std::to_string(h[Version]));
    if (h[Format] != 2) return fail("not a ZPixmap");
    if (h[BitsPerPixel] != 24 && h[BitsPerPixel] != 32)
        return fail(std::to_string(h[BitsPerPixel]) + " bits a pixel");
    // 4 is TrueColor and 5 DirectColor, the visuals whose pixels carry red, green and blue under
    // masks. The others hold indices into a colormap, which is skipped here.
    if (h[VisualClass] != 4 && h[VisualClass] != 5) return fail("not a true-colour visual");
    size_t width = h[Width], height = h[Height], stride = h[BytesPerLine];
    size_t pixelBytes = h[BitsPerPixel] / 8;
    // The limits also keep the products below small enough for a 64-bit size_t. A stride may be
    // larger than the pixels need, since rows can be padded.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || stride < width * pixelBytes)
        return fail("impossible size");
    // The header, the window's name behind it, then one 12-byte entry per colour.
    size_t offset = (size_t)h[HeaderSize] + (size_t)h[ColorCount] * 12;
    // Guards the reads in the loop below: 1280 by 1024 at 32 bits with a stride of 5120 needs
    // 5242880 bytes behind the header and colours.
    if (h[HeaderSize] < kHeaderFields * 4 || bytes.size() < offset + stride * height)
        return fail("pixels missing");
    out.width = (int)width;
    out.height = (int)height;
    out.pixels.assign(width * height, 0);
    bool msbFirst = h[ByteOrder] == 1;
    for (size_t y = 0; y < height; y++) {
        const unsigned char* row = p + offset + y * stride;
        for (size_t x = 0; x < width; x++) {
            const unsigned char* px = row + x * pixelBytes;
            uint32_t v = 0;
            // Puts the pixel together by the file's byte order, not the host's: of four bytes, the
            // first is shifted by 24 when the most significant comes first, and by 0 otherwise.
            for (size_t b = 0; b < pixelBytes; b++)
                v |= (uint32_t)px[b] << (8 * (msbFirst ? pixelBytes - 1 - b : b));
            out.pixels[y * width + x] = (channel(v, h[RedMask]) << 16) |
                                        (channel(v, h[GreenMask]) << 8) | channel(v, h[BlueMask]);
        }
    }
    return true;
}

pid_t startCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   int outFd, const std::string& errPath) {
    return spawn(argv, childEnvironment(env), "", outFd, errPath);
}

void stopCommand(pid_t pid) {
    if (pid <= 0) return;
    kill(-pid, SIGTERM);
    if (waitFor(pid, 5000) < 0) kill(-pid, SIGKILL);
}

// Output goes to a temporary file rather than a pipe: nothing reads while waitFor waits, so a
// screenshot of several megabytes would fill a pipe and block the child. A failed fork and a
// timeout both give -1, and out is filled with whatever was written even when the command failed.
int runCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               std::string* out, int timeoutMs) {
    std::string outPath;
    int outFd = -1;
    if (out) {
        outPath = tempPath("out");
        outFd = open(outPath.c_str(), O_WRONLY | O_TRUNC);
    }
    pid_t pid = spawn(argv, childEnvironment(env), "", outFd, "");
    if (outFd >= 0) close(outFd);
    int code = pid > 0 ? waitFor(pid, timeoutMs) : -1;
    if (out) {
        *out = slurp(outPath);
        unlink(outPath.c_str());
    }
    return code;
}

// ---- the server ------------------------------------------------------------------------------

Server::Server(bool windowManager, int dpi) {
    // Xvfb picks a free display itself and writes its number once it accepts connections.
    int ready[2];
    if (pipe(ready) != 0) {
        why_ = "no pipe";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        setpgid(0, 0);
        close(ready[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::string fd = std::to_string(ready[1]), dots = std::to_string(dpi ? dpi : 96);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-dpi", dots.c_str(), "-nolisten", "tcp", "-noreset", (char*)nullptr);
        _exit(127);
    }
    close(ready[1]);
    if (pid_ < 0) {
        close(ready[0]);
        why_ = "no fork";
        return;
    }
    std::string number;
    auto until = Clock::now() + std::chrono::seconds(15);
    for (;;) {
        int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) break;
        pollfd pfd{ready[0], POLLIN, 0};
        if (poll(&pfd, 1, left) <= 0) break;
        char c;
        if (read(ready[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        why_ = "Xvfb did not start (is the xvfb package installed?)";
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return;
    }
    display_ = ":" + number;
    std::string out;
    if (x({"xdotool", "getdisplaygeometry"}, &out) != 0) {
        why_ = "xdotool cannot reach " + display_;
        display_.clear();
    } else if (runCommand({"sh", "-c", "command -v xwd && command -v xclip"}, {}, nullptr) != 0) {
        why_ = "xwd or xclip missing (x11-apps, xclip)";
        display_.clear();
    }
    if (dpi && !display_.empty()) {
        // The desktop's setting, as a desktop session puts it in the server's resources.
        std::string file = tempPath("xrdb");
        std::ofstream(file) << "Xft.dpi: " << dpi << "\n";
        if (x({"xrdb", "-merge", file}) != 0) {
            why_ = "xrdb could not set Xft.dpi (x11-xserver-utils)";
            display_.clear();
        }
        unlink(file.c_str());
    }
    if (!windowManager || display_.empty()) return;
    windowManager_ = spawn({"openbox"}, childEnvironment({"DISPLAY=" + display_}), "", -1, "");
    // It manages the screen once it has said which workspace is shown.
    auto managing = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < managing) {
        std::string out;
        if (x({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, &out) == 0 &&
            out.find("window id") != std::string::npos)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    why_ = "openbox did not start (is the openbox package installed?)";
    display_.clear();
}

// ---- a compositor -----------------------------------------------------------------------------

namespace {

// The first ":N" after a marker in a log, waiting for it (empty when it did not come).
std::string displayIn(const std::string& log, const std::string& marker, pid_t pid, int timeoutMs) {
    auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        std::string text = slurp(log);
        size_t at = text.find(marker);
        if (at != std::string::npos) {
            size_t colon = text.find(':', at + marker.size());
            size_t end = text.find_first_not_of("0123456789", colon + 1);
            if (colon != std::string::npos && end > colon + 1) return text.substr(colon, end - colon);
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) return "";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (Clock::now() < until);
    return "";
}

}  // namespace

Compositor::Compositor(const Server& server, Kind kind, int monitors,
                       const std::vector<std::string>& session, const std::string& mode)
    : session_(session) {
    if (!server.ok()) {
        why_ = "no X display to show it on: " + server.whyNot();
        return;
    }
    char dir[] = "/tmp/w16-wayland-XXXXXX";
    if (!mkdtemp(dir)) {
        why_ = "no runtime folder";
        return;
    }
    runtime_ = dir;
    std::string name = "wayland-w16";
    log_ = runtime_ + "/compositor.log";
    // The session's own folders and bus, the compositor's runtime folder (its socket's).
    std::vector<std::string> env;
    for (const std::string& v : session)
        if (v.rfind("XDG_RUNTIME_DIR=", 0) != 0) env.push_back(v);
    env.insert(env.end(), {"DISPLAY=" + server.display(), "XDG_RUNTIME_DIR=" + runtime_});
    bool bus = false;
    for (const std::string& v : session) bus = bus || v.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) == 0;
    std::vector<std::string> argv;
    std::string program, marker;
    if (kind == Weston) {
        program = "weston";
        // No GPU here: pixman renders, into a window of the X server.
        argv = {"weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland",
                "--socket=" + name, "--width=1024", "--height=768", "--idle-time=0"};
        marker = "xserver listening on display";
    } else {
        program = kind == Mutter ? "mutter" : "gnome-shell";
        // Its monitors are dummies of the nested backend, as many as asked.
        std::string modes;
        for (int i = 0; i < monitors; i++) modes += std::string(i ? "," : "") + mode;
        env.push_back("MUTTER_DEBUG_DUMMY_MODE_SPECS=" + modes);
        env.push_back("MUTTER_DEBUG_NUM_DUMMY_MONITORS=" + std::to_string(monitors));
        argv = {program, "--wayland", "--nested", "--wayland-display=" + name};
        // Eval, for the test to read where the shell put what it draws.
        if (kind == GnomeShell) argv.push_back("--unsafe-mode");
        // mutter needs a session bus: one of its own when the session has none.
        if (!bus) argv.insert(argv.begin(), {"dbus-run-session", "--"});
        marker = "Using public X11 display";
    }
    if (kind == GnomeShell && !bus) {
        why_ = "GNOME Shell needs a session of the test's (its bus)";
        return;
    }
    if (runCommand({"sh", "-c", "command -v " + program + " && command -v Xwayland"}, {}, nullptr) != 0) {
        why_ = program + " or Xwayland missing (the " + program + " and xwayland packages)";
        return;
    }
    if (kind == GnomeShell) {
        // The shell asks logind on the system bus for the session: a bus of its own where
        // nobody answers for logind, as a machine without systemd's session manager has.
        std::string address = "unix:path=" + runtime_ + "/system_bus";
        systemBus_ = spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address},
                           childEnvironment({}), "", -1, "");
        env.push_back("DBUS_SYSTEM_BUS_ADDRESS=" + address);
        auto until = Clock::now() + std::chrono::seconds(10);
        while (access((runtime_ + "/system_bus").c_str(), F_OK) != 0 && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = spawn(argv, childEnvironment(env), "", -1, log_);
    std::string x = displayIn(log_, marker, pid_, 30000);
    auto until = Clock::now() + std::chrono::seconds(30);
    while (access((runtime_ + "/" + name).c_str(), F_OK) != 0 && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (x.empty() || access((runtime_ + "/" + name).c_str(), F_OK) != 0) {
        why_ = program + " did not start: " + slurp(log_).substr(0, 2000);
        stop();
        return;
    }
    socket_ = name;
    // mutter's Xwayland takes clients with its cookie only.
    std::vector<std::string> xenv = {"XDG_RUNTIME_DIR=" + runtime_};
    std::string cookie;
    runCommand({"sh", "-c", "ls " + runtime_ + "/.mutter-Xwaylandauth.* 2>/dev/null | head -1"}, {}, &cookie);
    if (!cookie.empty()) xenv.push_back("XAUTHORITY=" + cookie.substr(0, cookie.find('\n')));
    xwayland_.attach(x, xenv);
    if (kind != GnomeShell) return;
    // The shell is up once its start is over; it starts in the overview, which a person
    // leaves to reach the desktop.
    std::string starting;
    until = Clock::now() + std::chrono::seconds(60);
    while (!(eval("Main.layoutManager._startingUp", &starting) && starting == "false") && Clock::now() < until) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (starting != "false") {
        std::string log = slurp(log_);
        why_ = "GNOME Shell did not finish its start: ..." + log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
        stop();
        socket_.clear();
        return;
    }
    eval("Main.overview.hide()");
    // Its Xwayland starts at the first X client, and the shell then starts ibus again with an
    // X input method, which ends every input context the first one had: all that, before the
    // test's programs come.
    auto ximUp = [&] {
        std::string servers;
        return xwayland_.x({"xprop", "-root", "XIM_SERVERS"}, &servers) == 0 &&
               servers.find("@server=ibus") != std::string::npos;
    };
    until = Clock::now() + std::chrono::seconds(30);
    while (!ximUp() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!ximUp()) {
        why_ = "GNOME Shell did not start ibus for its Xwayland";
        stop();
        socket_.clear();
    }
}

std::string Compositor::log() const { return slurp(log_); }

bool Compositor::eval(const std::string& js, std::string* result) const {
    std::string out;
    if (runCommand({"gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
                    "/org/gnome/Shell", "--method", "org.gnome.Shell.Eval", js},
                   session_, &out) != 0)
        return false;
    // (true, 'answer')
    size_t open = out.find('\''), close = out.rfind('\'');
    if (out.rfind("(true", 0) != 0 || open == std::string::npos || close <= open) return false;
    // The answer is JSON: a string comes in quotes.
    std::string answer = out.substr(open + 1, close - open - 1);
    if (answer.size() >= 2 && answer.front() == '"' && answer.back() == '"') answer = answer.substr(1, answer.size() - 2);
    if (result) *result = answer;
    return true;
}

Compositor::~Compositor() {
    stop();
    if (!runtime_.empty()) runCommand({"rm", "-rf", runtime_}, {}, nullptr);
}

void Compositor::stop() {
    // Its whole group: mutter under dbus-run-session, Xwayland (and the shell's ibus) under
    // any of them.
    if (pid_ > 0) {
        kill(-pid_, SIGTERM);
        if (waitFor(pid_, 10000) < 0) kill(-pid_, SIGKILL);
        pid_ = -1;
    }
    if (systemBus_ > 0) {
        kill(systemBus_, SIGTERM);
        waitFor(systemBus_, 5000);
        systemBus_ = -1;
    }
}

std::vector<std::string> Compositor::waylandEnvironment() const {
    return {"WAYLAND_DISPLAY=" + socket_, "XDG_RUNTIME_DIR=" + runtime_};
}

std::vector<std::string> Compositor::xwaylandEnvironment() const { return xwayland_.environment(); }

Server::~Server() {
    if (attached()) return;
    if (windowManager_ > 0) {
        kill(windowManager_, SIGTERM);
        waitFor(windowManager_, 5000);
    }
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitFor(pid_, 5000);   // killed outright when it does not end by then
}

std::vector<std::string> Server::environment() const {
    std::vector<std::string> env = {"DISPLAY=" + display_};
    env.insert(env.end(), env_.begin(), env_.end());
    return env;
}

int Server::x(const std::vector<std::string>& argv, std::string* out) const {
    return runCommand(argv, environment(), out, 15000);
}

Picture Server::screenshot(const std::string& window) const {
    std::string bytes, why;
    Picture picture;
    std::vector<std::string> argv = {"xwd", "-silent"};
    if (window.empty()) argv.push_back("-root");
    else argv.insert(argv.end(), {"-id", window});
    if (x(argv, &bytes) != 0 || !parseXwd(bytes, picture, &why))
        fprintf(stderr, "xwd: no picture of %s: %s\n", display_.c_str(), why.c_str());
    return picture;
}

Picture Server::grab(int left, int top, int width, int height) const {
    Picture picture;
    Display* peer = XOpenDisplay(display_.c_str());
    if (!peer) return picture;
    // Only what lies on the root: a request past its edge is an X error, and Xlib's own
    // handler would end the test.
    int right = std::min(left + width, DisplayWidth(peer, 0));
    int bottom = std::min(top + height, DisplayHeight(peer, 0));
    left = std::max(left, 0);
    top = std::max(top, 0);
    XImage* image = right > left && bottom > top
                        ? XGetImage(peer, DefaultRootWindow(peer), left, top, (unsigned)(right - left),
                                    (unsigned)(bottom - top), AllPlanes, ZPixmap)
                        : nullptr;
    if (image) {
        picture = {left, top, right - left, bottom - top, {}};
        picture.pixels.resize((size_t)picture.width * picture.height);
        for (int y = 0; y < picture.height; y++)
            for (int x = 0; x < picture.width; x++)
                picture.pixels[(size_t)y * picture.width + x] = (uint32_t)XGetPixel(image, x, y) & 0xFFFFFF;
        XDestroyImage(image);
    }
    XCloseDisplay(peer);
    return picture;
}

// An X selection is served by the program that owns it, so xclip stays in the background after the
// command returns. Reading the text back proves that it owns the clipboard and that the bytes
// match, a final line end included.
bool Server::setClipboard(const std::string& utf8) const {
    std::string file = tempPath("clip");
    {
        // The stream is a temporary, closed at the end of this statement, so the text is on file
        // before xclip opens it.
        std::ofstream(file, std::ios::binary) << utf8;
    }
    int code = x({"xclip", "-selection", "clipboard", "-i", file});
    unlink(file.c_str());
    std::string back;
    return code == 0 && x({"xclip", "-o", "-selection", "clipboard"}, &back) == 0 && back == utf8;
}

std::vector<HostWindow> Server::windowsOf(pid_t pid) const {
    std::vector<HostWindow> out;
    std::string ids;
    x({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid), "--name", "."}, &ids);
    std::istringstream lines(ids);
    for (std::string id; std::getline(lines, id);) {
        HostWindow w;
        w.id = id;
        std::string info, state;
        // A window can vanish between the search and this query; it is left out rather than
        // failing the whole list.
        if (x({"xwininfo", "-id", id}, &info) != 0) continue;
        // Reads the number after the first occurrence of key, with atoi skipping the blanks
        // between; a missing key gives 0.
        auto field = [&](const char* key) {
            size_t at = info.find(key);
            return at == std::string::npos ? 0 : atoi(info.c_str() + at + strlen(key));
        };
        size_t quote = info.find('"');
        if (quote == std::string::npos) continue;
        w.name = info.substr(quote + 1, info.find('"', quote + 1) - quote - 1);
        w.x = field("Absolute upper-left X:");
        w.y = field("Absolute upper-left Y:");
        w.width = field("Width:");
        w.height = field("Height:");
        x({"xprop", "-id", id, "_NET_WM_STATE"}, &state);
        w.above = state.find("_NET_WM_STATE_ABOVE") != std::string::npos;
        w.iconic = state.find("_NET_WM_STATE_HIDDEN") != std::string::npos ||
                   info.find("IsUnMapped") != std::string::npos;
        if (!w.name.empty()) out.push_back(w);
    }
    return out;
}

bool Server::waitForWindow(pid_t pid, const std::string& name, HostWindow& out,
                           int timeoutMs) const {
    auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Looks at least once, even with a timeout of 0. The title has to match in full.
    do {
        for (const HostWindow& w : windowsOf(pid))
            if (w.name == name) {
                out = w;
                return true;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (Clock::now() < until);
    return false;
}

std::vector<std::string> Server::stacking() const {
    std::string out;
    x({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}, &out);
    std::vector<std::string> ids;
    // xprop prints hexadecimal ids and xdotool decimal ones; converting makes these comparable
    // with HostWindow's id: 0x1400003 becomes "20971523". The property's order is kept, which is
    // bottom to top.
    for (size_t at = out.find("0x"); at != std::string::npos; at = out.find("0x", at + 2))
        ids.push_back(std::to_string(strtoul(out.c_str() + at, nullptr, 16)));
    return ids;
}

// ---- a program on the server -----------------------------------------------------------------

App::App(const Server& server, const std::string& exe, const std::string& cwd,
         const std::string& root, const std::vector<std::string>& env)
    : server_(server) {
    bool presenter = false, wayland = false;
    for (const std::string& v : env) {
        presenter = presenter || v.rfind("W16_PRESENTER=", 0) == 0;
        wayland = wayland || v.rfind("WAYLAND_DISPLAY=", 0) == 0;
    }
    // A native Wayland client has no X display at all, and SDL chooses its driver itself.
    std::vector<std::string> vars = {"W16_ROOT=" + root};
    if (!wayland) {
        for (const std::string& v : server.environment()) vars.push_back(v);
        vars.push_back("SDL_VIDEODRIVER=x11");
        if (!presenter) vars.push_back("W16_PRESENTER=screen");
    }
    vars.insert(vars.end(), env.begin(), env.end());
    std::string name = exe.substr(exe.rfind('/') + 1);
    errorFile_ = root + "/" + name + ".stderr";
    pid_ = spawn({exe}, childEnvironment(vars), cwd, -1, errorFile_);
}

std::string App::errors() const { return slurp(errorFile_); }

App::~App() {
    // A program still running is killed almost at once, without a chance to close itself; a test
    // that wants a proper end calls wait first.
    if (pid_ > 0) wait(0);
}

bool App::findWindow(const std::string& moduleName, int timeoutMs) {
    std::string out;
    if (runCommand({"xdotool", "search", "--sync", "--all", "--onlyvisible", "--pid",
                    std::to_string(pid_), "--name", "^" + moduleName + "$"},
                   server_.environment(), &out, timeoutMs) != 0)
        return false;
    window_ = out.substr(0, out.find('\n'));
    if (window_.empty()) return false;
    // xwininfo's absolute place: xdotool's adds the window's offset in a window manager's frame
    // once more (mutter's, weston's).
    if (server_.x({"xwininfo", "-id", window_}, &out) != 0) return false;
    auto field = [&](const char* key) {
        size_t at = out.find(key);
        return at == std::string::npos ? -1 : atoi(out.c_str() + at + strlen(key));
    };
    if (!placed(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:")))
        return false;
    // No window manager gives the keyboard to the window: we do, as a click would.
    return server_.x({"xdotool", "windowfocus", "--sync", window_}) == 0;
}

bool App::placed(int x, int y, int w, int h) {
    if (x < 0 || y < 0 || w <= 0 || h <= 0) return false;
    // The presenter shows the screen at the largest whole multiple that fits, centred.
    scale_ = std::min(w / kScreenWidth, h / kScreenHeight);
    if (scale_ < 1) return false;
    originX_ = x + (w - kScreenWidth * scale_) / 2;
    originY_ = y + (h - kScreenHeight * scale_) / 2;
    return true;
}

void App::moveTo(int screenX, int screenY) const {
    std::string x = std::to_string(rootX(screenX) + scale_ / 2), y = std::to_string(rootY(screenY) + scale_ / 2);
    // xdotool's --sync waits for a motion, and a move to where the pointer is makes none (a
    // button at the place of the last box's): it would wait out its whole timeout.
    std::string at;
    server_.x({"xdotool", "getmouselocation"}, &at);
    if (at.rfind("x:" + x + " y:" + y + " ", 0) == 0) return;
    server_.x({"xdotool", "mousemove", "--sync", x, y});
}

void App::click(int screenX, int screenY) const {
    moveTo(screenX, screenY);
    server_.x({"xdotool", "click", "1"});
}

void App::drag(int fromX, int fromY, int toX, int toY) const {
    moveTo(fromX, fromY);
    server_.x({"xdotool", "mousedown", "1"});
    // In steps, as a hand moves it: each one a motion the program follows.
    for (int i = 1; i <= 8; i++) moveTo(fromX + (toX - fromX) * i / 8, fromY + (toY - fromY) * i / 8);
    server_.x({"xdotool", "mouseup", "1"});
}

void App::type(const std::string& text) const {
    // A character the keyboard map lacks, xdotool maps to a spare key for the moment of its
    // press; a program slower than that reads the key after the map is back and gets nothing.
    // Such characters get keys of their own first, as an input method's keyboard has them.
    std::vector<std::string> keys;
    // Raised before use, so keycodes 248 to 255 are given out. That is room for eight characters,
    // with a repeated one counted again; later ones are left to xdotool's own mapping.
    int keycode = 247;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = (unsigned char)text[i];
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (n > 1 && i + n <= text.size() && keycode < 255) {
            // Keeps the payload bits of the first byte, then adds six from each byte after it: E9
            // B3 B3 gives 9, 0x273, then U+9CF3.
            uint32_t cp = c & (0xFF >> (n + 1));
            for (size_t k = 1; k < n; k++) cp = (cp << 6) | ((unsigned char)text[i + k] & 0x3F);
            char line[64];
            snprintf(line, sizeof line, "keycode %d = U%04X", ++keycode, cp);
            keys.push_back("-e");
            keys.push_back(line);
        }
        i += n;
    }
    if (!keys.empty()) {
        keys.insert(keys.begin(), "xmodmap");
        server_.x(keys);
    }
    server_.x({"xdotool", "type", "--delay", "30", text});
}

// Chords are separated by blanks and pressed in turn: "End shift+Home" goes to the end of the
// field, then selects back to its start.
void App::key(const std::string& chords) const {
    std::vector<std::string> argv = {"xdotool", "key", "--delay", "30"};
    std::istringstream in(chords);
    for (std::string chord; in >> chord;) argv.push_back(chord);
    server_.x(argv);
}

int App::wait(int timeoutMs) {
    if (pid_ <= 0) return -1;
    int code = waitFor(pid_, timeoutMs);
    // Forgotten once reaped, since the system may give the number to another process. A second
    // wait returns -1, and the destructor has nothing left to kill.
    pid_ = -1;
    return code;
}

// ---- the program's own view -------------------------------------------------------------------

Views::Views(const std::string& folder, int count) : count_(count) {
    // A folder of its own, so that no file of an earlier program answers for this one.
    std::string tmpl = folder + "/views-XXXXXX";
    // mkdtemp fills in the X's inside tmpl itself; if it fails, the given folder is used directly.
    folder_ = mkdtemp(tmpl.data()) ? tmpl : folder;
    script_ = folder_ + "/views.script";
    std::ofstream out(script_);
    for (int i = 1; i <= count; i++)
        out << "wait-file " << folder_ << "/go" << i << "\n"
            << "dump " << folder_ << "/d" << i << ".json\n"
            << "snapshot " << folder_ << "/d" << i << ".png\n";
}

std::string Views::take(std::string* snapshot, int timeoutMs) {
    if (next_ > count_) return "";
    // The number is used up even when this take times out, so the next one never mistakes a late
    // dump for its own.
    int n = next_++;
    std::string json = folder_ + "/d" + std::to_string(n) + ".json";
    std::string png = folder_ + "/d" + std::to_string(n) + ".png";
    // The mere existence of this empty file is the signal the script's wait-file line names.
    std::ofstream(folder_ + "/go" + std::to_string(n)).flush();
    // The dump and the snapshot are written aside and renamed: each is whole once it exists.
    auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Both files are awaited even when only the dump is asked for. On a timeout the result is
    // empty and snapshot is left unset.
    while (access(json.c_str(), F_OK) != 0 || access(png.c_str(), F_OK) != 0) {
        if (Clock::now() > until) return "";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (snapshot) *snapshot = png;
    return slurp(json);
}

}  // namespace xvfb

// Programs on a real X display: an Xvfb server of the test's own, the programs shown there by
// the SDL presenter, real X input through xdotool, the X clipboard through xclip, and pictures
// of the whole display taken with xwd.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace xvfb {

// A picture of the display, or of a part of it from (left, top): 0x00RRGGBB pixels, row-major,
// read at the display's own coordinates.
struct Picture {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[(size_t)(y - top) * width + (x - left)]; }
};

// Reads an XWD file (a ZPixmap of 24 or 32 bits a pixel, as xwd writes a true-colour display).
// False, with the reason in *why, for anything else.
bool parseXwd(const std::string& bytes, Picture& out, std::string* why);

// Runs a command to its end (killed after timeoutMs) with extra environment; its standard
// output in *out when asked for. The exit code, or -1 when it could not run or was killed.
int runCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               std::string* out = nullptr, int timeoutMs = 10000);

// Starts a command in the background, in a process group of its own, with extra environment;
// its standard output into outFd (-1: none), its errors into errPath ("": none). Its pid.
pid_t startCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   int outFd = -1, const std::string& errPath = "");
// Ends what startCommand began, its whole process group: SIGTERM, then SIGKILL after 5 s.
void stopCommand(pid_t pid);

// A host window as the X server and its window manager see it.
struct HostWindow {
    std::string id, name;
    int x = 0, y = 0, width = 0, height = 0;   // on the root, the window's own area
    bool above = false;                        // the window manager's "above" state
    bool iconic = false;                       // hidden by the window manager (minimized)
};

// An Xvfb server on a free display number, 1280x1024 at 24 bits, accepting connections once
// made; with a window manager (openbox) when asked. ok() is false when it could not start
// (then every test on it skips).
class Server {
public:
    // dpi: the density the server reports (-dpi) and the desktop's Xft.dpi (xrdb), 0 for none.
    explicit Server(bool windowManager = false, int dpi = 0);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // An X server that another process runs (a compositor's Xwayland): its display only.
    struct Attached {};
    explicit Server(Attached) {}
    void attach(const std::string& display, const std::vector<std::string>& env) {
        display_ = display;
        env_ = env;
    }
    // What a client of this server needs in its environment: DISPLAY, and XAUTHORITY where
    // the server asks for it.
    std::vector<std::string> environment() const;

    bool ok() const { return (pid_ > 0 || attached()) && !display_.empty(); }
    bool attached() const { return pid_ <= 0 && !display_.empty(); }
    const std::string& display() const { return display_; }   // ":N"
    const std::string& whyNot() const { return why_; }

    // A command of the X tools on this display.
    int x(const std::vector<std::string>& argv, std::string* out = nullptr) const;
    // The whole display, or one window of it (Xwayland, rootless, has no picture of its root).
    Picture screenshot(const std::string& window = "") const;
    // A part of the display straight from the server, quick enough to follow a program at work
    // (xwd takes a tenth of a second for the whole display); an empty picture when it failed.
    Picture grab(int left, int top, int width, int height) const;
    // Puts UTF-8 text on the CLIPBOARD selection (xclip stays behind as its owner).
    bool setClipboard(const std::string& utf8) const;

    // The visible host windows of a process with a name (the window manager's frames left out).
    std::vector<HostWindow> windowsOf(pid_t pid) const;
    // The one named so, waiting for it (at most timeoutMs); false when it did not come.
    bool waitForWindow(pid_t pid, const std::string& name, HostWindow& out,
                       int timeoutMs = 15000) const;
    // The window manager's stacking of its client windows, bottom first.
    std::vector<std::string> stacking() const;

private:
    pid_t pid_ = -1, windowManager_ = -1;
    std::string display_, why_;
    std::vector<std::string> env_;
};

// A Wayland compositor of the test's own, shown in a window of an Xvfb server: weston (its x11
// backend, software rendering), mutter (nested) or GNOME Shell (mutter with GNOME's own shell,
// nested), each with Xwayland. ok() is false, with the reason, when it did not start.
class Compositor {
public:
    enum Kind { Weston, Mutter, GnomeShell };
    // monitors: mutter's dummy monitors of mode each (weston has one of 1024x768); session:
    // the environment of a person's session (home, session bus) to run in, which GNOME Shell
    // needs (mutter alone gets a bus of its own when none is given).
    Compositor(const Server& server, Kind kind, int monitors = 1,
               const std::vector<std::string>& session = {}, const std::string& mode = "800x600");
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    bool ok() const { return pid_ > 0 && !socket_.empty(); }
    const std::string& whyNot() const { return why_; }
    // The environment of a client: its Wayland socket only (native), or Xwayland's display.
    std::vector<std::string> waylandEnvironment() const;
    std::vector<std::string> xwaylandEnvironment() const;
    // Xwayland's display (":N") as a server of the tools; empty when it has none.
    const Server& xwayland() const { return xwayland_; }
    // What it wrote on its standard error so far (for a failure's message).
    std::string log() const;
    // GNOME Shell's answer to JavaScript run in it (its unsafe mode): false when it failed.
    bool eval(const std::string& js, std::string* result = nullptr) const;
    void stop();   // ends the compositor and waits for it

private:
    pid_t pid_ = -1, systemBus_ = -1;
    std::string runtime_, socket_, log_, why_;
    std::vector<std::string> session_;
    Server xwayland_{Server::Attached{}};
};

// A program of the platform run on the server, with the SDL presenter.
class App {
public:
    // Starts exe in folder cwd with W16_ROOT root and the extra environment (W16_SCRIPT ...);
    // the virtual screen presenter unless the environment names another.
    App(const Server& server, const std::string& exe, const std::string& cwd,
        const std::string& root, const std::vector<std::string>& env);
    ~App();   // kills the program if it still runs
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    pid_t pid() const { return pid_; }
    // Finds the program's host window (titled with its module name) and where the screen lies
    // in it: false when it did not appear in time.
    bool findWindow(const std::string& moduleName, int timeoutMs = 15000);
    // The screen presenter's host window lies there on the display (as a Wayland compositor
    // says, where the X server knows nothing of it).
    bool placed(int x, int y, int width, int height);
    // The seamless presenter: the program's screen is the host's, enlarged by scale.
    void seamless(int scale) {
        originX_ = originY_ = 0;
        scale_ = scale;
    }
    int scale() const { return scale_; }

    // Screen points (the program's 640x480 screen) on the display.
    int rootX(int screenX) const { return originX_ + screenX * scale_; }
    int rootY(int screenY) const { return originY_ + screenY * scale_; }
    uint32_t pixel(const Picture& display, int screenX, int screenY) const {
        return display.at(rootX(screenX) + scale_ / 2, rootY(screenY) + scale_ / 2);
    }

    // Real X input: the pointer, the buttons and the keyboard, as a person uses them.
    void moveTo(int screenX, int screenY) const;
    void click(int screenX, int screenY) const;
    void type(const std::string& text) const;
    void key(const std::string& chords) const;   // e.g. "Return", "alt+F4"
    // Presses the left button at one screen point, moves to another and lets go there.
    void drag(int fromX, int fromY, int toX, int toY) const;

    // Waits for the program to end: its exit code; -1 when it was still running (then killed).
    int wait(int timeoutMs);
    // What the program wrote on its standard error, for a failure's message.
    std::string errors() const;

private:
    const Server& server_;
    pid_t pid_ = -1;
    std::string errorFile_;
    std::string window_;
    int originX_ = 0, originY_ = 0, scale_ = 1;
};

// The program's own view of itself on request, while a person drives it: an automation script
// of pairs "wait-file goN" / "dump dN.json" (with a snapshot dN.png), which gives no input.
class Views {
public:
    explicit Views(const std::string& folder, int count = 60);
    const std::string& script() const { return script_; }
    // Asks for the next dump and waits for it: the JSON text ("" when none came in time), and
    // the program's picture of its screen at that moment in *snapshot (a PNG file's path).
    std::string take(std::string* snapshot = nullptr, int timeoutMs = 10000);

private:
    std::string folder_, script_;
    int next_ = 1, count_;
};

}  // namespace xvfb

// Which presenter a process gets, and what the headless one does and does not do.
#include <SDL.h>
#include <gtest/gtest.h>

#include "event_text.h"
#include "host/host_internal.h"
#include "testroot.h"

using namespace w16host;

TEST(HostPresenter, HeadlessWhenAskedEvenWithADisplay) {
    w16test::freshRoot();
    setenv("W16_PRESENTER", "headless", 1);
    setenv("DISPLAY", ":0", 1);
    EXPECT_FALSE(hasDisplay());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);   // no host window, not even SDL's video

    // The screen stays in memory; presenting leaves it as drawn.
    Surface& s = screen();
    s.row(10)[20] = 0x00ABCDEF;
    markDirty({20, 10, 21, 11});
    present();
    EXPECT_EQ(s.row(10)[20], 0x00ABCDEFu);

    // No host clipboard: the window system keeps its own.
    std::string text = "unchanged";
    EXPECT_FALSE(setHostClipboard("x"));
    EXPECT_FALSE(getHostClipboard(text));
    EXPECT_EQ(text, "unchanged");

    EXPECT_EQ(beepCount(), 0);
    beep(MB_ICONHAND);
    beep(0);
    EXPECT_EQ(beepCount(), 2);
}

TEST(HostPresenter, HeadlessWithoutADisplay) {
    w16test::freshRoot();
    unsetenv("W16_PRESENTER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(hasDisplay());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(HostPresenter, DirtyAreaIsTheUnionOfWhatChanged) {
    w16test::freshRoot();
    takeDirty();
    RECT none = takeDirty();
    EXPECT_TRUE(none.right <= none.left || none.bottom <= none.top);
    markDirty({10, 10, 20, 20});
    markDirty({5, 30, 8, 40});
    markDirty({50, 50, 50, 60});   // empty: adds nothing
    RECT r = takeDirty();
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right, 20);
    EXPECT_EQ(r.bottom, 40);
    RECT after = takeDirty();
    EXPECT_TRUE(after.right <= after.left || after.bottom <= after.top);
}

// The window system's two windows as the dictionary has them: the panel (12), topmost and
// active, over the table (11).
namespace {

// This process's presenter: seamless, on SDL's dummy video driver, at the given scale.
void seamlessOnDummy(const char* scale) {
    w16test::freshRoot();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("W16_PRESENTER", "seamless", 1);
    setenv("W16_SCALE", scale, 1);
    unsetenv("W16_SCREEN");
}

std::vector<TopWindow> panelOverTable(const RECT& panel, const RECT& table) {
    std::vector<TopWindow> shown(2);
    shown[0].id = 12;
    shown[0].rect = panel;
    shown[0].title = "panel";
    shown[0].topmost = shown[0].active = true;
    shown[1].id = 11;
    shown[1].rect = table;
    shown[1].title = "table";
    return shown;
}

}  // namespace

// The seamless presenter on SDL's dummy video driver: a borderless host window for each
// top-level window, at its place and size times the scale; the window manager's doings and the
// pointer come back for the window they concern.
TEST(HostPresenter, SeamlessGivesEachTopLevelWindowAHostWindowOfItsOwn) {
    seamlessOnDummy("2");
    ASSERT_TRUE(hasDisplay());
    EXPECT_TRUE(seamless());
    EXPECT_EQ(hostScale(), 2);
    SDL_Rect work;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &work), 0);
    EXPECT_EQ(screen().width, work.w / 2) << "the screen is the host's work area, unscaled";
    EXPECT_EQ(screen().height, work.h / 2);

    std::vector<TopWindow> shown = panelOverTable({50, 60, 90, 100}, {10, 20, 110, 70});
    setTopWindowsSource([&] { return shown; });
    present();
    auto find = [](const char* title) -> SDL_Window* {
        for (Uint32 id = 1; id < 64; id++)
            if (SDL_Window* w = SDL_GetWindowFromID(id))
                if (std::string(SDL_GetWindowTitle(w)) == title) return w;
        return nullptr;
    };
    SDL_Window* table = find("table");
    SDL_Window* panel = find("panel");
    ASSERT_TRUE(table && panel);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(table, &x, &y);
    SDL_GetWindowSize(table, &w, &h);
    EXPECT_EQ(x, work.x + 20);
    EXPECT_EQ(y, work.y + 40);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    EXPECT_TRUE(SDL_GetWindowFlags(panel) & SDL_WINDOW_ALWAYS_ON_TOP);
    EXPECT_FALSE(SDL_GetWindowFlags(table) & SDL_WINDOW_ALWAYS_ON_TOP);
    EXPECT_TRUE(SDL_GetWindowFlags(table) & SDL_WINDOW_BORDERLESS);
    hosttest::drainQueue();

    SDL_Event ev = {};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_CLOSE;
    ev.window.windowID = SDL_GetWindowID(table);
    SDL_PushEvent(&ev);
    ev = {};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.windowID = SDL_GetWindowID(panel);
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = SDL_PRESSED;
    ev.button.x = 8;
    ev.button.y = 6;
    SDL_PushEvent(&ev);
    EXPECT_EQ(hosttest::drainQueue(), "close:11 press1:54,63") << "the table alone; the point mapped back";

    // A window hidden or destroyed takes its host window along; one moved moves it.
    shown.erase(shown.begin());
    shown[0].rect = {30, 20, 130, 70};
    Uint32 panelId = SDL_GetWindowID(panel);
    present();
    EXPECT_EQ(SDL_GetWindowFromID(panelId), nullptr);
    SDL_GetWindowPosition(table, &x, &y);
    EXPECT_EQ(x, work.x + 60);

    // Where the host gives no screen position (as on Wayland) a point is taken in the window it
    // was seen in, at the place the window had as the press began: a drag by the caption that
    // moves the window does not chase itself where the host window stays.
    hosttest::drainQueue();
    auto mouse = [&](Uint32 type, int wx, int wy) {
        SDL_Event e = {};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(table);
            e.motion.x = wx;
            e.motion.y = wy;
        } else {
            e.button.windowID = SDL_GetWindowID(table);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = wx;
            e.button.y = wy;
        }
        SDL_PushEvent(&e);
    };
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    EXPECT_EQ(hosttest::drainQueue(), "press1:35,25");
    shown[0].rect = {40, 20, 140, 70};   // the program moved it by 10 as the pointer went
    present();
    mouse(SDL_MOUSEMOTION, 30, 10);
    mouse(SDL_MOUSEBUTTONUP, 30, 10);
    mouse(SDL_MOUSEMOTION, 30, 10);
    EXPECT_EQ(hosttest::drainQueue(), "move:45,25 release1:45,25 move:55,25")
        << "during the press from where it began; after it, where the window is";
}

// Where a host window can't be given a hole (no X shape here, as on Wayland) it shows nothing
// of another window that covers it on the screen: never a ghost of the panel inside the table,
// whichever place the host gives the two; once the panel moves off, the table's own pixels.
TEST(HostPresenter, SeamlessShowsNoGhostOfAWindowAboveWhereNoHoleCanBeMade) {
    seamlessOnDummy("1");
    ASSERT_TRUE(seamless());
    constexpr uint32_t kTable = 0x0000FF, kPanel = 0xFF0000;
    auto paint = [](const RECT& r, uint32_t colour) {
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) screen().row(y)[x] = colour;
        markDirty(r);
    };
    std::vector<TopWindow> shown = panelOverTable({50, 40, 90, 60}, {10, 20, 110, 70});
    setTopWindowsSource([&] { return shown; });
    paint(shown[1].rect, kTable);
    paint(shown[0].rect, kPanel);
    present();
    SDL_Window* table = nullptr;
    for (Uint32 id = 1; id < 64 && !table; id++)
        if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::string(SDL_GetWindowTitle(w)) == "table") table = w;
    ASSERT_TRUE(table);
    // What the table's host window shows at a point of the screen, its frame shown at once.
    auto shows = [&](int x, int y) {
        present();
        sdl::flush(true);
        uint32_t pixel = 0;
        SDL_Rect at = {x - 10, y - 20, 1, 1};
        SDL_RenderReadPixels(SDL_GetRenderer(table), &at, SDL_PIXELFORMAT_RGB888, &pixel, 4);
        return pixel & 0xFFFFFF;
    };
    EXPECT_EQ(shows(20, 30), kTable);
    EXPECT_NE(shows(60, 50), kPanel) << "no ghost of the panel";
    EXPECT_NE(shows(89, 59), kPanel);

    shown[0].rect = {150, 40, 190, 60};
    paint(shown[1].rect, kTable);
    paint(shown[0].rect, kPanel);
    EXPECT_EQ(shows(60, 50), kTable) << "the table's own pixels where the panel was";
}

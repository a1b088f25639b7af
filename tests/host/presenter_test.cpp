// Which presenter a process gets, and what the headless one does and does not do.
#include <SDL.h>
#include <gtest/gtest.h>

#include "event_text.h"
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

// The SDL presenter on SDL's dummy video driver (no display needed): host key, text, mouse and
// window events as SDL delivers them, turned into the host's events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>

#include "event_text.h"
#include "testroot.h"

using namespace w16host;

namespace {

// Pushes hand-built events into SDL's own queue and checks what the host's event layer makes of
// them. SetUp chooses the presenter through the environment and then needs hasDisplay() to
// succeed; the static helpers each fill one SDL_Event and push it, and a test reads the outcome
// with pollEvent or, as one line of text, with hosttest::drainQueue. The expected strings hold the
// events in order, so the order of the pushes is part of each case. The queue is shared by the
// whole process, so a test must drain what it pushed.
struct SdlFixture : ::testing::Test {
    void SetUp() override {
        w16test::freshRoot();
        // SDL reads this variable when its video part starts, so it has to be set before any call
        // that may start it.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("W16_PRESENTER", "sdl", 1);
        ASSERT_TRUE(hasDisplay());
    }
    static void key(Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
        SDL_Event ev = {};
        ev.type = type;
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.sym = sym;
        ev.key.keysym.scancode = code;
        ev.key.keysym.mod = mod;
        SDL_PushEvent(&ev);
    }
    static void text(const char* utf8) {
        SDL_Event ev = {};
        ev.type = SDL_TEXTINPUT;
        snprintf(ev.text.text, sizeof ev.text.text, "%s", utf8);
        SDL_PushEvent(&ev);
    }
    static void mouse(Uint32 type, int x, int y, Uint8 button = 0) {
        SDL_Event ev = {};
        ev.type = type;
        // SDL_Event is a union, so only the member that goes with the type may be filled: a button
        // number written for a motion would land in the motion's button mask.
        if (type == SDL_MOUSEMOTION) {
            ev.motion.x = x;
            ev.motion.y = y;
        } else {
            ev.button.x = x;
            ev.button.y = y;
            ev.button.button = button;
            ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&ev);
    }
    static void window(Uint8 what) {
        SDL_Event ev = {};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = what;
        SDL_PushEvent(&ev);
    }
};

}  // namespace

// Left, right and keypad keys share one virtual key (SDLK_RSHIFT gives VK_SHIFT, SDLK_KP_ENTER
// gives VK_RETURN). Each table key goes down and up alone, so a wrong mapping fails at its own
// entry; whole typing sequences follow.
TEST_F(SdlFixture, KeysBecomeVirtualKeysAndTextFollowsItsKey) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode code;
        int vk;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},          {SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {SDLK_0, SDL_SCANCODE_0, '0'},          {SDLK_9, SDL_SCANCODE_9, '9'},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN}, {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
        {SDLK_TAB, SDL_SCANCODE_TAB, VK_TAB},   {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, VK_DELETE}, {SDLK_INSERT, SDL_SCANCODE_INSERT, VK_INSERT},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT}, {SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR}, {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VK_NEXT},
        {SDLK_HOME, SDL_SCANCODE_HOME, VK_HOME}, {SDLK_END, SDL_SCANCODE_END, VK_END},
        {SDLK_F1, SDL_SCANCODE_F1, VK_F1},      {SDLK_F12, SDL_SCANCODE_F12, VK_F12},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT}, {SDLK_LCTRL, SDL_SCANCODE_LCTRL, VK_CONTROL},
        {SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0xBA}, {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0xBB},
        {SDLK_COMMA, SDL_SCANCODE_COMMA, 0xBC}, {SDLK_MINUS, SDL_SCANCODE_MINUS, 0xBD},
        {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0xBE}, {SDLK_SLASH, SDL_SCANCODE_SLASH, 0xBF},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0xC0}, {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 0xDB},
        {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 0xDC},
        {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0xDE},
        // A layout's own character on a US key: the key in its US place.
        {0xE9 /* é */, SDL_SCANCODE_2, '2'},
    };
    for (const Case& c : cases) {
        key(SDL_KEYDOWN, c.sym, c.code, KMOD_NONE);
        Event e;
        ASSERT_TRUE(pollEvent(e)) << c.vk;
        EXPECT_EQ(e.kind, EventKind::KeyDown);
        EXPECT_EQ(e.vk, c.vk) << "sdl key " << c.sym;
        key(SDL_KEYUP, c.sym, c.code, KMOD_NONE);
        ASSERT_TRUE(pollEvent(e));
        EXPECT_EQ(e.kind, EventKind::KeyUp);
    }
    // Each key gives exactly one down and one up; an extra event from the last would still be
    // queued here.
    EXPECT_EQ(hosttest::drainQueue(), "");

    // Shift+a as SDL gives it, then Ctrl+c, whose text (if a platform sends any) is a command.
    key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_NONE);
    key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT);
    text("A");
    key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT);
    key(SDL_KEYUP, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    key(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_NONE);
    key(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL);
    text("c");
    key(SDL_KEYUP, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL);
    key(SDL_KEYUP, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
    text("\xe4\xb8\xad\xe6\x96\x87");   // 中文 committed by an input method: text alone
    // The letters after the slash are the modifiers as they stand after the event: Shift's down
    // carries KMOD_NONE yet reads /S, and its up carries KMOD_LSHIFT yet reads nothing. The "c"
    // pushed while Ctrl is held leaves no text event.
    EXPECT_EQ(hosttest::drainQueue(),
              "down:SHIFT/S down:A/S text:A/S up:A/S up:SHIFT "
              "down:CTRL/C down:C/C up:C/C up:CTRL text:\xe4\xb8\xad\xe6\x96\x87");
}

// In the result a composition reads text@start+length, always with the full text and not the
// difference: "p", then "ping". Start and length count characters, so the two characters of 苹果
// give @0+2 although they take six bytes.
TEST_F(SdlFixture, AnInputMethodsCompositionComesWholeEachTimeItChanges) {
    auto editing = [](const char* utf8, int start, int length) {
        SDL_Event ev = {};
        ev.type = SDL_TEXTEDITING;
        snprintf(ev.edit.text, sizeof ev.edit.text, "%s", utf8);
        ev.edit.start = start;
        ev.edit.length = length;
        SDL_PushEvent(&ev);
    };
    editing("p", 1, 0);
    editing("ping", 4, 0);
    editing("\xe8\x8b\xb9\xe6\x9e\x9c", 0, 2);   // 苹果, its candidates for both
    editing("", 0, 0);                              // committed or cancelled
    text("\xe8\x8b\xb9\xe6\x9e\x9c");
    // Longer than an SDL_TEXTEDITING holds: SDL sends it whole in an SDL_TEXTEDITING_EXT.
    std::string longer(60, 'a');
    SDL_Event ext = {};
    ext.type = SDL_TEXTEDITING_EXT;
    // The receiver of this event frees the text with SDL_free, so it must come from SDL's
    // allocator; a pointer into the std::string would be freed wrongly.
    ext.editExt.text = SDL_strdup(longer.c_str());
    ext.editExt.start = 60;
    SDL_PushEvent(&ext);
    EXPECT_EQ(hosttest::drainQueue(),
              "compose:p@1+0 compose:ping@4+0 compose:\xe8\x8b\xb9\xe6\x9e\x9c@0+2 compose:@0+0 "
              "text:\xe8\x8b\xb9\xe6\x9e\x9c compose:" + longer + "@60+0");
}

// No key-up is pushed: once the focus is gone the real ones go elsewhere, and the host would keep
// both modifiers held. Each release shows what is still down, so Shift goes first with /A left,
// then Alt with nothing.
TEST_F(SdlFixture, LosingTheKeyboardLetsGoOfHeldModifiers) {
    key(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE);
    key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LALT);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(hosttest::drainQueue(), "down:ALT/A down:SHIFT/SA up:SHIFT/A up:ALT");
}

// The screen is 640 by 480, so 700,-5 is clamped to 639,0. SDL numbers the middle button 2 and the
// right one 3, while the host's events have right as 2 and middle as 3.
TEST_F(SdlFixture, MousePointsAreMappedBackOntoTheScreen) {
    mouse(SDL_MOUSEMOTION, 100, 50);
    mouse(SDL_MOUSEBUTTONDOWN, 639, 479, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONUP, 700, -5, SDL_BUTTON_MIDDLE);   // outside (a drag): kept on the screen
    EXPECT_EQ(hosttest::drainQueue(), "move:100,50 press2:639,479 release3:639,0");

    // Twice the size: a host pixel is half a screen pixel.
    SDL_Window* w = nullptr;
    // The presenter doesn't hand out its window, so it is looked up by id; SDL counts ids up from
    // 1. The bound ends the search with a null pointer if there is none.
    for (Uint32 id = 1; id < 16 && !w; ++id) w = SDL_GetWindowFromID(id);
    ASSERT_NE(w, nullptr);
    SDL_SetWindowSize(w, 1280, 960);
    // 1280/640 is a scale of 2: 201/2 and 99/2 are rounded down to 100 and 49.
    mouse(SDL_MOUSEBUTTONDOWN, 201, 99, SDL_BUTTON_LEFT);
    EXPECT_EQ(hosttest::drainQueue(), "press1:100,49");
    // Wider than the picture: it is centred, with black bars at the sides.
    SDL_SetWindowSize(w, 1000, 480);
    // The height still allows only a scale of 1, so the bars are (1000 - 640) / 2 = 180 pixels
    // each, and 190 maps back to 10.
    mouse(SDL_MOUSEBUTTONUP, 180 + 10, 20, SDL_BUTTON_LEFT);
    EXPECT_EQ(hosttest::drainQueue(), "release1:10,20");
}

// A window's close and SDL's quit each give their own Close event; the two are not merged into
// one.
TEST_F(SdlFixture, ClosingTheWindowIsACloseEvent) {
    window(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(hosttest::drainQueue(), "close close");
}

TEST_F(SdlFixture, ClipboardTextGoesThroughSdl) {
    ASSERT_TRUE(setHostClipboard("\xe8\x98\x8b\xe6\x9e\x9c apple"));   // 蘋果
    std::string back;
    ASSERT_TRUE(getHostClipboard(back));
    EXPECT_EQ(back, "\xe8\x98\x8b\xe6\x9e\x9c apple");
    // The automation's clipboard step uses it too when there is a display.
    std::string folder = w16test::freshRoot();
    w16test::writeFile(folder + "/clip.txt", "clipboard second\n");
    // Must be set before automationIdle(), whose single call here runs the script's one step. The
    // newline that ends the line is not part of the clipboard's text.
    setenv("W16_SCRIPT", (folder + "/clip.txt").c_str(), 1);
    automationIdle();
    ASSERT_TRUE(getHostClipboard(back));
    EXPECT_EQ(back, "second");
}

TEST_F(SdlFixture, InputFromAnotherThreadWakesTheWait) {
    std::thread other([] {
        // Gives the main thread time to enter waitEvents first; with the event already queued, the
        // wait could return without having been woken.
        SDL_Delay(50);
        Event e;
        e.kind = EventKind::Close;
        pushEvent(e);
    });
    waitEvents(-1);
    // A std::thread destroyed without a join ends the process; joining first also means pushEvent
    // has returned before the queue is drained.
    other.join();
    EXPECT_EQ(hosttest::drainQueue(), "close");
}

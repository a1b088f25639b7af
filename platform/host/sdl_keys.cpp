// SDL keys to Windows virtual keys, as a US keyboard gives them to Windows 3.1.
#include <SDL.h>

#include "host/host_internal.h"

namespace w16host {

namespace {

struct KeyPair {
    SDL_Keycode sdl;
    int vk;
};

// Several SDL keys may share one virtual key: both Shift keys give VK_SHIFT, and the keypad's
// Enter gives VK_RETURN. Letters and digits, the keypad's included, are missing here because
// fromKeycode computes them.
constexpr KeyPair kKeys[] = {
    {SDLK_RETURN, VK_RETURN},       {SDLK_KP_ENTER, VK_RETURN},    {SDLK_TAB, VK_TAB},
    {SDLK_ESCAPE, VK_ESCAPE},       {SDLK_BACKSPACE, VK_BACK},     {SDLK_DELETE, VK_DELETE},
    {SDLK_INSERT, VK_INSERT},       {SDLK_SPACE, VK_SPACE},        {SDLK_LEFT, VK_LEFT},
    {SDLK_RIGHT, VK_RIGHT},         {SDLK_UP, VK_UP},              {SDLK_DOWN, VK_DOWN},
    {SDLK_PAGEUP, VK_PRIOR},        {SDLK_PAGEDOWN, VK_NEXT},      {SDLK_HOME, VK_HOME},
    {SDLK_END, VK_END},             {SDLK_LSHIFT, VK_SHIFT},       {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},       {SDLK_RCTRL, VK_CONTROL},      {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},           {SDLK_CAPSLOCK, VK_CAPITAL},   {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},   {SDLK_PAUSE, VK_PAUSE},        {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_F1, VK_F1},               {SDLK_F2, VK_F2},              {SDLK_F3, VK_F3},
    {SDLK_F4, VK_F4},               {SDLK_F5, VK_F5},              {SDLK_F6, VK_F6},
    {SDLK_F7, VK_F7},               {SDLK_F8, VK_F8},              {SDLK_F9, VK_F9},
    {SDLK_F10, VK_F10},             {SDLK_F11, VK_F11},            {SDLK_F12, VK_F12},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD},       {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},   {SDLK_KP_DIVIDE, VK_DIVIDE},
    // The punctuation keys of a US keyboard (Windows' OEM keys).
    {SDLK_SEMICOLON, 0xBA},         {SDLK_EQUALS, 0xBB},           {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},             {SDLK_PERIOD, 0xBE},           {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},         {SDLK_LEFTBRACKET, 0xDB},      {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD},      {SDLK_QUOTE, 0xDE},
};

// Returns 0 when the keycode has no virtual key, which sends virtualKeyOfSdl on to the key's
// place.
int fromKeycode(SDL_Keycode k) {
    // SDL's letter keycodes are the lower-case characters, while Windows' virtual keys are the
    // upper-case ones: SDLK_c is 2 past SDLK_a and gives 'C'.
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    // SDL numbers the keypad digits 1 to 9 and then 0, so 0 needs its own test. SDLK_KP_3 gives
    // VK_NUMPAD0 + 1 + 2, which is VK_NUMPAD3.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (k - SDLK_KP_1);
    if (k == SDLK_KP_0) return VK_NUMPAD0;
    for (const KeyPair& p : kKeys)
        if (p.sdl == k) return p.vk;
    return 0;
}

}  // namespace

int virtualKeyOfSdl(int sdlKeycode, int sdlScancode) {
    // The keycode goes first so that the user's layout decides: on a French keyboard the key in
    // the US Q place types a and gives 'A'. On a Russian layout the key in the US A place has a
    // Cyrillic keycode, finds nothing here, and gets 'A' from its scancode below.
    if (int vk = fromKeycode(sdlKeycode)) return vk;
    // A layout whose key gives a character we have no key for: the key in its US place.
    SDL_Scancode sc = (SDL_Scancode)sdlScancode;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
    // Scancodes also run from 1 to 9 with 0 after them, so 0 is left to the switch.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
    // These codes repeat the punctuation rows of kKeys by place instead of by character; a change
    // to one list belongs in the other too.
    switch (sc) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_SEMICOLON: return 0xBA;
    case SDL_SCANCODE_EQUALS: return 0xBB;
    case SDL_SCANCODE_COMMA: return 0xBC;
    case SDL_SCANCODE_MINUS: return 0xBD;
    case SDL_SCANCODE_PERIOD: return 0xBE;
    case SDL_SCANCODE_SLASH: return 0xBF;
    case SDL_SCANCODE_GRAVE: return 0xC0;
    case SDL_SCANCODE_LEFTBRACKET: return 0xDB;
    case SDL_SCANCODE_BACKSLASH: return 0xDC;
    case SDL_SCANCODE_RIGHTBRACKET: return 0xDD;
    case SDL_SCANCODE_APOSTROPHE: return 0xDE;
    default: return 0;
    }
}

}  // namespace w16host

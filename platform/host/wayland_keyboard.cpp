// The keyboard's modifiers as a Wayland compositor gives them. SDL 2.26 takes them from the
// modifier keys' own events only, and a key an input method consumes (Shift, which switches
// ibus-chewing's mode) never comes as one: Shift+Home then moved without selecting. A
// keyboard of our own on the seat SDL uses hears the compositor's word on the modifiers.
#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "host_internal.h"

namespace w16host::sdl {

namespace {

wl_registry* g_registry = nullptr;
wl_seat* g_seat = nullptr;
wl_keyboard* g_keyboard = nullptr;
unsigned g_modifiers = 0;
unsigned g_atKey = 0;   // as they were when the last key went down

void keymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }
void enter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void leave(void*, wl_keyboard*, uint32_t, wl_surface*) { g_modifiers = g_atKey = 0; }
// SDL reads the connection in batches and hands the keys over after it: by then a Shift let go
// just after the key is already gone from the modifiers.
void key(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) g_atKey = g_modifiers;
}
void modifiers(void*, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t,
               uint32_t) {
    // xkbcommon numbers X's core modifiers first, in X's order: Shift, Lock, Control, Mod1.
    uint32_t held = depressed | latched;
    g_modifiers = ((held & 1) ? ModShift : 0) | ((held & 4) ? ModCtrl : 0) | ((held & 8) ? ModAlt : 0);
}
void repeat(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboard = {keymap, enter, leave, key, modifiers, repeat};

void capabilities(void*, wl_seat* seat, uint32_t caps) {
    if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD) || g_keyboard) return;
    g_keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(g_keyboard, &kKeyboard, nullptr);
}
void seatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeat = {capabilities, seatName};

void global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    if (g_seat || strcmp(interface, wl_seat_interface.name) != 0) return;
    g_seat = (wl_seat*)wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u));
    wl_seat_add_listener(g_seat, &kSeat, nullptr);
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {global, globalRemove};

}  // namespace

void watchModifiers(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (g_registry || !window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND)
        return;
    // On SDL's own queue: SDL's reading of the connection runs the listeners.
    g_registry = wl_display_get_registry(info.info.wl.display);
    wl_registry_add_listener(g_registry, &kRegistry, nullptr);
}

unsigned waylandModifiers() { return g_modifiers; }
unsigned waylandModifiersAtKey() { return g_atKey; }

}  // namespace w16host::sdl

// Host events as short words, so that a test can state a sequence of them in one string:
// "down:SHIFT/S down:A/S text:A/S up:A/S up:SHIFT down:B text:b up:B".
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace hosttest {

// Virtual key codes of letters and digits equal their ASCII capitals, so the code itself serves as
// the name. A key the switch doesn't list comes out in hex: VK_F1 gives "0x70".
inline std::string keyName(int vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, (char)vk);
    switch (vk) {
    case VK_SHIFT: return "SHIFT";
    case VK_CONTROL: return "CTRL";
    case VK_MENU: return "ALT";
    case VK_RETURN: return "RETURN";
    case VK_TAB: return "TAB";
    case VK_ESCAPE: return "ESC";
    case VK_SPACE: return "SPACE";
    case VK_BACK: return "BACK";
    }
    char buf[8];
    snprintf(buf, sizeof buf, "0x%02X", vk);
    return buf;
}

// The letters have a fixed order, S then C then A, so Ctrl+Shift reads "/SC" whichever key went
// down first. With none of the three set, the slash is left out too.
inline std::string modsText(unsigned mods) {
    std::string m;
    if (mods & w16host::ModShift) m += "S";
    if (mods & w16host::ModCtrl) m += "C";
    if (mods & w16host::ModAlt) m += "A";
    return m.empty() ? "" : "/" + m;
}

// A text event is described by its characters, without a key. A close names its window only when
// the id is not 0: "close:11" against plain "close". A kind the switch doesn't list gives "?".
inline std::string describe(const w16host::Event& e) {
    using w16host::EventKind;
    auto at = [&] { return std::to_string(e.x) + "," + std::to_string(e.y); };
    switch (e.kind) {
    case EventKind::KeyDown: return "down:" + keyName(e.vk) + modsText(e.mods);
    case EventKind::KeyUp: return "up:" + keyName(e.vk) + modsText(e.mods);
    case EventKind::Text: return "text:" + e.text + modsText(e.mods);
    case EventKind::Composition:
        return "compose:" + e.text + "@" + std::to_string(e.cursor) + "+" + std::to_string(e.selected);
    case EventKind::MouseMove: return "move:" + at();
    case EventKind::ButtonDown: return "press" + std::to_string(e.button) + ":" + at();
    case EventKind::ButtonUp: return "release" + std::to_string(e.button) + ":" + at();
    case EventKind::Close: return e.window ? "close:" + std::to_string(e.window) : "close";
    case EventKind::Activate: return "activate:" + std::to_string(e.window);
    case EventKind::Minimize: return "minimize:" + std::to_string(e.window);
    case EventKind::Restore: return "restore:" + std::to_string(e.window);
    case EventKind::Move: return "move-window:" + std::to_string(e.window) + ":" + at();
    }
    return "?";
}

// Everything in the host's queue now, described and joined by spaces.
inline std::string drainQueue() {
    // Polling takes events off the queue, so a second call sees only what was pushed in between. A
    // typed space shows as two blanks, its own and the separator: "text:  up:SPACE".
    std::string out;
    w16host::Event e;
    while (w16host::pollEvent(e)) out += (out.empty() ? "" : " ") + describe(e);
    return out;
}

}  // namespace hosttest

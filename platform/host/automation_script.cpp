// The automation script.
//
// W16_SCRIPT names a text file (UTF-8) of steps, one a line, run as the program starts. One step
// runs each time the program's queue is idle: every input handled, every window painted. So each
// step sees what the one before it caused, and no step needs to wait for the program.
//
//   # comment               blank lines and lines starting with # are skipped
//   type TEXT               types TEXT, the rest of the line after one space (leading and
//                           trailing spaces count). An ASCII character is a key press of a US
//                           keyboard: KeyDown, Text, KeyUp, with Shift pressed around capitals
//                           and shifted signs; a tab presses Tab. A run of other characters
//                           arrives as one Text event, as a host input method commits it.
//   key CHORD [CHORD...]    presses each chord in turn: modifiers joined to a key with +, e.g.
//                           Return, Tab, shift+Tab, alt+F4, ctrl+c, F1, Down, Escape, space,
//                           alt+s, ctrl+shift+Home. Keys: a letter or digit (the key, never
//                           Shift implied), a sign (its key, with Shift when the sign needs it),
//                           Return (Enter), Tab, Escape (Esc), BackSpace, Delete (Del), Insert
//                           (Ins), Up, Down, Left, Right, Home, End, PageUp (Prior), PageDown
//                           (Next), F1 to F12, space; modifiers shift, ctrl (control), alt.
//                           Names ignore case. A chord without Ctrl or Alt whose key types a
//                           character also delivers that character as Text, as typing does.
//   move X Y                moves the mouse to a screen point
//   click X Y               left button down and up at a screen point (after a move there)
//   click CLASS ID          a click at the centre of the first visible window of that class (any
//                           case) with that control id, top window first, depth first; a first
//                           word that is not a number makes this form
//   rclick X Y              the same with the right button
//   dblclick X Y            two left clicks at once
//   mousedown X Y           the left button down at a point; mouseup X Y lets it go there
//   drag X1 Y1 X2 Y2        left button down at the first point, a few moves, up at the second
//   click-id ID             a click at the centre of the visible control with that id
//   click-text TEXT         a click at the centre of the visible window or control showing TEXT
//   sleep MS                nothing more for MS milliseconds (input still arrives)
//   wait-idle, wait         nothing: every step waits for the idle queue; kept for reading
//   wait-file PATH          until a host file exists (two processes sequenced by a test)
//   touch PATH              creates a host file (a signal to a test)
//   dump PATH               writes the window tree as JSON
//   snapshot PATH, snap PATH  writes the screen as a PNG picture
//   clipboard TEXT          puts TEXT on the host clipboard when there is a display, else on the
//                           window system's own clipboard
//   clipboard-file PATH     the same with the text of a host file (UTF-8), its line ends kept
//   close                   closes the program as closing its host window does
//   exit CODE               ends the process at once with CODE (for a script that must not hang)
//
// Coordinates are screen pixels (0, 0 at the top left) and must lie on the screen. Relative
// paths are relative to the folder the program started in. Dump and snapshot files appear whole
// (written aside, then renamed). An error (an unknown step, a bad number) is reported on stderr
// with its line number, and that step is left out. When the last step has run, nothing more
// happens: the program keeps running until it is closed.
//
// W16_SCRIPT_LOG (optional) names a host file to which "LINE: STEP" is appended as each step
// starts, and "end" once the last step has run and its input has been handled.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "host/automation_internal.h"

namespace w16host {

namespace {

struct NamedKey {
    const char* name;
    int vk;
};

constexpr NamedKey kNamedKeys[] = {
    {"return", VK_RETURN},   {"enter", VK_RETURN}, {"tab", VK_TAB},        {"escape", VK_ESCAPE},
    {"esc", VK_ESCAPE},      {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"del", VK_DELETE},
    {"insert", VK_INSERT},   {"ins", VK_INSERT},   {"up", VK_UP},          {"down", VK_DOWN},
    {"left", VK_LEFT},       {"right", VK_RIGHT},  {"home", VK_HOME},      {"end", VK_END},
    {"pageup", VK_PRIOR},    {"prior", VK_PRIOR},  {"pagedown", VK_NEXT},  {"next", VK_NEXT},
    {"space", VK_SPACE},     {"shift", VK_SHIFT},  {"ctrl", VK_CONTROL},   {"control", VK_CONTROL},
    {"alt", VK_MENU},
};

// The signs of a US keyboard: unshifted, shifted, and their key.
struct SignKey {
    char plain, shifted;
    int vk;
};
constexpr SignKey kSigns[] = {
    {';', ':', 0xBA}, {'=', '+', 0xBB}, {',', '<', 0xBC}, {'-', '_', 0xBD}, {'.', '>', 0xBE},
    {'/', '?', 0xBF}, {'`', '~', 0xC0}, {'[', '{', 0xDB}, {'\\', '|', 0xDC}, {']', '}', 0xDD},
    {'\'', '"', 0xDE}, {'0', ')', '0'}, {'1', '!', '1'}, {'2', '@', '2'}, {'3', '#', '3'},
    {'4', '$', '4'}, {'5', '%', '5'}, {'6', '^', '6'}, {'7', '&', '7'}, {'8', '*', '8'},
    {'9', '(', '9'},
};

// The key that types an ASCII character, and whether Shift is needed; false for none.
bool keyOfChar(char c, int& vk, bool& shift) {
    if (c >= 'a' && c <= 'z') { vk = c - 'a' + 'A'; shift = false; return true; }
    if (c >= 'A' && c <= 'Z') { vk = c; shift = true; return true; }
    if (c == ' ') { vk = VK_SPACE; shift = false; return true; }
    for (const SignKey& s : kSigns) {
        if (c == s.plain) { vk = s.vk; shift = false; return true; }
        if (c == s.shifted) { vk = s.vk; shift = true; return true; }
    }
    return false;
}

// The character a key types with or without Shift (0 for none).
char charOfKey(int vk, bool shift) {
    if (vk >= 'A' && vk <= 'Z') return shift ? (char)vk : (char)(vk - 'A' + 'a');
    if (vk == VK_SPACE) return ' ';
    for (const SignKey& s : kSigns)
        if (s.vk == vk) return shift ? s.shifted : s.plain;
    return 0;
}

unsigned modifierOf(int vk) {
    return vk == VK_SHIFT ? ModShift : vk == VK_CONTROL ? ModCtrl : vk == VK_MENU ? ModAlt : 0;
}

Event keyEvent(EventKind kind, int vk, unsigned mods) {
    Event e;
    e.kind = kind;
    e.vk = vk;
    e.mods = mods;
    return e;
}

// Modifiers down in order, the key with its character, the key up, modifiers up in reverse.
void press(std::vector<Event>& out, const std::vector<int>& modifiers, int vk, char typed) {
    unsigned mods = 0;
    for (int m : modifiers) {
        mods |= modifierOf(m);
        out.push_back(keyEvent(EventKind::KeyDown, m, mods));
    }
    out.push_back(keyEvent(EventKind::KeyDown, vk, mods));
    if (typed) {
        Event t = keyEvent(EventKind::Text, 0, mods);
        t.text = std::string(1, typed);
        out.push_back(t);
    }
    out.push_back(keyEvent(EventKind::KeyUp, vk, mods));
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) {
        mods &= ~modifierOf(*m);
        out.push_back(keyEvent(EventKind::KeyUp, *m, mods));
    }
}

std::string lower(std::string s) {
    for (char& c : s) c = (char)tolower((unsigned char)c);
    return s;
}

int namedKey(const std::string& name) {
    std::string n = lower(name);
    for (const NamedKey& k : kNamedKeys)
        if (n == k.name) return k.vk;
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        int f = atoi(n.c_str() + 1);
        if (f >= 1 && f <= 12 && std::to_string(f) == n.substr(1)) return VK_F1 + f - 1;
    }
    return 0;
}

bool parseChord(const std::string& chord, std::vector<Event>& out, std::string& error) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t plus = chord.find('+', start);
        // A + that ends the chord (ctrl++) is the key itself.
        if (plus == std::string::npos || plus + 1 == chord.size()) {
            parts.push_back(chord.substr(start));
            break;
        }
        parts.push_back(chord.substr(start, plus - start));
        start = plus + 1;
    }
    std::vector<int> modifiers;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        int vk = namedKey(parts[i]);
        if (!modifierOf(vk)) {
            error = "\"" + parts[i] + "\" is not a modifier (shift, ctrl, alt) in \"" + chord + "\"";
            return false;
        }
        modifiers.push_back(vk);
    }
    const std::string& keyName = parts.back();
    int vk = 0;
    bool signShift = false;
    if (keyName.size() == 1) {
        char c = keyName[0];
        if (isalpha((unsigned char)c)) vk = toupper((unsigned char)c);
        else if (!keyOfChar(c, vk, signShift)) vk = 0;
        if (c == ' ') vk = 0;
    } else {
        vk = namedKey(keyName);
    }
    if (!vk) {
        error = "unknown key \"" + keyName + "\" in \"" + chord + "\"";
        return false;
    }
    unsigned mods = 0;
    for (int m : modifiers) mods |= modifierOf(m);
    if (signShift && !(mods & ModShift)) {
        modifiers.push_back(VK_SHIFT);
        mods |= ModShift;
    }
    char typed = (mods & (ModCtrl | ModAlt)) ? 0 : charOfKey(vk, (mods & ModShift) != 0);
    if (modifierOf(vk)) typed = 0;
    press(out, modifiers, vk, typed);
    return true;
}

void typeText(const std::string& text, std::vector<Event>& out) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = (unsigned char)text[i];
        if (c >= 0x80) {
            // Everything up to the next ASCII character, as one commit of an input method.
            size_t j = i;
            while (j < text.size() && (unsigned char)text[j] >= 0x80) ++j;
            Event t;
            t.kind = EventKind::Text;
            t.text = text.substr(i, j - i);
            out.push_back(t);
            i = j;
            continue;
        }
        int vk;
        bool shift;
        if (c == '\t') press(out, {}, VK_TAB, 0);
        else if (keyOfChar((char)c, vk, shift))
            press(out, shift ? std::vector<int>{VK_SHIFT} : std::vector<int>{}, vk, (char)c);
        ++i;
    }
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isspace((unsigned char)s[i])) ++i;
        size_t j = i;
        while (j < s.size() && !isspace((unsigned char)s[j])) ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

bool parseInt(const std::string& word, long lo, long hi, int& value) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = strtol(word.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    value = (int)v;
    return true;
}

// A word that starts as a number: "click 1x 2" is a bad point, not a class.
bool isNumber(const std::string& word) {
    size_t i = word[0] == '-' || word[0] == '+' ? 1 : 0;
    return i < word.size() && isdigit((unsigned char)word[i]);
}

Event mouseEvent(EventKind kind, int x, int y, int button) {
    Event e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

}  // namespace

std::vector<Event> clickEvents(int x, int y, int button, int clicks) {
    std::vector<Event> out{mouseEvent(EventKind::MouseMove, x, y, 0)};
    for (int i = 0; i < clicks; ++i) {
        out.push_back(mouseEvent(EventKind::ButtonDown, x, y, button));
        out.push_back(mouseEvent(EventKind::ButtonUp, x, y, button));
    }
    return out;
}

bool parseScriptLine(const std::string& raw, int lineNumber, ScriptStep& step, std::string* error) {
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    size_t first = 0;
    while (first < line.size() && isspace((unsigned char)line[first])) ++first;
    if (first == line.size() || line[first] == '#') return false;
    line.erase(0, first);

    size_t nameEnd = 0;
    while (nameEnd < line.size() && !isspace((unsigned char)line[nameEnd])) ++nameEnd;
    const std::string name = line.substr(0, nameEnd);
    // TEXT and PATH: everything after the one space that follows the name.
    const std::string rest = nameEnd < line.size() ? line.substr(nameEnd + 1) : std::string();
    const std::vector<std::string> args = words(rest);

    step = ScriptStep();
    step.line = lineNumber;
    step.source = line;
    std::string why;
    auto fail = [&](const std::string& message) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + message;
        return false;
    };
    const Surface& s = screen();
    // Screen points from args[from...]: count of them, each on the screen.
    auto points = [&](size_t count, std::vector<int>& xy) {
        if (args.size() != count * 2)
            return fail(name + " needs " + std::to_string(count * 2) + " numbers");
        for (size_t i = 0; i < count * 2; ++i) {
            int v;
            bool isX = i % 2 == 0;
            if (!parseInt(args[i], 0, (isX ? s.width : s.height) - 1, v))
                return fail("\"" + args[i] + "\" is not " + (isX ? "an x" : "a y") +
                            " on the screen (" + std::to_string(s.width) + "x" +
                            std::to_string(s.height) + ")");
            xy.push_back(v);
        }
        return true;
    };
    auto needText = [&](const char* what) {
        if (rest.empty()) return fail(name + " needs " + what);
        step.text = rest;
        return true;
    };
    auto oneNumber = [&](long lo, long hi) {
        if (args.size() != 1 || !parseInt(args[0], lo, hi, step.number))
            return fail(name + " needs a number from " + std::to_string(lo) + " to " +
                        std::to_string(hi));
        return true;
    };

    std::vector<int> xy;
    if (name == "type") {
        typeText(rest, step.events);
        return true;
    }
    if (name == "key") {
        if (args.empty()) return fail("key needs a chord");
        for (const std::string& chord : args)
            if (!parseChord(chord, step.events, why)) return fail(why);
        return true;
    }
    if (name == "move") {
        if (!points(1, xy)) return false;
        step.events.push_back(mouseEvent(EventKind::MouseMove, xy[0], xy[1], 0));
        return true;
    }
    if (name == "click" && !args.empty() && !isNumber(args[0])) {
        if (args.size() != 2 || !parseInt(args[1], -32768, 65535, step.number))
            return fail("click CLASS ID needs a class and an id from -32768 to 65535");
        step.op = ScriptStep::ClickClass;
        step.text = args[0];
        return true;
    }
    if (name == "click" || name == "rclick" || name == "dblclick") {
        if (!points(1, xy)) return false;
        step.events = clickEvents(xy[0], xy[1], name == "rclick" ? 2 : 1, name == "dblclick" ? 2 : 1);
        return true;
    }
    if (name == "mousedown" || name == "mouseup") {
        if (!points(1, xy)) return false;
        step.events.push_back(mouseEvent(EventKind::MouseMove, xy[0], xy[1], 0));
        step.events.push_back(mouseEvent(
            name == "mousedown" ? EventKind::ButtonDown : EventKind::ButtonUp, xy[0], xy[1], 1));
        return true;
    }
    if (name == "drag") {
        if (!points(2, xy)) return false;
        step.events.push_back(mouseEvent(EventKind::MouseMove, xy[0], xy[1], 0));
        step.events.push_back(mouseEvent(EventKind::ButtonDown, xy[0], xy[1], 1));
        constexpr int kSteps = 4;
        for (int i = 1; i <= kSteps; ++i)
            step.events.push_back(mouseEvent(EventKind::MouseMove,
                                             xy[0] + (xy[2] - xy[0]) * i / kSteps,
                                             xy[1] + (xy[3] - xy[1]) * i / kSteps, 0));
        step.events.push_back(mouseEvent(EventKind::ButtonUp, xy[2], xy[3], 1));
        return true;
    }
    if (name == "close") {
        if (!args.empty()) return fail("close takes nothing");
        Event e;
        e.kind = EventKind::Close;
        step.events.push_back(e);
        return true;
    }
    if (name == "click-id") {
        step.op = ScriptStep::ClickId;
        return oneNumber(0, 65535);
    }
    if (name == "click-text") {
        step.op = ScriptStep::ClickText;
        return needText("a text");
    }
    if (name == "sleep") {
        step.op = ScriptStep::Sleep;
        return oneNumber(0, INT_MAX);
    }
    if (name == "wait-idle" || name == "wait") {
        step.op = ScriptStep::WaitIdle;
        return args.empty() ? true : fail(name + " takes nothing");
    }
    if (name == "exit") {
        step.op = ScriptStep::Exit;
        return oneNumber(0, 255);
    }
    if (name == "clipboard") {
        // An empty clipboard text is allowed: it empties the clipboard.
        step.op = ScriptStep::Clipboard;
        step.text = rest;
        return true;
    }
    struct FileStep {
        const char* name;
        ScriptStep::Op op;
    };
    for (FileStep f : {FileStep{"wait-file", ScriptStep::WaitFile}, {"touch", ScriptStep::Touch},
                       {"clipboard-file", ScriptStep::ClipboardFile},
                       {"dump", ScriptStep::Dump}, {"snapshot", ScriptStep::Snapshot},
                       {"snap", ScriptStep::Snapshot}}) {
        if (name == f.name) {
            step.op = f.op;
            return needText("a path");
        }
    }
    return fail("unknown step \"" + name + "\"");
}

}  // namespace w16host

// Frames and requests of the instance sockets. A frame comes from another program, which may be
// of another build, damaged or hostile: nothing in it is trusted before it is checked.
#include "frames.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace w16user {

// Turns fields into length-prefixed frames and back, and checks a received request before anything
// acts on it. encodeFrame joins the fields with NUL bytes behind a four-byte little-endian length
// that doesn't count itself: {"top", "12"} gives length 6. splitPayload undoes the join, and
// parseRequest matches the first field against find, tops or the kShapes table, passing numbers
// through numberField. A field must hold no NUL itself, or it arrives as two.
std::string encodeFrame(const Fields& fields) {
    std::string payload;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) payload.push_back('\0');
        payload += fields[i];
    }
    uint32_t len = (uint32_t)payload.size();
    std::string frame = {(char)len, (char)(len >> 8), (char)(len >> 16), (char)(len >> 24)};
    return frame + payload;
}

// Gives at least one field: an empty payload yields a single empty string, which parseRequest
// refuses as no request. Adjacent or trailing NULs yield empty fields, so the field count stays
// exact.
Fields splitPayload(const std::string& payload) {
    Fields fields;
    size_t start = 0;
    for (;;) {
        size_t z = payload.find('\0', start);
        fields.push_back(payload.substr(start, z == std::string::npos ? std::string::npos : z - start));
        if (z == std::string::npos) break;
        start = z + 1;
    }
    return fields;
}

// The digits are checked first because strtol alone would accept leading blanks, a plus sign and
// trailing text. A lone "-" leaves zero digits and fails. On failure value is left untouched.
bool numberField(const std::string& text, long low, long high, long& value) {
    size_t digits = text.size() - (!text.empty() && text[0] == '-');
    if (digits == 0 || digits > 19 || text.find_first_not_of("0123456789", text.size() - digits) != std::string::npos)
        return false;
    // strtol sets errno on overflow but doesn't clear it on success, so an old ERANGE would refuse
    // a good number.
    errno = 0;
    long v = strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || v < low || v > high) return false;
    value = v;
    return true;
}

namespace {

struct Shape {
    const char* name;
    Request::Op op;
    int numbers;          // after the window
    // Entry i bounds field 2 + i and fills args[i], so numbers can't exceed 6.
    long low[6], high[6];
};

constexpr long kShort = 32767, kWord = 65535;

// pos: insertAfter, x, y, cx, cy, flags; show: the show command; post: msg, wParam, lParam.
const Shape kShapes[] = {
    {"pos", Request::Pos, 6, {0, -kShort - 1, -kShort - 1, -kShort - 1, -kShort - 1, 0},
     {kWord, kShort, kShort, kShort, kShort, kWord}},
    {"show", Request::Show, 1, {0}, {10}},
    {"top", Request::Top, 0, {}, {}},
    {"popup", Request::Popup, 0, {}, {}},
    {"alive", Request::Alive, 0, {}, {}},
    {"text", Request::Text, 0, {}, {}},
    {"post", Request::Post, 3, {0, 0, LONG_MIN}, {kWord, kWord, LONG_MAX}},
    {"switch", Request::Switch, 0, {}, {}},
};

bool flagField(const std::string& text, bool& on) {
    if (text != "0" && text != "1") return false;
    on = text == "1";
    return true;
}

}  // namespace

// On success why is left as it was: serveOne ignores the result and tests why for emptiness. After
// a failure r may be partly filled.
bool parseRequest(const Fields& f, Request& r, std::string& why) {
    r = Request{};
    if (f.empty() || f[0].empty()) {
        why = "no request";
        return false;
    }
    if (f[0] == "find") {
        r.op = Request::Find;
        if (f.size() != 5) {
            why = "find takes 4 fields, got " + std::to_string(f.size() - 1);
            return false;
        }
        if (!flagField(f[1], r.hasClass) || !flagField(f[3], r.hasTitle)) {
            why = "find: a flag that is neither 0 nor 1";
            return false;
        }
        if ((!r.hasClass && !f[2].empty()) || (!r.hasTitle && !f[4].empty())) {
            why = "find: a text given with its flag 0";
            return false;
        }
        r.className = f[2];
        r.title = f[4];
        return true;
    }
    if (f[0] == "tops") {
        r.op = Request::Tops;
        if (f.size() != 1) {
            why = "tops takes no fields, got " + std::to_string(f.size() - 1);
            return false;
        }
        return true;
    }
    for (const Shape& s : kShapes) {
        if (f[0] != s.name) continue;
        r.op = s.op;
        // The 2 is the name and the window; pos needs 2 + 6 = 8. This must precede the indexing
        // below.
        if (f.size() != (size_t)(2 + s.numbers)) {
            why = f[0] + " takes " + std::to_string(1 + s.numbers) + " fields, got " + std::to_string(f.size() - 1);
            return false;
        }
        long hwnd = 0;
        if (!numberField(f[1], 1, kWord, hwnd)) {
            why = f[0] + ": no window handle: \"" + f[1] + "\"";
            return false;
        }
        r.hwnd = (HWND)hwnd;
        for (int i = 0; i < s.numbers; ++i) {
            if (!numberField(f[2 + i], s.low[i], s.high[i], r.args[i])) {
                why = f[0] + ": field " + std::to_string(2 + i) + " out of range: \"" + f[2 + i] + "\"";
                return false;
            }
        }
        return true;
    }
    why = "unknown request \"" + f[0].substr(0, 16) + "\"";
    return false;
}

}  // namespace w16user

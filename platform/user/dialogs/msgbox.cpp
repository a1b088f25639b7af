// MessageBox: the answerer hook of tests, the environment's answers for driven programs, and
// the real modal box, a dialog built at run time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dialog_internal.h"
#include "gdi/gdi_internal.h"
#include "host/host.h"
#include "w16hooks.h"
#include "user/core/core_internal.h"

namespace w16 {

// Answers message boxes, either without a window or by laying one out in pixels and running it as
// a dialog. MessageBox logs the call first, then takes the first source that has an answer:
// g_answerer, the environment list, and last showBox, which blocks until the box closes. showBox
// measures the text, builds a template, and hands boxProc a Box on its own stack. boxProc keeps
// that pointer in a map from WM_INITDIALOG to WM_DESTROY, and isMessageBox reads the same map. The
// button table of buttonsOf decides the default button, the Escape answer and the layout alike.
static MessageBoxAnswerer g_answerer;

// An answerer that tests false puts MessageBox back on the environment's answers and the real box.
void setMessageBoxAnswerer(MessageBoxAnswerer answerer) { g_answerer = std::move(answerer); }

}  // namespace w16

namespace {

struct Button {
    int id;
    const char* label;
};

std::vector<Button> buttonsOf(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

// The default-button bits hold an index into the row: MB_YESNO with MB_DEFBUTTON2 gives 0x100 >> 8
// = 1, which is No. An index past the row falls back to the first button, so MB_DEFBUTTON3 with
// MB_YESNO gives Yes.
int defaultButton(UINT style) {
    std::vector<Button> b = buttonsOf(style);
    size_t i = (style & MB_DEFMASK) >> 8;
    return b[i < b.size() ? i : 0].id;
}

// Escape and the Close command answer Cancel, else No, else the only button OK.
int escapeAnswer(UINT style) {
    std::vector<Button> b = buttonsOf(style);
    for (auto& x : b)
        if (x.id == IDCANCEL) return IDCANCEL;
    for (auto& x : b)
        if (x.id == IDNO) return IDNO;
    // Abort/Retry/Ignore ends here with 0, meaning Escape has no answer.
    return b.size() == 1 ? b[0].id : 0;
}

// W16_MSGBOX_ANSWERS: answers taken in order; a last "auto" answers every later box with its
// default button.
bool environmentAnswer(UINT style, int& answer) {
    // The parsed list and the position in it last between calls. A changed variable is parsed
    // afresh and starts again at its first answer.
    static std::string seen;
    static std::vector<std::string> tokens;
    static size_t next = 0;
    const char* value = getenv("W16_MSGBOX_ANSWERS");
    if (!value || !*value) return false;
    if (seen != value) {
        seen = value;
        tokens.clear();
        next = 0;
        std::string tok;
        for (const char* p = value;; ++p) {
            if (*p == ',' || *p == 0) {
                while (!tok.empty() && tok.back() == ' ') tok.pop_back();
                if (!tok.empty()) tokens.push_back(tok);
                tok.clear();
                if (!*p) break;
            } else if (*p != ' ' || !tok.empty()) {
                // Spaces before a word are dropped and capitals lowered, so "Yes, auto" becomes
                // "yes" and "auto".
                tok += (char)(*p >= 'A' && *p <= 'Z' ? *p + 32 : *p);
            }
        }
    }
    // Once the answers are used up, the caller goes on to the real box.
    if (next >= tokens.size()) return false;
    std::string tok = tokens[next];
    // Only an "auto" in last place stays put. With "yes,auto" the first box gets IDYES and each
    // later one its default; with "auto,yes" the "auto" serves one box.
    if (!(tok == "auto" && next + 1 == tokens.size())) ++next;
    static const std::map<std::string, int> names = {
        {"ok", IDOK},       {"cancel", IDCANCEL}, {"abort", IDABORT}, {"retry", IDRETRY},
        {"ignore", IDIGNORE}, {"yes", IDYES},     {"no", IDNO}};
    auto it = names.find(tok);
    // A number is returned as it stands, without checking that the box has such a button; an
    // unknown word acts like "auto".
    if (it != names.end()) answer = it->second;
    else if (tok[0] >= '0' && tok[0] <= '9') answer = atoi(tok.c_str());
    else answer = defaultButton(style);
    return true;
}

// One line of the box log: caption, text (UTF-8) and style.
std::string boxJson(const w16::MessageBoxCall& call) {
    nlohmann::ordered_json j;
    j["caption"] = w16host::big5ToUtf8(call.caption);
    j["text"] = w16host::big5ToUtf8(call.text);
    j["style"] = call.style;
    // Bytes that are not valid UTF-8 are replaced instead of making dump throw. Line breaks in the
    // text are escaped, which keeps each box on one line.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// W16_MSGBOX_LOG: one JSON line per box, written as it appears.
void logBox(const w16::MessageBoxCall& call) {
    const char* path = getenv("W16_MSGBOX_LOG");
    if (!path || !*path) return;
    FILE* f = fopen(path, "a");
    if (!f) return;
    std::string line = boxJson(call) + "\n";
    fputs(line.c_str(), f);
    fclose(f);
}

// Lives on showBox's stack while boxes() points to it; runModal destroys the dialog before showBox
// returns.
struct Box {
    UINT style;
    HICON icon;
    std::vector<Button> buttons;
};

constexpr int kIconId = 20;
constexpr int kScreenMargin = 8;   // kept free between the box and the screen's edges
constexpr int kTextId = 0xFFFF;

std::map<HWND, Box*>& boxes() {
    static std::map<HWND, Box*> m;
    return m;
}

BOOL boxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        Box* box = (Box*)lParam;
        boxes()[dlg] = box;
        if (box->icon) SendDlgItemMessage(dlg, kIconId, STM_SETICON, box->icon, 0);
        // The box is still hidden here, so the default button is recorded as the focus to restore,
        // and FALSE tells the dialog manager not to choose one itself.
        if (w16dlg::Info* info = w16dlg::infoOf(dlg))
            info->focus = GetDlgItem(dlg, defaultButton(box->style));
        return FALSE;
    }
    case WM_COMMAND: {
        auto it = boxes().find(dlg);
        if (it == boxes().end()) return FALSE;
        for (auto& b : it->second->buttons)
            if (b.id == wParam) {
                EndDialog(dlg, b.id);
                return TRUE;
            }
        // Reached when the box has no Cancel button: Yes/No answers No, while Abort/Retry/Ignore
        // gets 0 and stays open.
        if (wParam == IDCANCEL)
            if (int answer = escapeAnswer(it->second->style)) EndDialog(dlg, answer);
        return TRUE;
    }
    case WM_CTLCOLOR: {
        // The box and everything in it paint as its owner answers for a message box.
        HWND owner = GetWindow(dlg, GW_OWNER);
        if (!owner) return FALSE;
        return (BOOL)SendMessage(owner, WM_CTLCOLOR, wParam, MAKELPARAM(dlg, CTLCOLOR_MSGBOX));
    }
    case WM_DESTROY:
        boxes().erase(dlg);
        return FALSE;
    }
    return FALSE;
}

HICON iconOf(UINT style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND: return w16gdi::stockIcon(LOWORD((uintptr_t)IDI_HAND));
    case MB_ICONQUESTION: return w16gdi::stockIcon(LOWORD((uintptr_t)IDI_QUESTION));
    case MB_ICONEXCLAMATION: return w16gdi::stockIcon(LOWORD((uintptr_t)IDI_EXCLAMATION));
    case MB_ICONASTERISK: return w16gdi::stockIcon(LOWORD((uintptr_t)IDI_ASTERISK));
    }
    return 0;
}

// Rounds up to an even number, since a dialog unit is two pixels both ways: 33 becomes 34, exactly
// 17 units.
int even(int px) { return (px + 1) & ~1; }

// Windows already disabled are left out, so the release after the box does not enable them.
BOOL collectEnabled(HWND hwnd, LPARAM lParam) {
    if (IsWindowEnabled(hwnd)) ((std::vector<HWND>*)lParam)->push_back(hwnd);
    return TRUE;
}

// The box itself: text and icon above a centred row of buttons, centred on its owner's display.
int showBox(const w16::MessageBoxCall& call) {
    Box box{call.style, iconOf(call.style), buttonsOf(call.style)};
    RECT area = w16dlg::ownerWorkArea(call.owner);
    int screenW = area.right - area.left, screenH = area.bottom - area.top;
    constexpr int margin = 16, iconSize = 32, buttonH = 28, gap = 12;

    HDC dc = GetDC(0);
    if (!dc) return 0;
    HGDIOBJ oldFont = SelectObject(dc, w16gdi::systemFont());
    // The text wraps at word breaks, Big5 between characters, and a word too long for a line
    // (a path) between its characters, so that the box with its frame fits the screen.
    int frameW = 2 * GetSystemMetrics(SM_CXDLGFRAME);
    int iconRoom = box.icon ? iconSize + margin : 0;
    // With a 640 pixel area, an 8 pixel frameW and an icon this is 640 - 16 - 8 - 48 - 32 = 536,
    // while the first try below wraps at 400.
    int widest = std::max(8, screenW - 2 * kScreenMargin - frameW - iconRoom - 2 * margin);
    UINT format = DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;
    RECT text = {0, 0, std::min(screenW * 5 / 8, widest), 0};
    if (!call.text.empty()) {
        DrawText(dc, call.text.c_str(), (int)call.text.size(), &text, format);
        // Too many lines for the screen: the lines take all the width there is.
        if (text.bottom > screenH / 2 && text.right < widest) {
            // The first measurement shrank the rectangle to its longest line, so it is set up
            // anew.
            text = {0, 0, widest, 0};
            DrawText(dc, call.text.c_str(), (int)call.text.size(), &text, format);
        }
    } else {
        text.right = 0;
    }
    int textW = even(text.right - text.left), textH = even(text.bottom - text.top);
    int buttonW = 80;
    for (auto& b : box.buttons) {
        int w = LOWORD(GetTextExtent(dc, b.label, lstrlen(b.label))) + 24;
        // All buttons share the width of the widest label, at least 80 pixels.
        if (w > buttonW) buttonW = even(w);
    }
    int captionW = LOWORD(GetTextExtent(dc, call.caption.c_str(), (int)call.caption.size()));
    SelectObject(dc, oldFont);
    ReleaseDC(0, dc);

    int textX = box.icon ? margin + iconSize + margin : margin;
    // Text lower than the icon is centred beside it: a height of 16 starts at 16 + 8 = 24.
    int textY = margin + (box.icon && textH < iconSize ? even((iconSize - textH) / 2) : 0);
    int contentBottom = std::max(box.icon ? margin + iconSize : 0, textY + textH);
    int n = (int)box.buttons.size();
    int rowW = n * buttonW + (n - 1) * gap;
    int clientW = even(std::max({textX + textW + margin, rowW + 2 * margin, captionW + 64, 160}));
    // Rounds down, because rounding up could pass the limit.
    clientW = std::min(clientW, (screenW - 2 * kScreenMargin - frameW) & ~1);   // a long caption
    int buttonY = contentBottom + margin;
    int clientH = buttonY + buttonH + margin;

    w16res::Dialog t{0, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, clientW / 2,
                     clientH / 2, call.caption.c_str()};
    if (box.icon) t.controls.push_back({"static", "", kIconId, SS_ICON, margin / 2, margin / 2,
                                        iconSize / 2, iconSize / 2});
    // One unit wider than measured: 200 pixels become 101 units, or 202 pixels. The style has to
    // match the DrawText flags above, or the lines would break differently from the measured ones.
    t.controls.push_back({"static", call.text.c_str(), kTextId, SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, textX / 2,
                          textY / 2, (textW + 2) / 2, textH / 2});
    int x = even((clientW - rowW) / 2);
    int def = defaultButton(call.style);
    for (int i = 0; i < n; ++i) {
        // Only the first button starts a group, so the arrow keys move along the whole row.
        DWORD style = (box.buttons[i].id == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP |
                      (i == 0 ? WS_GROUP : 0);
        t.controls.push_back({"button", box.buttons[i].label, box.buttons[i].id, style,
                              (x + i * (buttonW + gap)) / 2, buttonY / 2, buttonW / 2,
                              buttonH / 2});
    }

    // Whom the box keeps from input while it runs: its owner, or every window of the task.
    w16dlg::Modal modal;
    HWND owner = call.owner && IsWindow(call.owner) ? w16user::frameWindowOf(call.owner) : 0;
    // Read before the box exists, so that it cannot name the box itself.
    modal.returnTo = owner ? owner : GetActiveWindow();
    HINSTANCE instance = owner ? (HINSTANCE)GetWindowWord(owner, GWW_HINSTANCE) : 0;
    HWND dlg = w16dlg::create(instance, t, owner, boxProc, (LPARAM)&box, &modal);
    if (!dlg) return 0;
    w16dlg::centreIn(dlg, area);
    // Only collected here; runModal disables them once the box shows. Without an owner or a modal
    // style, nothing is disabled.
    if (call.style & (MB_TASKMODAL | MB_SYSTEMMODAL))
        EnumWindows(collectEnabled, (LPARAM)&modal.toDisable);
    else if (owner)
        modal.toDisable.push_back(owner);
    // Has to come before runModal, which returns only when the box is gone.
    if (box.icon) MessageBeep(call.style & MB_ICONMASK);
    int answer = w16dlg::runModal(dlg, modal);
    return answer < 0 ? 0 : answer;
}

}  // namespace

// A null text becomes empty and a null caption "Error". Logging comes first, so boxes answered
// without a window are logged too.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    w16::MessageBoxCall call{owner, text ? text : "", caption ? caption : "Error", style};
    logBox(call);
    if (w16::g_answerer) return w16::g_answerer(call);
    int answer = 0;
    if (environmentAnswer(style, answer)) return answer;
    return showBox(call);
}

bool w16dlg::isMessageBox(HWND dlg) { return boxes().count(dlg) != 0; }

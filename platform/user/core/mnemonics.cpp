// Texts with '&' mnemonics and a tab before their keys, as menus and dialog controls show them,
// and the frame window a child's menu keys go to.
#include "core_internal.h"

namespace w16user {

Label labelOf(const std::string& text) {
    Label l;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        unsigned char c = (unsigned char)text[i];
        if (c == '\t') {
            l.keys = text.substr(i + 1);
            break;
        }
        if (IsDBCSLeadByte(c) && i + 1 < text.size()) {
            l.shown += text.substr(i, 2);
            ++i;
        } else if (c == '&' && i + 1 < text.size() && text[i + 1] != '\t') {
            ++i;
            if (text[i] != '&' && l.mnemonic < 0) l.mnemonic = (int)l.shown.size();
            l.shown += text[i];
            if (IsDBCSLeadByte((unsigned char)text[i]) && i + 1 < text.size()) l.shown += text[++i];
        } else {
            l.shown += (char)c;
        }
    }
    return l;
}

unsigned foldKey(unsigned ch) { return (ch >= 'a' && ch <= 'z') ? ch - 32 : ch; }

unsigned mnemonicOf(const std::string& text) {
    Label l = labelOf(text);
    if (l.mnemonic < 0) return 0;
    return foldKey((unsigned char)l.shown[l.mnemonic]);
}

HWND frameWindowOf(HWND hwnd) {
    while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
    return hwnd;
}

}  // namespace w16user

// MessageBox: the answerer hook of tests, the environment's answers for driven programs, and
// the real modal box.
#include <string>

#include "w16hooks.h"
#include "windows.h"

namespace w16 {

static MessageBoxAnswerer g_answerer;

void setMessageBoxAnswerer(MessageBoxAnswerer answerer) { g_answerer = std::move(answerer); }

}  // namespace w16

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    w16::MessageBoxCall call{owner, text ? text : "", caption ? caption : "Error", style};
    if (w16::g_answerer) return w16::g_answerer(call);
    return 0;
}

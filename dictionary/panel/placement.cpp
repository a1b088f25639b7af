/*
 * Works out window rectangles for the panel from its child controls, its stored place and the
 * screen. The least size is measured from the controls, so they have to exist before a panel is
 * placed. Both ways of placing end in the same fitting step, which treats width and height alike.
 */
#include "panel/placement.h"

#include <algorithm>

#include "panel/tool_panel.h"

namespace {

// The space the layout keeps on the left and top of the controls, kept right and below too.
const int kMargin = 5;
// The piece of a caption a mouse needs to take hold of it.
const int kGrip = 24;
// How far the first place keeps the panel in from the window's lower right corner: the
// window's scroll bars and sizing frame stay free.
const int kCornerInset = 24;

SIZE screenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// The length is settled first, since the start depends on it: start 700, length 500 on a screen of
// 1024 gives start 524. The last max wins when least exceeds the screen: the start is then 0 and
// the far end hangs over.
void fitSpan(int& start, int& length, int least, int screen) {
    length = std::max(std::min(length, screen), least);
    start = std::max(std::min(start, screen - length), 0);
}

}  // namespace

RECT fitPanelRect(int x, int y, int width, int height, SIZE least, SIZE screen) {
    fitSpan(x, width, least.cx, screen.cx);
    fitSpan(y, height, least.cy, screen.cy);
    return {x, y, x + width, y + height};
}

SIZE panelLeastSize(HWND panel) {
    RECT client = {0, 0, 0, 0};
    for (HWND c = GetWindow(panel, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(c, &r);
        POINT corner = {r.right, r.bottom};
        ScreenToClient(panel, &corner);
        client.right = std::max(client.right, corner.x + kMargin);
        client.bottom = std::max(client.bottom, corner.y + kMargin);
    }
    client.bottom += PROGRESS_STRIP_HEIGHT;
    AdjustWindowRectEx(&client, (DWORD)GetWindowLong(panel, GWL_STYLE), FALSE,
                       (DWORD)GetWindowLong(panel, GWL_EXSTYLE));
    // AdjustWindowRectEx moves left and top below 0 by the frame and caption, so the size is a
    // difference, not right and bottom alone.
    return {client.right - client.left, client.bottom - client.top};
}

bool captionReachable(RECT r, SIZE screen, int frame, int caption, int grip) {
    const int left = std::max<int>(r.left + frame, 0);
    const int right = std::min<int>(r.right - frame, screen.cx);
    const int top = std::max<int>(r.top + frame, 0);
    // With frame 4, caption 20 and r.top -14 the visible part runs from 0 to 10, and 2 * 10 >= 20
    // just passes; at -15 it is 9 and fails.
    const int bottom = std::min<int>(std::min<int>(r.top + frame + caption, r.bottom), screen.cy);
    return right - left >= grip && 2 * (bottom - top) >= caption;
}

void keepPanelOnScreen(HWND panel) {
    RECT now;
    GetWindowRect(panel, &now);
    SIZE screen = screenSize();
    if (captionReachable(now, screen, GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYCAPTION),
                         kGrip))
        return;
    RECT fit = fitPanelRect(now.left, now.top, now.right - now.left, now.bottom - now.top,
                            panelLeastSize(panel), screen);
    if (!EqualRect(&fit, &now))
        SetWindowPos(panel, 0, fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void placePanelFirstTime(HWND panel, HWND near) {
    const SIZE least = panelLeastSize(panel);
    RECT corner = {0, 0, screenSize().cx, screenSize().cy};
    // Without near the screen's own corner serves. A right edge of 800 and a least width of 210
    // give x = 800 - 24 - 210 = 566.
    if (near) GetWindowRect(near, &corner);
    RECT fit = fitPanelRect(corner.right - kCornerInset - least.cx,
                            corner.bottom - kCornerInset - least.cy, least.cx, least.cy, least,
                            screenSize());
    SetWindowPos(panel, 0, fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT panelRestoredRect(HWND panel) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(panel, &placement)) return placement.rcNormalPosition;
    RECT r;
    GetWindowRect(panel, &r);
    return r;
}

/*
 * Fits the tool panel's window to the screen and to its controls, and reads back the rectangle
 * worth storing. keepPanelOnScreen takes the least size from panelLeastSize, which measures the
 * child windows, then has fitPanelRect work out each axis on its own through fitSpan.
 */
#include "panel/placement.h"

#include <algorithm>

#include "panel/tool_panel.h"

namespace {

// The space the layout keeps on the left and top of the controls, kept right and below too.
const int kMargin = 5;

// The order of the clamps lets least win over screen, and 0 win over the far edge. With least 300
// and screen 800, start 700 and length 500 give start 300; with least 900, length becomes 900 and
// start 0, so the overhang falls at the far end.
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
    // Grows the client size by the frame; left and top turn negative, hence the differences below.
    AdjustWindowRectEx(&client, (DWORD)GetWindowLong(panel, GWL_STYLE), FALSE,
                       (DWORD)GetWindowLong(panel, GWL_EXSTYLE));
    return {client.right - client.left, client.bottom - client.top};
}

void keepPanelOnScreen(HWND panel) {
    RECT now;
    GetWindowRect(panel, &now);
    SIZE screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT fit = fitPanelRect(now.left, now.top, now.right - now.left, now.bottom - now.top,
                            panelLeastSize(panel), screen);
    if (!EqualRect(&fit, &now))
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

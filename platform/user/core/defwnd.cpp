// DefWindowProc: what a window does with the messages its procedure leaves alone, and the
// system commands behind the frame: moving by the caption, sizing by the thick frame, the
// minimize and maximize boxes, the system keys (Alt+F4, Alt, F10, Alt+letter) and the menus.
#include <algorithm>
#include <cstring>

#include "gdi/gdi_internal.h"
#include "host/host.h"
#include "core_internal.h"

namespace w16user {

namespace {

// Answers the messages a window procedure passes on, often by turning them into another message. A
// press on the frame or a menu key becomes WM_SYSCOMMAND, sent with SendMessage so that the
// window's own procedure sees it first; if that passes it on too, it comes back here and
// sysCommand carries it out. Moving and sizing then run input loops of their own, which return
// only when a button, a key or the loss of the window ends them. Besides the window records, the
// one state kept here between messages is g_f10.
constexpr UINT kNoClientSize = 0x0800;
// Set in the flags of a WINDOWPOS, this bit keeps WM_WINDOWPOSCHANGED from sending WM_MOVE, and
// the one above keeps it from sending WM_SIZE.
constexpr UINT kNoClientMove = 0x1000;

bool g_f10 = false;   // F10 went down and nothing else since: its release opens the menu

// System commands for the menu and for Alt+F4 go to the top-level window, even when the key or
// click came to a child. The result is 0 when no top-level window holds w, so callers that need
// one test it.
HWND frameWindow(Window* w) {
    Window* top = topLevelOf(w);
    return top ? top->hwnd : 0;
}

bool isMove(const MSG& m) { return m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE; }
bool isUp(const MSG& m) { return m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP; }

// The record keeps screen coordinates, but SetWindowPos takes positions in the parent's client
// area: a left edge at 130 under a parent whose client area starts at 100 gives 30.
RECT parentRelative(Window* w) {
    POINT org = clientOrigin(w);
    RECT r = w->rect;
    OffsetRect(&r, -org.x, -org.y);
    return r;
}

bool isKey(const MSG& m, WPARAM vk) {
    return (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == vk;
}

// The arrow keys step a keyboard move or size by 8 pixels.
bool arrowStep(const MSG& m, POINT& offset) {
    // The offset adds up over the whole loop, so pressing Right twice gives 16. Any other message
    // leaves it untouched and returns false.
    if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
    switch (m.wParam) {
    case VK_LEFT: offset.x -= 8; return true;
    case VK_RIGHT: offset.x += 8; return true;
    case VK_UP: offset.y -= 8; return true;
    case VK_DOWN: offset.y += 8; return true;
    }
    return false;
}

// The caption or an icon follows the mouse until it is let go (Esc puts it back). Chosen from
// the system menu, the arrow keys move it too, and Enter or a click ends the move.
void moveLoop(HWND hwnd, POINT start, bool keyboard) {
    WindowRef w(hwnd);
    if (!w) return;
    // Each new position is worked out from this starting rectangle and the total travel, not from
    // the last position, so nothing drifts and Esc can restore it exactly.
    RECT from = parentRelative(w);
    if (keyboard) start = cursorPos();
    POINT mouse = start, steps{0, 0};
    SetCapture(hwnd);
    for (;;) {
        MSG m;
        // The SetWindowPos of the previous pass, or painting done during the wait, can run window
        // procedures that destroy the window, so this is checked before w counts as alive again.
        if (!nextTrackingInput(m, -1) || w.gone()) break;
        if (isKey(m, VK_ESCAPE)) {
            SetWindowPos(hwnd, 0, from.left, from.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        if (isKey(m, VK_RETURN)) break;
        bool step = arrowStep(m, steps);
        // A button press passes only in a keyboard move, where it ends the loop; a mouse move ends
        // with the release instead.
        if (!step && !isMove(m) && !isUp(m) && !(keyboard && m.message == WM_LBUTTONDOWN)) continue;
        // Key messages leave the mouse point as it was, so arrow steps and mouse travel add
        // together.
        if (isMove(m) || isUp(m)) mouse = m.pt;
        // With the window at 20, the drag begun at 100, the mouse now at 130 and one step to the
        // right, the new left edge is 20 + 130 - 100 + 8 = 58.
        SetWindowPos(hwnd, 0, from.left + mouse.x - start.x + steps.x, from.top + mouse.y - start.y + steps.y,
                     0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (isUp(m) || m.message == WM_LBUTTONDOWN) break;
    }
    // Another window may have taken the capture meanwhile; it must not be taken away from that
    // one.
    if (GetCapture() == hwnd) ReleaseCapture();
}

// Sizing by a frame edge or corner (hit code HTLEFT ... HTBOTTOMRIGHT).
void sizeLoop(HWND hwnd, int hit, POINT start) {
    WindowRef w(hwnd);
    if (!w) return;
    // Asked once, before the loop, so the limits stay fixed for the whole drag. The window's
    // procedure answers it and may destroy the window, hence the check that follows.
    MINMAXINFO mmi = askMinMax(w);
    if (w.gone()) return;
    bool keyboard = hit < HTLEFT;   // chosen from the system menu: the bottom right corner
    if (keyboard) {
        hit = HTBOTTOMRIGHT;
        start = cursorPos();
    }
    POINT mouse = start, steps{0, 0};
    // A corner sets one horizontal and one vertical flag, a plain edge only one of the four. Edges
    // without a flag stay where they were unless the limits below force a change.
    bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
    bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT || hit == HTSIZE;
    bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
    bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT || hit == HTSIZE;
    RECT from = parentRelative(w);
    SetCapture(hwnd);
    for (;;) {
        MSG m;
        if (!nextTrackingInput(m, -1) || w.gone()) break;
        // Starts afresh from the original rectangle on each pass, because dx and dy are totals
        // since the start. Esc relies on r still being unchanged.
        RECT r = from;
        if (isKey(m, VK_ESCAPE)) {
            SetWindowPos(hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        if (isKey(m, VK_RETURN)) break;
        bool step = arrowStep(m, steps);
        if (!step && !isMove(m) && !isUp(m) && !(keyboard && m.message == WM_LBUTTONDOWN)) continue;
        if (isMove(m) || isUp(m)) mouse = m.pt;
        int dx = mouse.x - start.x + steps.x, dy = mouse.y - start.y + steps.y;
        if (left) r.left += dx;
        if (right) r.right += dx;
        if (top) r.top += dy;
        if (bottom) r.bottom += dy;
        int minW = mmi.ptMinTrackSize.x, minH = mmi.ptMinTrackSize.y;
        int maxW = mmi.ptMaxTrackSize.x, maxH = mmi.ptMaxTrackSize.y;
        // std::clamp needs its upper bound to be no less than the lower, so a maximum below the
        // minimum gives way to the minimum.
        int wdt = std::clamp((int)(r.right - r.left), minW, std::max(minW, maxW));
        int hgt = std::clamp((int)(r.bottom - r.top), minH, std::max(minH, maxH));
        // The edge opposite the dragged one stays put. Dragging the left edge of a window from 50
        // to 300 by 200 leaves a width of 50; with a minimum of 100, left becomes 300 - 100 = 200
        // and the right edge does not move.
        if (left) r.left = r.right - wdt;
        else r.right = r.left + wdt;
        if (top) r.top = r.bottom - hgt;
        else r.bottom = r.top + hgt;
        SetWindowPos(hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (isUp(m) || m.message == WM_LBUTTONDOWN) break;
    }
    if (GetCapture() == hwnd) ReleaseCapture();
}

LRESULT sysCommand(Window* w, WPARAM cmd, LPARAM lParam) {
    HWND hwnd = w->hwnd;
    // Read as signed, since screen points left of or above the origin are negative.
    POINT pt{(short)LOWORD(lParam), (short)HIWORD(lParam)};
    // The low four bits are not part of the command: they carry the hit code or the edge that
    // started it.
    switch (cmd & 0xFFF0) {
    case SC_CLOSE:
        if (!(w->cls->style & CS_NOCLOSE)) SendMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_MOVE:
        // Low bits of zero mean the command came from the menu, so the move is a keyboard one; a
        // press on the caption adds HTCAPTION.
        if (!(w->style & WS_MAXIMIZE)) moveLoop(hwnd, pt, (cmd & 0x0F) == 0);
        break;
    case SC_SIZE:
        // Low bits 1 to 8 stand for HTLEFT to HTBOTTOMRIGHT: 8 gives 8 + 10 - 1 = 17,
        // HTBOTTOMRIGHT. Zero gives a code just below HTLEFT, which sizeLoop takes as a keyboard
        // size.
        if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) sizeLoop(hwnd, (int)(cmd & 0x0F) + HTLEFT - 1, pt);
        break;
    case SC_VSCROLL: trackScrollBar(w, SB_VERT, pt); break;
    case SC_HSCROLL: trackScrollBar(w, SB_HORZ, pt); break;
    case SC_KEYMENU: frameExtras().keyActivate(hwnd, LOWORD(lParam)); break;
    case SC_TASKLIST: openTaskList(hwnd); break;
    case SC_MOUSEMENU:
        // The system box opens the system menu, as Alt+Space does.
        if ((cmd & 0x0F) == HTSYSMENU) frameExtras().keyActivate(hwnd, ' ');
        else frameExtras().trackBar(hwnd, pt);
        break;
    default: break;
    }
    return 0;
}

LRESULT ncButtonDown(Window* window, int hit, LPARAM lParam) {
    WindowRef w(window);
    HWND hwnd = w.hwnd();
    HWND frame = frameWindow(w);
    switch (hit) {
    case HTCAPTION:
        return SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
    case HTLEFT: case HTRIGHT: case HTTOP: case HTTOPLEFT: case HTTOPRIGHT:
    case HTBOTTOM: case HTBOTTOMLEFT: case HTBOTTOMRIGHT:
        // Numbers the edges from 1, the reverse of the sum in sysCommand, so that 0 stays free for
        // the menu's own SC_SIZE.
        return SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE | (hit - HTLEFT + 1), lParam);
    case HTSIZE:
        return SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE | (HTBOTTOMRIGHT - HTLEFT + 1), lParam);
    case HTSYSMENU:
        return SendMessage(frame, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, lParam);
    case HTMENU:
        return SendMessage(frame, WM_SYSCOMMAND, SC_MOUSEMENU | HTMENU, lParam);
    case HTVSCROLL:
        return SendMessage(hwnd, WM_SYSCOMMAND, SC_VSCROLL | HTVSCROLL, lParam);
    case HTHSCROLL:
        return SendMessage(hwnd, WM_SYSCOMMAND, SC_HSCROLL | HTHSCROLL, lParam);
    case HTMINBUTTON:
        // The tracking waits for the release and can outlive the window, so the command is sent by
        // handle rather than through the record.
        if (trackCaptionButton(w, hit)) SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
        return 0;
    case HTMAXBUTTON:
        if (trackCaptionButton(w, hit))
            SendMessage(hwnd, WM_SYSCOMMAND, !w.gone() && (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        return 0;
    }
    return 0;
}

WPARAM sizeKind(const Window* w) {
    // Tested first, so a window with both bits set reports itself minimized.
    if (w->style & WS_MINIMIZE) return SIZE_MINIMIZED;
    if (w->style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

}  // namespace

}  // namespace w16user

using namespace w16user;

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowRef w(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = (CREATESTRUCT*)lParam;
        // A name that is really a resource number is no pointer to text and must not be copied.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE:
        if (!lParam) return 0;
        // With wParam set, lParam points to NCCALCSIZE_PARAMS, otherwise to a plain RECT. Either
        // way the window rectangle is replaced in place by the client rectangle.
        if (wParam) {
            RECT& r = ((NCCALCSIZE_PARAMS*)lParam)->rgrc[0];
            r = clientFor(w, r);
        } else {
            *(RECT*)lParam = clientFor(w, *(RECT*)lParam);
        }
        return 0;
    case WM_NCHITTEST:
        return hitTest(w, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
    case WM_NCPAINT:
        paintNonClient(w);
        return 0;
    case WM_NCACTIVATE:
        w->active = wParam != 0;
        redrawFrame(w);
        if (w->style & WS_MINIMIZE) syncIconTitle(w);   // wrapped while active
        return TRUE;
    case WM_SETTEXT:
        w->text = lParam ? (const char*)lParam : "";
        // WS_CAPTION is made of two bits, so the whole mask is compared; a window with only a
        // border has one of them and no title to redraw.
        if ((w->style & WS_CAPTION) == WS_CAPTION || (w->style & WS_MINIMIZE)) redrawFrame(w);
        if (w->style & WS_MINIMIZE) syncIconTitle(w);
        return TRUE;
    case WM_GETTEXT: {
        if (!lParam || !wParam) return 0;
        // wParam counts the closing zero: a buffer of 5 takes 4 characters of a longer text, and 4
        // is returned.
        int n = std::min((int)w->text.size(), (int)wParam - 1);
        memcpy((char*)lParam, w->text.data(), n);
        ((char*)lParam)[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH:
        return (LRESULT)w->text.size();
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Even with nothing to draw, the pair has to run: it clears the update region, without
        // which WM_PAINT would keep coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH b = brushOf(w->cls->background);
        // Returning 0 tells the caller that the background has not been erased.
        if (!b || !wParam) return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect((HDC)wParam, &r, b);
        return 1;
    }
    case WM_ICONERASEBKGND:
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_MOUSEACTIVATE:
        // The parent is asked first and a nonzero answer is final. A parent that also lands here
        // asks its own, so the question climbs until it reaches a top-level window.
        if ((w->style & WS_CHILD) && w->parent && w->parent != desktop()) {
            LRESULT r = send(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR: {
        if ((w->style & WS_CHILD) && w->parent && w->parent != desktop())
            if (send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        int hit = (short)LOWORD(lParam);
        // Over the client area the class cursor is used; a class without one returns FALSE and
        // leaves the cursor alone.
        if (hit == HTCLIENT) {
            if (w->cls->cursor) SetCursor(w->cls->cursor);
            return w->cls->cursor ? TRUE : FALSE;
        }
        if (hit == HTERROR && HIWORD(lParam) == WM_LBUTTONDOWN) MessageBeep(0);
        bool sizing = hit >= HTLEFT && hit <= HTBOTTOMRIGHT;
        SetCursor(stockCursor(sizing ? IDC_SIZE : IDC_ARROW));
        return TRUE;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* wp = (WINDOWPOS*)lParam;
        if (!wp) return 0;
        POINT org = clientOrigin(w);
        if (!(wp->flags & kNoClientMove))
            send(w, WM_MOVE, 0, MAKELPARAM(w->client.left - org.x, w->client.top - org.y));
        // The WM_MOVE handler may have destroyed the window, and the size below is read from its
        // record.
        if (w.gone()) return 0;
        if (!(wp->flags & kNoClientSize))
            send(w, WM_SIZE, sizeKind(w),
                 MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
        return 0;
    }
    case WM_SYSCOMMAND:
        return sysCommand(w, wParam, lParam);
    case WM_NCLBUTTONDOWN:
        return ncButtonDown(w, (int)wParam, lParam);
    case WM_NCLBUTTONDBLCLK: {
        int hit = (int)wParam;
        // Comes before the hit tests, so a double click on any part of an icon restores it.
        if (w->style & WS_MINIMIZE) return SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
        if (hit == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            return SendMessage(hwnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        if (hit == HTSYSMENU) return SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        // The second of two quick clicks arrives as a double click; it is handled as another press
        // so that fast clicking keeps scrolling.
        if (hit == HTVSCROLL || hit == HTHSCROLL) return ncButtonDown(w, hit, lParam);
        return 0;
    }
    case WM_SYSKEYDOWN: {
        // Bit 29 of a key message's lParam is set while Alt is held.
        bool alt = (lParam >> 29) & 1;
        g_f10 = wParam == VK_F10;
        if (wParam == VK_F4 && alt) {
            if (HWND f = frameWindow(w)) SendMessage(f, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    }
    case WM_KEYDOWN:
        g_f10 = false;
        return 0;
    case WM_SYSKEYUP:
    case WM_KEYUP:
        // The menu opens on release, and only if no other key came between: altTapped answers that
        // for Alt, g_f10 for F10.
        if ((wParam == VK_MENU && altTapped()) || (wParam == VK_F10 && g_f10)) {
            g_f10 = false;
            if (HWND f = frameWindow(w)) SendMessage(f, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        if ((lParam >> 29) & 1) {
            // The character travels in lParam and reaches keyActivate as the mnemonic; Alt or F10
            // alone sends 0 there.
            if (HWND f = frameWindow(w)) SendMessage(f, WM_SYSCOMMAND, SC_KEYMENU, (LPARAM)wParam);
        } else {
            MessageBeep(0);
        }
        return 0;
    case WM_CANCELMODE:
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_CTLCOLOR: {
        HDC hdc = (HDC)wParam;
        int type = HIWORD(lParam);
        SetTextColor(hdc, w16gdi::sysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, w16gdi::sysColor(COLOR_WINDOW));
        // The result is the brush for the control's background, while the colours set above on its
        // DC serve its text.
        if (type == CTLCOLOR_SCROLLBAR) return w16gdi::sysColorBrush(COLOR_SCROLLBAR);
        return w16gdi::sysColorBrush(COLOR_WINDOW);
    }
    case WM_SETREDRAW:
        // Windows turns drawing off by taking the visible bit away, and back on by restoring it.
        if (wParam) w->style |= WS_VISIBLE;
        else w->style &= ~WS_VISIBLE;
        return 0;
    case WM_QUERYDRAGICON:
        return w->cls->icon;
    default:
        return 0;
    }
}

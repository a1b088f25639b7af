// A group's window inside the main window, as Windows 3.1's Program Manager shows its groups:
// a child with a caption (drawn active for the current group while Program Manager is active),
// a system-menu box, minimize and maximize boxes and a sizing frame; its items a grid of icons
// in its client area. Closed, a group becomes an icon.
#include <algorithm>
#include <map>
#include <string>

#include "app.h"
#include "view.h"

namespace progman {

// Shows the groups as child windows and ties the two by position: a window's ID less kFirstGroupId
// is the group's index in app().groups.list. syncGroupWindows creates, retitles, places and
// destroys the windows to match that list, then showCurrentGroup draws their captions. Between
// syncs groupProc paints, hands clicks to clickItem and records moves and sizes in g_placed, which
// the next sync prefers to the layout's frames. Painting and hit-testing both go through cellRect,
// so they must be given the same client width.
const char kGroupClass[] = "PMGroup";

namespace {

// WS_CLIPSIBLINGS keeps overlapping groups from painting over one another.
constexpr DWORD kGroupStyle = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                              WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CLIPSIBLINGS;

// The result may lie outside the list while windows and groups are out of step, so look it up
// through groupAt.
int groupOf(HWND hwnd) { return (int)GetWindowWord(hwnd, GWW_ID) - kFirstGroupId; }

// Where a person put a group's window (moved or sized it), by the group's name, in the main
// window's content (scrolled) coordinates: the layout no longer places it, so sizing Program
// Manager or adding an item leaves it as it was, as Windows 3.1's groups stay.
std::map<std::string, RECT> g_placed;
bool g_syncing = false;   // the layout is placing the windows
// The offset of the last sync, which rememberPlace adds back to turn client coordinates into
// content ones.
int g_scrolled = 0;

// Null for an index outside the list. The pointer goes into the live vector, so don't hold it
// across a change to the groups.
const Group* groupAt(int g) {
    const Groups& gs = app().groups;
    return g >= 0 && g < (int)gs.list.size() ? &gs.list[g] : nullptr;
}

// Skips moves made by the layout itself, and the rectangles of icons and maximized windows, which
// are not places a person chose. Example: with the content scrolled by 40, a window whose top is
// at client 10 is stored at 50, and a later sync with scroll 0 puts it at 50.
void rememberPlace(HWND hwnd) {
    const Group* group = groupAt(groupOf(hwnd));
    if (g_syncing || !group || IsIconic(hwnd) || IsZoomed(hwnd)) return;
    RECT r;
    GetWindowRect(hwnd, &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    for (POINT& p : corners) ScreenToClient(GetParent(hwnd), &p);
    g_placed[group->name] = {corners[0].x, corners[0].y + g_scrolled, corners[1].x, corners[1].y + g_scrolled};
}

// At least one column, since cellRect divides by this even when the window is narrower than a
// cell.
int columnsFor(int width) { return std::max(1, width / kCellWidth); }

// Cells fill row by row. With room for three columns, index 4 gives column 1, row 1.
RECT cellRect(int index, int width) {
    int cols = columnsFor(width);
    int col = index % cols, row = index / cols;
    return {col * kCellWidth, row * kCellHeight, (col + 1) * kCellWidth, (row + 1) * kCellHeight};
}

// The group's own system menu, its commands enabled as the window's state allows.
void trackSystemMenu(HWND hwnd) {
    HMENU menu = CreatePopupMenu();
    bool icon = IsIconic(hwnd), zoomed = IsZoomed(hwnd);
    auto add = [&](UINT id, const char* text, bool on) {
        AppendMenu(menu, MF_STRING | (on ? MF_ENABLED : MF_GRAYED), id, text);
    };
    add(SC_RESTORE, "&Restore", icon || zoomed);
    add(SC_MOVE, "&Move", !zoomed);
    add(SC_SIZE, "&Size", !icon && !zoomed);
    add(SC_MINIMIZE, "Mi&nimize", !icon);
    add(SC_MAXIMIZE, "Ma&ximize", !zoomed);
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    add(SC_CLOSE, "&Close\tCtrl+F4", true);
    RECT r;
    GetWindowRect(hwnd, &r);
    // The menu opens under the caption of an open window, but at the top edge of an icon, which
    // has none.
    int y = icon ? r.top : r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
    TrackPopupMenu(menu, 0, r.left, y, 0, hwnd, nullptr);
    DestroyMenu(menu);
}

LRESULT CALLBACK groupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND main = GetParent(hwnd);
    int g = groupOf(hwnd);
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        if (const Group* group = groupAt(g)) paintItems(dc, *group, g, rc.right);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SIZE:
        // A new width can change the number of columns and so move every item, hence the whole
        // area is repainted.
        InvalidateRect(hwnd, nullptr, TRUE);   // the grid follows the width
        rememberPlace(hwnd);
        return 0;
    case WM_MOVE:
        rememberPlace(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const Group* group = groupAt(g);
        RECT rc;
        GetClientRect(hwnd, &rc);
        POINT pt{(short)LOWORD(lParam), (short)HIWORD(lParam)};
        clickItem(main, g, group ? itemAt(*group, rc.right, pt) : -1, msg == WM_LBUTTONDBLCLK);
        return 0;
    }
    case WM_NCLBUTTONDOWN:
        // The group is reported as clicked, with no item, before the frame acts; the break below
        // then leaves dragging, sizing and the boxes to DefWindowProc.
        clickItem(main, g, -1, false);
        if (wParam == HTSYSMENU) {
            trackSystemMenu(hwnd);
            return 0;
        }
        break;
    case WM_COMMAND:
        // The system menu's choices come as its owner's commands.
        if (wParam >= 0xF000) PostMessage(hwnd, WM_SYSCOMMAND, wParam, 0);
        return 0;
    case WM_CLOSE:
        // The window is never destroyed here: closing leaves an icon, and only syncGroupWindows
        // removes windows.
        ShowWindow(hwnd, SW_MINIMIZE);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

bool registerGroupClass(HINSTANCE instance) {
    WNDCLASS wc{};
    // A class already registered counts as success, so this can be called again.
    if (GetClassInfo(instance, kGroupClass, &wc)) return true;
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and groupProc could not tell a
    // double click.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = groupProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(0, IDI_APPLICATION);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = kGroupClass;
    return RegisterClass(&wc) != 0;
}

void syncGroupWindows(HWND main, const Layout& layout, int scroll) {
    const Groups& gs = app().groups;
    HINSTANCE instance = (HINSTANCE)GetWindowWord(main, GWW_HINSTANCE);
    std::vector<HWND> have;
    // The windows are collected first, because destroying one during the walk would break the
    // GW_HWNDNEXT chain.
    for (HWND c = GetWindow(main, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[16];
        GetClassName(c, cls, sizeof cls);
        if (lstrcmpi(cls, kGroupClass) == 0) have.push_back(c);
    }
    for (HWND c : have)
        if (groupOf(c) >= (int)gs.list.size()) DestroyWindow(c);
    // CreateWindow and SetWindowPos send WM_MOVE and WM_SIZE at once; the flag keeps rememberPlace
    // from taking them for a person's choice.
    g_syncing = true;
    g_scrolled = scroll;
    for (size_t g = 0; g < gs.list.size() && g < layout.groupFrames.size(); ++g) {
        HWND c = GetDlgItem(main, kFirstGroupId + (int)g);
        auto placed = g_placed.find(gs.list[g].name);
        // f is a copy, so the scroll offset below doesn't alter the remembered place.
        RECT f = placed != g_placed.end() ? placed->second : layout.groupFrames[g];
        OffsetRect(&f, 0, -scroll);
        if (!c) {
            c = CreateWindow(kGroupClass, gs.list[g].name.c_str(), kGroupStyle, f.left, f.top,
                             f.right - f.left, f.bottom - f.top, main,
                             (HMENU)(kFirstGroupId + (int)g), instance, nullptr);
            continue;
        }
        char name[128];
        GetWindowText(c, name, sizeof name);
        // When a group is deleted, those after it move down one index and take over the earlier
        // windows, so the captions have to follow.
        if (gs.list[g].name != name) SetWindowText(c, gs.list[g].name.c_str());
        // Icons and maximized windows are left alone, as a normal frame would not fit their state.
        if (!IsIconic(c) && !IsZoomed(c))
            SetWindowPos(c, 0, f.left, f.top, f.right - f.left, f.bottom - f.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
    g_syncing = false;
    showCurrentGroup(main, GetActiveWindow() == main);
}

void showCurrentGroup(HWND main, bool mainActive) {
    for (HWND c = GetWindow(main, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[16];
        GetClassName(c, cls, sizeof cls);
        if (lstrcmpi(cls, kGroupClass) != 0) continue;
        // Windows does not activate child windows, so their captions are switched by hand. With
        // current at -1 none is drawn active.
        SendMessage(c, WM_NCACTIVATE, mainActive && groupOf(c) == app().groups.current, 0);
    }
}

void paintItems(HDC dc, const Group& group, int groupIndex, int width) {
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < group.items.size(); ++i) {
        const Item& item = group.items[i];
        RECT r = cellRect((int)i, width);
        DrawIcon(dc, r.left + (kCellWidth - kIconSize) / 2, r.top + 4, iconOf(item));
        RECT text{r.left + 2, r.top + 4 + kIconSize + 2, r.right - 2, r.bottom};
        RECT need = text;
        // Only measures: need receives the size of the wrapped name, so the highlight can fit the
        // text instead of the cell. In a cell 80 wide, a name 50 wide runs from 15 to 65.
        DrawText(dc, item.name.c_str(), -1, &need, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        int w = need.right - need.left;
        text.left = r.left + (kCellWidth - w) / 2;
        text.right = text.left + w;
        text.bottom = std::min(r.bottom, text.top + (need.bottom - need.top));
        bool selected = itemSelected(groupIndex, (int)i);
        if (selected) {
            HBRUSH hl = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
            FillRect(dc, &text, hl);
            DeleteObject(hl);
        }
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        DrawText(dc, item.name.c_str(), -1, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
}

// PtInRect leaves out the right and bottom edges, so neighbouring cells never both match. A point
// beyond the last column or item gives -1.
int itemAt(const Group& group, int width, POINT client) {
    for (size_t i = 0; i < group.items.size(); ++i) {
        RECT r = cellRect((int)i, width);
        if (PtInRect(&r, client)) return (int)i;
    }
    return -1;
}

}  // namespace progman

// The main window: the application workspace, holding a window for each group (group_window.cpp)
// whose items are a grid of icons with their names below in the system font. One item is
// selected at a time.
#include <algorithm>
#include <map>
#include <string>

#include "app.h"
#include "view.h"

namespace progman {

// Keeps the selection, the scroll offset and the latest layout in file-wide state, and runs every
// input through them. layOut turns the groups into rectangles in content coordinates, relayout
// stores that result and has the group windows placed from it, and painting and hit tests work
// from the same numbers. Clicks in a group window come in through clickItem, keys and clicks on
// the workspace through mainProc, and both end in select and startSelected. After app().groups is
// changed, groupsChanged has to run, since the selection and the layout refer to groups and items
// by index.
const char kMainClass[] = "Progman";

namespace {

constexpr int kMargin = 8;
constexpr int kLineStep = 16;
constexpr UINT kCmdOpen = 100, kCmdExit = 101;

// Indices into app().groups, with -1 for nothing selected. They are only as good as the lists they
// point into, so selectedItem checks both again before use.
struct Selection {
    int group = -1, item = -1;
};
Selection g_selected;
// Pixels of content above the client area's top edge: content y is client y plus this. Kept
// between 0 and the content height less the page.
int g_scroll = 0;
Layout g_layout;

// The pointer leads into the group's own vector, so it must not be kept across anything that may
// change the groups.
const Item* selectedItem() {
    const Groups& gs = app().groups;
    if (g_selected.group < 0 || g_selected.group >= (int)gs.list.size()) return nullptr;
    const Group& g = gs.list[g_selected.group];
    if (g_selected.item < 0 || g_selected.item >= (int)g.items.size()) return nullptr;
    return &g.items[g_selected.item];
}

int clientHeight(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return rc.bottom;
}

// Clamps the offset first, because the content may have become shorter or the window taller since
// the last layout. The range is set without redrawing, as the position set next redraws the bar.
void updateScrollBar(HWND hwnd) {
    int page = clientHeight(hwnd);
    int maxScroll = std::max(0, g_layout.height - page);
    g_scroll = std::clamp(g_scroll, 0, maxScroll);
    SetScrollRange(hwnd, SB_VERT, 0, maxScroll, FALSE);
    SetScrollPos(hwnd, SB_VERT, g_scroll, TRUE);
    ShowScrollBar(hwnd, SB_VERT, maxScroll > 0);
}

// The order matters: the layout gives the height, the scroll bar update clamps g_scroll to it, and
// only then can the group windows be placed with an offset that is valid.
void relayout(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    g_layout = layOut(app().groups, rc.right);
    updateScrollBar(hwnd);
    syncGroupWindows(hwnd, g_layout, g_scroll);
}

// The main window and its group windows paint again.
void repaintAll(HWND hwnd) { RedrawWindow(hwnd, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN); }

// Item -1 finds the group's title cell. The result points into g_layout and is dead after the next
// relayout.
const Cell* cellOf(int group, int item) {
    for (const Cell& c : g_layout.cells)
        if (c.group == group && c.item == item) return &c;
    return nullptr;
}

// Takes any position and clamps it, so callers may pass sums that run past either end. The group
// windows are moved along, since their places depend on the offset.
void scrollTo(HWND hwnd, int position) {
    int maxScroll = std::max(0, g_layout.height - clientHeight(hwnd));
    position = std::clamp(position, 0, maxScroll);
    if (position == g_scroll) return;
    g_scroll = position;
    SetScrollPos(hwnd, SB_VERT, g_scroll, TRUE);
    syncGroupWindows(hwnd, g_layout, g_scroll);
    repaintAll(hwnd);
}

void select(HWND hwnd, int group, int item) {
    g_selected = Selection{group, item};
    if (const Cell* c = cellOf(group, item)) {
        const Cell* title = cellOf(group, -1);
        int above = title ? c->rect.top - title->rect.top : 0;
        // An item below the view is brought up until kMargin is left beneath it: a bottom of 500
        // in a page of 400 gives 500 - 400 + 8 = 108.
        int page = clientHeight(hwnd);
        if (c->rect.top - above < g_scroll) scrollTo(hwnd, c->rect.top - above - kMargin);
        else if (c->rect.bottom > g_scroll + page) scrollTo(hwnd, c->rect.bottom - page + kMargin);
    }
    // Needed even when nothing scrolled, because the old and the new item both have to be drawn
    // again.
    repaintAll(hwnd);
}

void startSelected(HWND hwnd) {
    const Item* item = selectedItem();
    if (!item) return;
    Item copy = *item;   // starting may serve DDE requests that change the groups
    UINT r = startItem(hwnd, copy);
    if (r > 32) return;
    // WinExec's value 2 means the file was not found; the other values up to 32 share the general
    // wording.
    std::string text = (r == 2 ? "Cannot find the file " : "Cannot run ") + copy.commandLine + ".";
    MessageBox(hwnd, text.c_str(), "Program Manager", MB_OK | MB_ICONEXCLAMATION);
}

// Arrow keys: left and right through the group's items, up and down a row of the grid, on to
// the group above or below at the ends.
void moveSelection(HWND hwnd, int vk) {
    const Groups& gs = app().groups;
    if (gs.list.empty()) return;
    int group = g_selected.group, item = g_selected.item;
    // With nothing selected there is no place to move from, so the first item of the first group
    // that has one is taken, whichever key was pressed.
    if (group < 0 || group >= (int)gs.list.size() || item < 0) {
        for (size_t g = 0; g < gs.list.size(); ++g)
            if (!gs.list[g].items.empty()) return select(hwnd, (int)g, 0);
        return;
    }
    // At least 1, as layOut sees to it, so the divisions below cannot be by zero.
    const int cols = g_layout.columns;
    int count = (int)gs.list[group].items.size();
    // Steps over empty groups, which have no item to land on; -1 when there is none left in that
    // direction.
    auto neighbour = [&](int step) {
        for (int g = group + step; g >= 0 && g < (int)gs.list.size(); g += step)
            if (!gs.list[g].items.empty()) return g;
        return -1;
    };
    switch (vk) {
    case VK_LEFT: item = std::max(0, item - 1); break;
    case VK_RIGHT: item = std::min(count - 1, item + 1); break;
    case VK_UP:
        if (item - cols >= 0) {
            item -= cols;
        } else if (int g = neighbour(-1); g >= 0) {
            group = g;
            int n = (int)gs.list[g].items.size();
            // Lands in the same column of the last row, or on the last item if that row is
            // shorter. With 4 columns, 6 items and column 2: (5 / 4) * 4 + 2 = 6, cut to item 5.
            item = std::min(n - 1, ((n - 1) / cols) * cols + item % cols);
        }
        break;
    case VK_DOWN:
        if (item + cols < count) {
            item += cols;
        } else if (int g = neighbour(1); g >= 0) {
            group = g;
            // The same column of the first row, cut to the last item: from column 3 into a group
            // of two items gives item 1.
            item = std::min((int)gs.list[g].items.size() - 1, item % cols);
        }
        break;
    case VK_HOME: item = 0; break;
    case VK_END: item = count - 1; break;
    default: return;
    }
    select(hwnd, group, item);
}

void paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    // Only the bare workspace is filled here; WS_CLIPCHILDREN keeps the fill off the group
    // windows, which are children.
    HBRUSH workspace = CreateSolidBrush(GetSysColor(COLOR_APPWORKSPACE));
    FillRect(dc, &client, workspace);
    DeleteObject(workspace);
    EndPaint(hwnd, &ps);
}

// The bar owns the popup, and the window given the bar destroys both with itself. The Enter in the
// text is only a label; WM_KEYDOWN does the work.
HMENU makeMenu() {
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, kCmdOpen, "&Open\tEnter");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, kCmdExit, "E&xit");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, (UINT)(uintptr_t)file, "&File");
    return bar;
}

LRESULT CALLBACK mainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        // Runs inside CreateWindow, before app().mainWindow is set, so the layout works on the
        // hwnd passed in.
        relayout(hwnd);
        return 0;
    case WM_SIZE:
        relayout(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;   // painted whole by WM_PAINT
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(hwnd);
        // The casts to short keep the sign of the coordinates, and adding g_scroll turns the
        // client point into the content coordinates the layout uses.
        POINT pt{(short)LOWORD(lParam), (short)HIWORD(lParam) + g_scroll};
        // A click in a group makes it the current one, as activating its window would.
        for (size_t g = 0; g < g_layout.groupFrames.size(); ++g) {
            if (!PtInRect(&g_layout.groupFrames[g], pt) || app().groups.current == (int)g) continue;
            app().groups.current = (int)g;
            showCurrentGroup(hwnd, GetActiveWindow() == hwnd);
        }
        for (const Cell& c : g_layout.cells) {
            if (c.item < 0 || !PtInRect(&c.rect, pt)) continue;
            select(hwnd, c.group, c.item);
            if (msg == WM_LBUTTONDBLCLK) startSelected(hwnd);
            return 0;
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) startSelected(hwnd);
        else if (wParam == VK_PRIOR) scrollTo(hwnd, g_scroll - clientHeight(hwnd));
        else if (wParam == VK_NEXT) scrollTo(hwnd, g_scroll + clientHeight(hwnd));
        else moveSelection(hwnd, wParam);
        return 0;
    case WM_VSCROLL: {
        int page = clientHeight(hwnd);
        switch (wParam) {
        case SB_LINEUP: scrollTo(hwnd, g_scroll - kLineStep); break;
        case SB_LINEDOWN: scrollTo(hwnd, g_scroll + kLineStep); break;
        case SB_PAGEUP: scrollTo(hwnd, g_scroll - page); break;
        case SB_PAGEDOWN: scrollTo(hwnd, g_scroll + page); break;
        case SB_THUMBTRACK:
        // The scroll code is all of wParam and the thumb's position the low word of lParam, the
        // 16-bit packing of this message.
        case SB_THUMBPOSITION: scrollTo(hwnd, LOWORD(lParam)); break;
        case SB_TOP: scrollTo(hwnd, 0); break;
        // Past the last valid offset on purpose; scrollTo clamps it.
        case SB_BOTTOM: scrollTo(hwnd, g_layout.height); break;
        }
        return 0;
    }
    case WM_NCACTIVATE: {
        // The default handling draws the main window's own caption and gives the result to return;
        // the current group's caption then follows the same state.
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        showCurrentGroup(hwnd, wParam != 0);
        return r;
    }
    case WM_COMMAND:
        if (wParam == kCmdOpen) startSelected(hwnd);
        else if (wParam == kCmdExit) PostMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_DESTROY:
        // The server stops and the window handle is cleared before the quit message is posted, so
        // a later groupsChanged finds no window and returns.
        stopServer();
        app().mainWindow = 0;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

HICON iconOf(const Item& item) {
    // Extracted once for each file and index; a file without one is asked again next time, as
    // its program may be installed meanwhile.
    static std::map<std::pair<std::string, int>, HICON> extracted;
    std::string file = iconFileOf(item);
    // Upper case, so that spellings differing only in case share one entry of the map.
    AnsiUpper(&file[0]);
    auto key = std::make_pair(file, item.iconIndex);
    auto it = extracted.find(key);
    if (it != extracted.end()) return it->second;
    HICON icon = ExtractIcon(0, file.c_str(), (UINT)item.iconIndex);
    // 0 means no such icon and 1 a file that is no program; neither is a handle to draw or to
    // keep.
    if (icon <= 1) return LoadIcon(0, IDI_APPLICATION);
    // The map keeps the handle and hands it out again on each call, so callers must not destroy
    // it.
    extracted[key] = icon;
    return icon;
}

Layout layOut(const Groups& groups, int width) {
    // The group window's frame and caption, as the window system gives them.
    const int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
    Layout l;
    // As many whole cells as fit between the margins and frames, but at least one: a width of 592
    // with 4-pixel frames gives (592 - 16 - 8) / 80 = 7.
    l.columns = std::max(1, (width - 2 * kMargin - 2 * fx) / kCellWidth);
    int y = kMargin;
    int boxWidth = l.columns * kCellWidth + 2 * fx;
    for (size_t g = 0; g < groups.list.size(); ++g) {
        const Group& group = groups.list[g];
        RECT title{kMargin + fx, y + fy, kMargin + boxWidth - fx, y + fy + caption};
        l.cells.push_back(Cell{(int)g, -1, title});
        // Rounds up, so 9 items in 7 columns take (9 + 6) / 7 = 2 rows. An empty group still gets
        // one row.
        int rows = std::max<int>(1, ((int)group.items.size() + l.columns - 1) / l.columns);
        int top = title.bottom;
        for (size_t i = 0; i < group.items.size(); ++i) {
            int col = (int)i % l.columns, row = (int)i / l.columns;
            RECT r{title.left + col * kCellWidth, top + row * kCellHeight,
                   title.left + (col + 1) * kCellWidth, top + (row + 1) * kCellHeight};
            l.cells.push_back(Cell{(int)g, (int)i, r});
        }
        RECT frame{kMargin, y, kMargin + boxWidth, top + rows * kCellHeight + fy};
        // One frame for each group in list order, so the index here is the group's index; the
        // click handling relies on it.
        l.groupFrames.push_back(frame);
        y = frame.bottom + kMargin;
    }
    l.height = y;
    return l;
}

bool registerMainClass(HINSTANCE instance) {
    WNDCLASS wc{};
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and double clicks on it would
    // start nothing.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = mainProc;
    wc.hInstance = instance;
    // Its own icon where the program carries it (the tests' library has none).
    wc.hIcon = LoadIcon(instance, "PROGMAN");
    if (!wc.hIcon) wc.hIcon = LoadIcon(0, IDI_APPLICATION);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = kMainClass;
    return RegisterClass(&wc) != 0 && registerGroupClass(instance);
}

HWND createMainWindow(HINSTANCE instance) {
    HWND hwnd = CreateWindow(kMainClass, "Program Manager",
                             WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_CLIPCHILDREN, 16, 16, 608,
                             440, 0, makeMenu(), instance, nullptr);
    // Stays 0 when creation fails. The groups must be loaded before this call, as WM_CREATE
    // already lays them out.
    app().mainWindow = hwnd;
    return hwnd;
}

void groupsChanged() {
    HWND hwnd = app().mainWindow;
    if (!hwnd) return;
    const Groups& gs = app().groups;
    // Drops a selection that now lies past the end of either list. The group is tested first, as
    // the item test indexes the list with it.
    if (g_selected.group >= (int)gs.list.size() ||
        (g_selected.group >= 0 && g_selected.item >= (int)gs.list[g_selected.group].items.size()))
        g_selected = Selection{};
    relayout(hwnd);
    repaintAll(hwnd);
}

void clickItem(HWND main, int group, int item, bool twice) {
    // Focus goes to the main window, whose procedure handles the keys.
    SetFocus(main);
    if (app().groups.current != group) {
        app().groups.current = group;
        showCurrentGroup(main, GetActiveWindow() == main);
    }
    // A click on no item only makes the group current and leaves the selection as it was.
    if (item < 0) return;
    select(main, group, item);
    if (twice) startSelected(main);
}

bool itemSelected(int group, int item) { return g_selected.group == group && g_selected.item == item; }

}  // namespace progman

// The dictionary's windows in a test process: its resources and classes, a table of given rows,
// input as the presenter delivers it, and a message pump.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/about_window.h"
#include "app/globals.h"
#include "app/resource_set.h"
#include "app/startup.h"
#include "app/tab_edit.h"
#include "app/table_window.h"
#include "data/editing.h"
#include "data/entry_table.h"
#include "data_support.h"
#include "host/host.h"
#include "input.h"
#include "panel/tool_panel.h"
#include "testroot.h"

namespace apptest {

using w16host::Event;
using w16host::EventKind;

// The program's resources, with its icon read from the source tree.
inline const w16res::Resources& resources() {
    static std::string icon =
        w16test::readFile(std::string(W16_SOURCE_DIR) + "/dictionary/app/pictures/tvicon.bmp");
    static const w16res::Resources set =
        tarvolexResources((const unsigned char*)icon.data(), icon.size());
    return set;
}

// A fresh root, the resources and every class of the program, as start-up registers them.
inline void startProgram() {
    w16test::freshRoot();
    w16res::registerResources(&resources());
    appInstance = GetModuleHandle(nullptr);
    registerTableClass(appInstance);
    registerTabEditClass(appInstance);
    registerAboutClass(appInstance);
    registerPanelClasses(appInstance);
    resetSubjects();
}

// Dispatches until the queue is empty; true when a WM_QUIT came (its code in *quit).
inline bool pump(int* quit = nullptr) { return w16test::pump(quit); }

inline void push(EventKind kind, int vk = 0, unsigned mods = 0) { w16test::keyEvent(kind, vk, mods); }
inline void press(int vk, unsigned mods = 0) {
    push(EventKind::KeyDown, vk, mods);
    push(EventKind::KeyUp, vk, mods);
    pump();
}
inline void pressShifted(int vk) {
    push(EventKind::KeyDown, VK_SHIFT, w16host::ModShift);
    push(EventKind::KeyDown, vk, w16host::ModShift);
    push(EventKind::KeyUp, vk, w16host::ModShift);
    push(EventKind::KeyUp, VK_SHIFT);
    pump();
}
// Printable ASCII as a keyboard types it: each key, then its text.
inline void type(const std::string& text) {
    for (char c : text) w16test::typeKey(c);
    pump();
}
inline void mouse(EventKind kind, int x, int y) { w16test::mouseEvent(kind, x, y); }
inline void click(int x, int y) {
    w16test::queueClick(x, y);
    pump();
}
// A click on the middle of a window.
inline void clickOn(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

using w16test::pixel;

inline std::string text(HWND hwnd) {
    char buf[512];
    GetWindowText(hwnd, buf, sizeof buf);
    return buf;
}

// The table of the program made of these rows; subject texts are codes ("\x01" the general one).
inline void useTable(const std::vector<datatest::Row>& rows) {
    entryTable = datatest::makeTable(rows);
}

// n entries "word 0" .. "word n-1" of the general subject.
inline void useNumberedTable(int n) {
    std::vector<datatest::Row> rows;
    rows.reserve(n);
    for (int i = 0; i < n; i++) rows.push_back({"\x01", "word " + std::to_string(i), "zh"});
    useTable(rows);
}

// The table window at the start-up rectangle, shown and laid out, as mainWindow.
inline HWND openTable() {
    HWND window = createTableWindow(appInstance, 10, 10, 620, 450);
    subjectMenu = GetSubMenu(GetMenu(window), 2);
    mainWindow = window;
    PostMessage(window, WM_COMMAND, CMD_RELAYOUT, 0);   // as start-up does once the index is read
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    pump();
    return window;
}

inline HWND cell(int row, int column) { return GetDlgItem(mainWindow, FIRST_CELL_ID + 3 * row + column); }
inline HWND rowButton(int row) { return GetDlgItem(mainWindow, FIRST_ROW_BUTTON_ID + row); }
inline bool checked(HWND button) { return SendMessage(button, BM_GETCHECK, 0, 0) != 0; }

}  // namespace apptest

// Dialog templates of the dialog tests: the installer's Setup layout, a radio group, a dialog
// served by a class of the program, and an About box.
#pragma once

#include "w16res.h"
#include "windows.h"

namespace kit {

constexpr DWORD kEditStyle = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;

// The order of the list is the order of the child windows, and so also the Tab order. Places and
// sizes are in dialog units, and labels share the id -1. Ids 1 and 2 are IDOK and IDCANCEL, which
// Enter and Escape rely on. No control has WS_GROUP, so the arrow keys see one group. 206 is a
// static with a tab stop, the one stop that is neither an edit nor a button.
inline std::vector<w16res::DialogControl> setupControls() {
    return {
        {"static", "From:", -1, SS_LEFT, 7, 56, 24, 12},
        {"edit", "", 204, kEditStyle, 40, 55, 70, 14},
        {"static", "To:", -1, SS_LEFT, 6, 73, 34, 12},
        {"edit", "", 205, kEditStyle, 40, 74, 70, 14},
        {"static", "", 203, SS_LEFT, 10, 93, 100, 12},
        {"button", "About", 102, BS_PUSHBUTTON | WS_TABSTOP, 126, 55, 45, 14},
        {"button", "Install", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 126, 74, 45, 14},
        {"button", "Exit", 2, BS_PUSHBUTTON | WS_TABSTOP, 126, 93, 45, 14},
        {"static", "", 206, SS_LEFT | WS_TABSTOP, 16, 119, 163, 7},
    };
}

// Built on the first call and kept until the program ends, so the address given to
// registerResources stays valid from test to test. Templates 5 and 7 share their controls, but 7
// names the class "TestSetup", which a test has to register before creating it; the same goes for
// "TOOSMALL" and "SmallExtra". Only "SHOWN" has WS_VISIBLE; the others stay hidden until
// ShowWindow. In 6, WS_GROUP on 301 and on OK splits the controls into two groups for the arrow
// keys.
inline const w16res::Resources& dialogResources() {
    static const w16res::Resources r = {
        {},
        {
            {5, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 190, 132, "Setup",
             nullptr, "System", 8, setupControls()},
            {6, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 10, 10, 160, 100, "Kinds",
             nullptr, "System", 8,
             {{"static", "&Kind:", -1, SS_LEFT, 4, 4, 40, 10},
              {"button", "&First", 301, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 16, 60, 12},
              {"button", "&Two", 302, BS_AUTORADIOBUTTON, 4, 30, 60, 12},
              {"button", "T&hree", 303, BS_AUTORADIOBUTTON, 4, 44, 60, 12},
              {"button", "OK", 1, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 100, 16, 45, 14},
              {"button", "Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 100, 34, 45, 14},
              {"button", "&Options", 310, BS_PUSHBUTTON | WS_TABSTOP, 100, 52, 45, 14},
              {"edit", "", 320, kEditStyle, 4, 70, 80, 14}}},
            {7, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 190, 132, "Setup", "TestSetup",
             "System", 8, setupControls()},
            {"TOOSMALL", WS_CAPTION, 0, 0, 100, 50, "x", "SmallExtra"},
            {1, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 20, 70, 130, 123, "About", nullptr,
             "System", 8,
             {{"static", "Oct", 101, SS_CENTER, 0, 89, 129, 11},
              {"button", "\xbd\x54\xa9\x77" /* 確定 */, 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 44,
               103, 40, 14}}},
            {"NOTES", WS_POPUP | WS_CAPTION, 10, 10, 150, 80, "Notes", nullptr, nullptr, 0,
             {{"edit", "", 40, kEditStyle | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 4, 4, 140, 40},
              {"button", "OK", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 50, 56, 40, 14}}},
            {"SHOWN", WS_POPUP | WS_CAPTION | WS_VISIBLE, 30, 30, 100, 60, "Shown", nullptr,
             nullptr, 0,
             {{"static", "Name", -1, SS_LEFT, 4, 4, 30, 10},
              {"edit", "", 11, kEditStyle, 40, 4, 50, 14},
              {"button", "OK", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 30, 40, 14}}},
        }};
    return r;
}

}  // namespace kit

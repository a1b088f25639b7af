/*
 * Builds the menu, string table and icon entry as one w16res::Resources value. resources.cpp calls
 * this while its static objects are constructed, so nothing here may depend on values set in
 * WinMain.
 */
#include "app/resource_set.h"

#include "app/table_window.h"

w16res::Resources tarvolexResources(const unsigned char* icon, size_t iconSize) {
    using w16res::MenuItem;
    w16res::Resources r;
    r.module = {"TARVOLEX", nullptr, 1024, 32192};
    // The Subject popup starts with one item, at position 0. loadSubjectIndex appends subject k
    // with id CMD_SUBJECT_FIRST + k and checks it by position k, so a second item here would shift
    // those checks.
    r.menus.push_back({"TVTOOLMENU",
                       {
                           MenuItem{"File(&F)", 0, 0, {MenuItem{"Exit(&X)", CMD_EXIT}}},
                           MenuItem{"Edit(&E)", 0, 0,
                                    {
                                        MenuItem{"Undo(&U)\tCtrl+Z", CMD_UNDO},
                                        MenuItem{"Cut(&T)\tCtrl+X", CMD_CUT},
                                        MenuItem{"Copy(&C)\tCtrl+C", CMD_COPY},
                                        MenuItem{"Paste(&P)\tCtrl+V", CMD_PASTE},
                                    }},
                           MenuItem{"Subject(&S)", 0, 0,
                                    {MenuItem{"\xa4\x40\xaf\xeb" /* 一般 */, CMD_SUBJECT_FIRST}}},
                           MenuItem{"Help(&H)", 0, 0,
                                    {
                                        MenuItem{"Content(&C)", CMD_CONTENT},
                                        MenuItem{nullptr, 0, MF_SEPARATOR},
                                        MenuItem{"About(&A)...", CMD_ABOUT},
                                    }},
                       }});
    // reportResourceError loads this into 100 bytes and uses it as a format with one text
    // argument, so keep the single %s.
    r.strings.push_back({STRING_CANT_OPEN_FILE,
                         "\xb5\x4c\xaa\x6b\xb6\x7d\xb1\xd2\xc0\xc9\xae\xd7 %s !"
                         /* 無法開啟檔案 %s ! */});
    if (icon && iconSize) r.images.push_back({"TVICON", w16res::Image::Icon, icon, iconSize});
    return r;
}

// The sample's resources: its menu and the Settings dialog (in dialog units of the 8-point
// System font: 2 pixels each way).
#include "sample.h"
#include "w16res.h"

namespace {

w16res::Resources sampleResources() {
    w16res::Resources r;
    r.menus.push_back(w16res::Menu{
        SAMPLE_MENU,
        {
            {"&File", 0, 0,
             {
                 {"&Settings...", CMD_SETTINGS},
                 {nullptr, 0, MF_SEPARATOR},
                 {"E&xit...", CMD_EXIT},
             }},
            {"&Help", 0, 0,
             {
                 {"&About...", CMD_ABOUT},
             }},
        }});
    r.dialogs.push_back(w16res::Dialog{
        SETTINGS_DIALOG, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 40, 40,
        164, 92, "Settings", nullptr, "System", 8,
        {
            {"static", "&Name:", -1, SS_LEFT, 8, 9, 30, 10},
            {"edit", "", CONTROL_NAME, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 42, 7,
             114, 14},
            {"button", "&Bold", CONTROL_BOLD, BS_AUTOCHECKBOX | WS_TABSTOP, 8, 27, 60, 12},
            {"button", "&Small", CONTROL_SMALL, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 16,
             54, 72, 12},
            {"button", "&Large", CONTROL_LARGE, BS_AUTORADIOBUTTON, 16, 68, 72, 12},
            // After the buttons it frames, so that it lies beneath them and ends their group.
            {"button", "Size", -1, BS_GROUPBOX | WS_GROUP, 8, 42, 92, 42},
            {"button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 112, 46, 44, 14},
            {"button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 112, 66, 44, 14},
        }});
    return r;
}

const w16res::Resources resources = sampleResources();
const w16res::Registrar registrar(&resources);

}  // namespace

// The installer's resources, registered before WinMain runs: its module definition, the setup
// window and the About box
// (in dialog units of the 8-point System font), the pictures, F1 and the string table.
#include <cstddef>

#include "about_dialog.h"
#include "setup_window.h"
#include "w16res.h"

// The arrays are declared without a bound, so sizeof can't measure them here and each needs its
// size variable. The sizes are read while the static objects below are built, so they must be
// constant-initialized where they are defined.
extern const unsigned char w16img_tile[];
extern const size_t w16img_tile_size;
extern const unsigned char w16img_logo[];
extern const size_t w16img_logo_size;
extern const unsigned char w16img_ksetup[];
extern const size_t w16img_ksetup_size;

namespace {

// ES_AUTOHSCROLL lets a path longer than the 70-unit box scroll as it is typed.
constexpr DWORD FIELD = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

w16res::Resources installerResources() {
    w16res::Resources r;
    r.module = {"BRINDLE", "Korimo4 Installer", 4096, 8192};
    // Naming SETUP_CLASS as the dialog's class sends its messages to setupWindowProc, so that
    // class has to be registered before the dialog is created. Tab moves through the controls in
    // the order listed here.
    r.dialogs.push_back(w16res::Dialog{
        SETUP_DIALOG, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT, 0, 0, 190, 132,
        "Setup", SETUP_CLASS, "System", 8,
        {
            {"static", "From:", -1, SS_LEFT, 7, 56, 24, 12},
            {"edit", "", CONTROL_SOURCE, FIELD, 40, 55, 70, 14},
            {"static", "To:", -1, SS_LEFT, 6, 73, 34, 12},
            {"edit", "", CONTROL_DEST, FIELD, 40, 74, 70, 14},
            {"static", "", 203, SS_LEFT, 10, 93, 100, 12},
            {"button", "About", CMD_ABOUT, BS_PUSHBUTTON | WS_TABSTOP, 126, 55, 45, 14},
            {"button", "Install", CMD_INSTALL, BS_DEFPUSHBUTTON | WS_TABSTOP, 126, 74, 45, 14},
            {"button", "Exit", CMD_EXIT, BS_PUSHBUTTON | WS_TABSTOP, 126, 93, 45, 14},
            {"static", "", CONTROL_PROGRESS, SS_LEFT | WS_TABSTOP, 16, 119, 163, 7},
        }});
    // With no class of its own this is a standard dialog, driven by the procedure given to
    // DialogBox. In its texts && shows as one &, since a single one would underline the next
    // letter.
    r.dialogs.push_back(w16res::Dialog{
        ABOUT_DIALOG, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, 20, 70, 130, 123,
        "About", nullptr, "System", 8,
        {
            {"static", "Tarvolex && Chinese Shell Installer", -1, SS_CENTER, 0, 8, 129, 11},
            {"static", "kminst", -1, SS_ICON, 7, 22, 18, 20},
            {"static", "Korimo4 team", -1, SS_CENTER, 31, 34, 62, 11},
            {"static",
             "Velmora Software Studio\n"
             "\xab\xc2\xbc\xaf\xb3\x6e\xc5\xe9\xa4\x75\xa7\x40\xab\xc7" /* 威摩軟體工作室 */,
             -1, SS_CENTER, 0, 48, 129, 17},
            {"static", "http://www.velmora.com.tw/", -1, SS_CENTER, 3, 71, 129, 11},
            {"static", "", ABOUT_DATE_CONTROL, SS_CENTER, 0, 89, 129, 11},
            {"button", "\xbd\x54\xa9\x77" /* 確定 */, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 44, 103,
             40, 14},
        }});
    // A hex escape takes in every hex digit that follows, so the disk message is split after \xdd:
    // joined, the 2 of 2M would make it \xdd2.
    r.strings = {
        {STRING_OLD_WINDOWS, "can only run in windows 3.1"},
        {STRING_DISK_FULL, "\xba\xcf\xba\xd0\xaa\xc5\xb6\xa1\xa4\xa3\xa8\xac\xb0\xf7(\xbb\xdd"
                           "2M\xa5\x48\xa4\x57)\xa1\x43" /* 磁碟空間不足夠(需2M以上)。 */},
        {STRING_CAPTION, "Velmora shell"},
        {STRING_SELECT_DIR, "Please select directory"},
        {STRING_COPY_FILE, "Copy file %s..."},
        {STRING_COMPLETED, "Install completed!"},
        {STRING_STOPPED, "Installation stopped."},
        {STRING_NOT_INSTALLED, "%d file(s) not installed."},
        {STRING_STOPPED_AFTER, "The installation was stopped. Installed in %s: %s."},
        {STRING_STOPPED_BEFORE, "The installation was stopped before any file was installed in %s."},
    };
    // FVIRTKEY makes VK_F1 (0x70) a key code; without it the same number would match the character
    // p.
    r.accelerators.push_back({SETUP_CLASS, {ACCEL{FVIRTKEY, VK_F1, CMD_ABOUT}}});
    r.images = {
        {TILE_BITMAP, w16res::Image::Bitmap, w16img_tile, w16img_tile_size},
        {LOGO_BITMAP, w16res::Image::Bitmap, w16img_logo, w16img_logo_size},
        {SETUP_CLASS, w16res::Image::Icon, w16img_ksetup, w16img_ksetup_size},
        // the About box shows the same picture under its own name
        {"kminst", w16res::Image::Icon, w16img_ksetup, w16img_ksetup_size},
    };
    return r;
}

// These two definitions must stay in this order: objects in one file are built top to bottom, so
// the table is complete when the registrar receives its address.
const w16res::Resources resources = installerResources();
const w16res::Registrar registrar(&resources);

}  // namespace

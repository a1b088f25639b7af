// A modeless dialog as a program's main window, run as the installer runs it: each message
// offered to the accelerators, then to the dialog manager. F1 opens a modal About box over it.
#include <gtest/gtest.h>

#include "dialog_resources.h"
#include "dialog_testkit.h"

namespace {

// Keys are queued up front and a program's message loop then plays them out. F1 becomes command
// 102 through this accelerator table, and setupProc answers it by running the About box, whose own
// modal loop takes the Return. Back in the outer loop, 'x' goes to the edit and Escape becomes
// command 2, which saves the text and destroys the window; WM_DESTROY then posts the quit that
// ends the loop. Both procedures leave what they saw in g_run for the checks at the end.
const w16res::Resources kLoopResources = {{}, {}, {}, {{"ksetup", {{FVIRTKEY, VK_F1, 102}}}}};

struct Run {
    // Starts at a value the test does not expect, so an About box that did not run cannot pass for
    // one that returned 0.
    int aboutResult = -100;
    bool setupEnabledInAbout = true;
    std::vector<int> commands;
    std::string textAtExit;
} g_run;
HWND g_setup = 0;

BOOL aboutProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND) {
        // Read before EndDialog, which enables the owner again.
        g_run.setupEnabledInAbout = IsWindowEnabled(g_setup);
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

LRESULT setupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        // In Win16 the high word of lParam is the notification code: 0 from a menu or a button
        // click, 1 from an accelerator.
        if (HIWORD(lParam) > 1) return 0;   // the edits' notifications
        g_run.commands.push_back(wParam);
        if (wParam == 102)
            g_run.aboutResult = DialogBox(w16::programInstance(), MAKEINTRESOURCE(1), hwnd, aboutProc);
        if (wParam == 2) {
            char text[16];
            // The edit is destroyed along with its parent, so its text is fetched first.
            GetDlgItemText(hwnd, 205, text, sizeof text);
            g_run.textAtExit = text;
            DestroyWindow(hwnd);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

TEST(DialogMainLoop, F1OpensTheAboutBoxAndEscapeThenEndsTheProgram) {
    w16test::freshRoot();
    w16res::registerResources(&kit::dialogResources());
    w16res::registerResources(&kLoopResources);
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS;
    wc.lpfnWndProc = setupProc;
    // DefDlgProc keeps its dialog state in these extra window bytes.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = w16::programInstance();
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "TestSetup";
    ASSERT_NE(RegisterClass(&wc), 0);
    // No dialog procedure is passed; commands arrive at setupProc, the class's window procedure.
    g_setup = CreateDialog(w16::programInstance(), MAKEINTRESOURCE(7), 0, nullptr);
    ASSERT_NE(g_setup, 0);
    SetFocus(GetDlgItem(g_setup, 205));
    SetWindowPos(g_setup, 0, 100, 80, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOZORDER);
    HACCEL accel = LoadAccelerators(w16::programInstance(), "ksetup");

    kit::press(VK_F1);       // About, from the edit that has the focus
    kit::press(VK_RETURN);   // closes About with its default button
    kit::type('x');          // typed into the edit again
    kit::press(VK_ESCAPE);   // Exit
    MSG m;
    int loops = 0;
    // The count stops a loop that gets no WM_QUIT.
    while (GetMessage(&m, 0, 0, 0) && ++loops < 100000) {
        // Accelerators come first, so F1 becomes a command before the dialog manager or the edit
        // can take the key.
        if (TranslateAccelerator(g_setup, accel, &m)) continue;
        if (IsDialogMessage(g_setup, &m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
        if (loops == 1) {
            EXPECT_TRUE(IsWindow(g_setup));
        }
    }
    // Tells a real quit from a loop that ran into its limit.
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    EXPECT_EQ(m.wParam, 0);
    EXPECT_EQ(g_run.commands, (std::vector<int>{102, 2}));
    EXPECT_EQ(g_run.aboutResult, 0);
    EXPECT_FALSE(g_run.setupEnabledInAbout);
    EXPECT_EQ(g_run.textAtExit, "x") << "the focus came back to the edit";
    EXPECT_FALSE(IsWindow(g_setup));
}

}  // namespace

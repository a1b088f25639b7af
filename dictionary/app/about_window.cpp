/*
 * Shows a popup of text lines and closes it from its own button. registerAboutClass comes first,
 * since createAboutWindow needs the class; Windows then calls ABOUTPROC, which paints aboutLines
 * and turns the button's command into WM_CLOSE, whose default handling destroys the window. No
 * state is kept per window, so several can be open at once.
 */
#include "app/about_window.h"

#include <cstring>

#include "app/globals.h"

// The Chinese texts are Big5 bytes. The single blank is painted as an empty line, while the empty
// text stops the loop in paintLines and has to stay last.
const char* const aboutLines[] = {
    "Tarvolex \xad\x5e\xba\x7e\xa5\x44\xc3\x44\xa4\xf9\xbb\x79\xc3\xe3\xa8\xe5"
    /* Tarvolex 英漢主題片語辭典 */,
    "Copyright (C) 1995 Velmora",
    "Velmora Software Co., Ltd.",
    "\xba\xfb\xba\xb8\xbc\xaf\xa9\xd4\xb3\x6e\xc5\xe9\xaa\xd1\xa5\xf7\xa6\xb3\xad\xad\xa4\xbd\xa5\x71"
    /* 維爾摩拉軟體股份有限公司 */,
    "\xba\xf4\xad\xb6\xa1\x47" /* 網頁： */ "www.velmora.com.tw",
    "\xb9\x71\xa4\x6c\xb6\x6c\xa5\xf3\xa1\x47" /* 電子郵件： */ "service@velmora.com.tw",
    "Technical director: Lin Chih-wei",
    " ",
    "",
};

namespace {

const char kFace[] = "arial";
const int kFontHeight = 18;
const int kLineLeft = 10, kFirstLineTop = 10, kLinePitch = 20;

void paintLines(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    LOGFONT lf;
    initLogFont(&lf, kFace, kFontHeight);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ previous = SelectObject(dc, font);
    int y = kFirstLineTop;
    for (int i = 0; aboutLines[i][0]; i++, y += kLinePitch)
        TextOut(dc, kLineLeft, y, aboutLines[i], (int)strlen(aboutLines[i]));
    // A font must not be deleted while it is selected in a device context, so the previous one
    // goes back first.
    SelectObject(dc, previous);
    DeleteObject(font);
    EndPaint(window, &ps);
}

}  // namespace

void registerAboutClass(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ABOUTPROC;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(appInstance, "TVICON");
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = ABOUT_CLASS;
    RegisterClass(&wc);
}

void unregisterAboutClass(HINSTANCE instance) { UnregisterClass(ABOUT_CLASS, instance); }

HWND createAboutWindow(HINSTANCE instance, HWND owner, int left, int top, int width, int height) {
    HWND popup = CreateWindow(ABOUT_CLASS, nullptr, WS_POPUP | WS_VISIBLE | WS_DLGFRAME, left, top,
                              width, height, owner, 0, instance, nullptr);
    if (!popup) return 0;
    SetWindowPos(popup, HWND_TOP, left, top, width, height,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    // The button ends 15 units short of the width: at width 400 it runs from 335 to 385.
    CreateWindow("button", "Close", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, width - 65, 2, 50, 25,
                 popup, (HMENU)ABOUT_CLOSE_ID, instance, nullptr);
    return popup;
}

void initLogFont(LOGFONT* font, const char* face, int height) {
    memset(font, 0, sizeof *font);
    font->lfHeight = height;
    font->lfWidth = height / 2;
    font->lfEscapement = 0;
    font->lfOrientation = 0;
    font->lfWeight = FW_NORMAL;
    font->lfCharSet = DEFAULT_CHARSET;
    font->lfOutPrecision = OUT_TT_ONLY_PRECIS;
    // The memset above leaves the last byte zero, so a face name cut here still ends in NUL.
    strncpy(font->lfFaceName, face, LF_FACESIZE - 1);
}

LRESULT ABOUTPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paintLines(window);
        break;
    case WM_COMMAND:
        if (wParam == ABOUT_CLOSE_ID) SendMessage(window, WM_CLOSE, 0, 0);
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

/*
 * Paints the backdrop window and ties the program's end to it. Creation loads the tile picture,
 * which every background erase then repeats over the area to be redrawn; without a picture the
 * whole client area turns light gray. Closing goes through destroyInstallerWindows, and the
 * window's destruction posts the quit message.
 */
#include "globals.h"
#include "setup_window.h"

HBITMAP tileBitmap;

namespace {

// Tiles lie on a grid of the picture's size anchored at the client origin; only the parts
// inside the clip box are copied.
void eraseBackdrop(HWND window, HDC dc) {
    if (!tileBitmap) {
        RECT client;
        GetClientRect(window, &client);
        HGDIOBJ old = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
        PatBlt(dc, client.left, client.top, client.right - client.left, client.bottom - client.top,
               PATCOPY);
        SelectObject(dc, old);
        return;
    }
    RECT clip;
    if (GetClipBox(dc, &clip) == ERROR) GetClientRect(window, &clip);
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HGDIOBJ old = SelectObject(memory, tileBitmap);
    BITMAP info{};
    GetObject(tileBitmap, sizeof info, &info);
    int w = info.bmWidth, h = info.bmHeight;
    if (w > 0 && h > 0) {
        // Starts at the tile edge at or before the clip box: with w = 64 and clip.left = 150, x
        // begins at 128 and the first part is copied from picture column 22.
        for (int x = (clip.left / w) * w; x < clip.right; x += w) {
            for (int y = (clip.top / h) * h; y < clip.bottom; y += h) {
                RECT tile = {x, y, x + w, y + h}, part;
                if (IntersectRect(&part, &tile, &clip))
                    BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top,
                           memory, part.left % w, part.top % h, SRCCOPY);
            }
        }
    }
    SelectObject(memory, old);
    DeleteDC(memory);
}

}  // namespace

LRESULT backdropWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        tileBitmap = LoadBitmap(installerInstance, MAKEINTRESOURCE(TILE_BITMAP));
        return 0;
    case WM_ERASEBKGND:
        eraseBackdrop(window, (HDC)wParam);
        // Nonzero tells Windows the background is already erased.
        return 1;
    case WM_CLOSE:
        destroyInstallerWindows();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

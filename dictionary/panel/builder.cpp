/*
 * Turns description strings into child windows: the first character either moves the shared cursor
 * or picks the table row that gives class, style and height. Since panelCursor carries the
 * position from call to call, a layout begins with '!' and its strings must come in reading order.
 */
#include "panel/builder.h"

#include "app/globals.h"
#include "report.h"

PanelCursor panelCursor;

namespace {

struct Kind {
    char mark;
    const char* className;
    DWORD style;
    int height;
};

// The tv classes are not system classes, so they must be registered before their marks are used.
// '-' makes an edit only as first character; after a line feed it asks for a separator.
const Kind kKinds[] = {
    {'&', "static", SS_CENTER, 15},
    {'#', "button", BS_PUSHBUTTON, 20},
    {'@', "tvButton", BS_PUSHBUTTON, 20},
    {'*', "tvButton", BS_RADIOBUTTON, 20},
    {'^', "tvCross", BS_CHECKBOX, 20},
    {'$', "tvEdit", WS_BORDER | ES_AUTOHSCROLL, 25},
    {'-', "edit", WS_BORDER | ES_AUTOHSCROLL, 25},
    {'=', "tvEdit", WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE, 25},
};

const int kLayoutStart = 5;
const int kSeparatorBelow = 4, kSeparatorOverhang = 20, kSeparatorSpace = 5, kLineSpace = 8;

void newLine(HWND parent, bool separator) {
    if (separator) {
        CreateWindow("static", "", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, 0,
                     panelCursor.y + panelCursor.lastHeight + kSeparatorBelow,
                     panelCursor.x + kSeparatorOverhang, 1, parent, (HMENU)(WORD)-1, appInstance,
                     nullptr);
        panelCursor.y += kSeparatorSpace;
    }
    panelCursor.x = panelCursor.lineStartX;
    panelCursor.y += panelCursor.lastHeight + kLineSpace;
}

}  // namespace

HWND buildPanelControl(HWND parent, const char* description, int id) {
    switch (description[0]) {
    case '!':
        panelCursor.lineStartX = panelCursor.x = panelCursor.y = kLayoutStart;
        return 0;
    case '\n':
        newLine(parent, description[1] == '-');
        return 0;
    }
    for (const Kind& kind : kKinds) {
        if (kind.mark != description[0]) continue;
        HWND control =
            CreateWindow(kind.className, description + 1, WS_CHILD | WS_VISIBLE | kind.style,
                         panelCursor.x, panelCursor.y, PANEL_CONTROL_WIDTH, kind.height, parent,
                         (HMENU)(WORD)id, appInstance, nullptr);
        panelCursor.lastHeight = kind.height;
        panelCursor.x += PANEL_CONTROL_WIDTH + PANEL_CONTROL_GAP;
        return control;
    }
    errorIf(1, "undef type %s", description);
    return 0;
}

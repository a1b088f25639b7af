// The automation script's steps, as the parser makes them and the runner runs them.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace w16host {

struct ScriptStep {
    enum Op {
        Input,       // events: type, key, move, click, rclick, dblclick, mousedown, mouseup, drag, close
        ClickId,     // number
        ClickText,   // text
        ClickClass,  // text (a window class), number (its control id)
        Sleep,       // number (ms)
        WaitIdle,
        WaitFile,    // text (host path)
        Touch,       // text
        Dump,        // text
        Snapshot,    // text
        Clipboard,   // text (UTF-8)
        ClipboardFile,   // text (host path of a UTF-8 text, line ends and all)
        Exit,        // number
    } op = Input;
    int line = 0;
    std::string source;        // the line as written, for the log
    std::vector<Event> events;
    int number = 0;
    std::string text;
};

// Parses one line of a script. False for a blank line or a comment (nothing to run) and for an
// error, which then is in *error ("unknown step ...") and the step is left out.
bool parseScriptLine(const std::string& line, int lineNumber, ScriptStep& step, std::string* error);

// The events of a left click at a screen point: a move there, the button down and up.
std::vector<Event> clickEvents(int x, int y, int button, int clicks);

}  // namespace w16host

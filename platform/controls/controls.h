// The system control classes, registered by the window system when it starts.
#pragma once

namespace w16controls {

// Registers "edit", "button" and "static" as system classes (GetClassInfo(NULL, ...) finds them).
void registerSystemClasses();

}  // namespace w16controls

/*
 * Moves the panel's settings between the array and the profile, and notes while loading whether a
 * place was stored, which decides how the panel is first positioned.
 */
#include "panel/settings.h"

#include <cstdio>

int16_t panelSettings[SETTING_COUNT];
bool panelPlaceSaved = false;

namespace {

const char kSection[] = "tvlook";

struct Setting {
    const char* key;
    int16_t fallback;
};

// Indexed by the SETTING_ constants, so the order must match theirs.
const Setting kSettings[SETTING_COUNT] = {
    {"enable", 1}, {"ontop", 1}, {"corner", 0}, {"cnumber", 0},
    {"tvx", 10},   {"tvy", 10},  {"tvxl", 500}, {"tvyl", 400},
};

}  // namespace

void loadPanelSettings() {
    for (int i = 0; i < SETTING_COUNT; i++)
        panelSettings[i] = (int16_t)GetProfileInt(kSection, kSettings[i].key, kSettings[i].fallback);
    panelPlaceSaved = true;
    for (int i = SETTING_X; i <= SETTING_HEIGHT; i++) {
        char value[8];
        // The default is empty, so length 0 means a missing or empty key; a longer value may be
        // cut without harm.
        if (GetProfileString(kSection, kSettings[i].key, "", value, sizeof value) == 0)
            panelPlaceSaved = false;
    }
}

void savePanelSettings() {
    for (int i = 0; i < SETTING_COUNT; i++)
        writeProfileNumber(kSection, kSettings[i].key, panelSettings[i]);
}

int writeProfileNumber(const char* section, const char* key, int value) {
    char text[100];
    snprintf(text, sizeof text, "%d", value);
    WriteProfileString(section, key, text);
    return 1;
}

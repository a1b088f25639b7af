// The tool panel's eight settings, kept in WIN.INI under [tvlook].
#pragma once

#include "windows.h"

enum {
    SETTING_ENABLE, SETTING_ONTOP, SETTING_CORNER, SETTING_CNUMBER,
    SETTING_X, SETTING_Y, SETTING_WIDTH, SETTING_HEIGHT, SETTING_COUNT
};

extern int16_t panelSettings[SETTING_COUNT];   // 0 until loaded
extern bool panelPlaceSaved;   // the profile holds all four of the panel's place and size

void loadPanelSettings();   // a key missing from the profile gives its default
void savePanelSettings();
// Writes value as decimal text; returns 1.
int writeProfileNumber(const char* section, const char* key, int value);

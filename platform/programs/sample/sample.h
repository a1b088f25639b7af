// The sample's resource names and command ids, shared by its window and its resources.
#pragma once

#define SAMPLE_CLASS "W16Sample"
#define SAMPLE_MENU "SampleMenu"
#define SETTINGS_DIALOG "Settings"

// Menu and button commands.
#define CMD_SETTINGS 100
#define CMD_EXIT 101
#define CMD_ABOUT 102

// The Settings dialog's controls.
#define CONTROL_NAME 200
#define CONTROL_BOLD 201
#define CONTROL_SMALL 202
#define CONTROL_LARGE 203

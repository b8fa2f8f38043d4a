#pragma once
// Registers the terminal settings scenes: the tab bar and its pages, the period and reminder
// editors (storyboard "LocationSetting") and the phone screens (storyboard "Main"), and the
// read-backs of what they write (TerminalSettingsReadBacks).
void registerTerminalSettingsScenes();

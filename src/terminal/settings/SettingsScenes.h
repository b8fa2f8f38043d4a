#pragma once
// Registers the terminal settings scenes: the tab bar and its pages, the period and reminder
// editors (storyboard "LocationSetting"), and the phone screens (storyboard "Main").
void registerTerminalSettingsScenes();

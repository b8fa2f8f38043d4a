#pragma once
// Registers the settings, profile and password screens in the storyboard registry, and how
// the things they set are read back (SettingsRequests::addReadBacks).
void registerSettingsScenes();

#pragma once
// Registers the settings, profile and password screens in the storyboard registry.
void registerSettingsScenes();

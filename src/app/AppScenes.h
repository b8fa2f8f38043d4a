#pragma once
// Fills the storyboard registry with every screen of the app folder; called once at start-up
// before the first screen is made.
void registerAppScenes();

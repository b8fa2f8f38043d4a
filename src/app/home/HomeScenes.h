#pragma once
// Registers the home screen and the two school-family grids in the storyboard registry.
void registerHomeScenes();

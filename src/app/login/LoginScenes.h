#pragma once
// Registers the screens of this area in the storyboard registry.
void registerLoginScenes();

#pragma once
// Registers the compose screen and its choosers under the storyboard names other screens open
// them by.

void registerComposeScenes();

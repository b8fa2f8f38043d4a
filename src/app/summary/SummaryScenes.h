#pragma once
// Registers the teacher summary home in the storyboard registry.
void registerSummaryScenes();

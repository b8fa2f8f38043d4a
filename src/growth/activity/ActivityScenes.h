#pragma once
// Registers the class-activity scenes of storyboard "ActivityCenterSB".
void registerActivityScenes();

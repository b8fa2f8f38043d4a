#pragma once
// Registers the storyboard scenes of the map screens, footprints, geofences and video monitoring,
// so that other features open them by name.

void registerLocationScenes();

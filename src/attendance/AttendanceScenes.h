#pragma once
// Registers the storyboard scenes of daily and dormitory attendance and leave notes, so that other
// features open them by name.

void registerAttendanceScenes();

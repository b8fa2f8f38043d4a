#pragma once
// Registers the scenes of the attendance query forms, choosers, student lists and searches.

void registerAttendanceQueryScenes();

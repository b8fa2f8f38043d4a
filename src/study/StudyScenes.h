#pragma once
// Registers the storyboard scenes of homework, exams and the timetable, so that other features open
// them by name.

void registerStudyScenes();

#pragma once
// Registers the storyboard scenes of homework, exams and the timetable, so that other features open
// them by name. The exam chart screens make their web views through webViews.
#include "study/ExamWebPages.h"

void registerStudyScenes(ExamWebPages::WebViewSource webViews);

#include "study/StudyScenes.h"

void registerStudyScenes() {}

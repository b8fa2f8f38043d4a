/*
 * Defines the study log category, with debug messages off by default.
 */
#include "study/StudyLog.h"

Q_LOGGING_CATEGORY(lcStudy, "lumapost.study", QtInfoMsg)

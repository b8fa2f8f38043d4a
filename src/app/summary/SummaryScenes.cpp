/*
 * Registers a factory for the teacher summary screen; SummaryHomeOpener looks it up by these same
 * two names.
 */
#include "app/summary/SummaryScenes.h"

#include "app/summary/TeacherSummaryScreen.h"
#include "platform/Storyboard.h"

void registerSummaryScenes()
{
    Storyboard::registerScene(QStringLiteral("Main"),
                              QStringLiteral("TeacherFamilySchoolCommunicateViewController"),
                              [] { return new TeacherSummaryScreen; });
}

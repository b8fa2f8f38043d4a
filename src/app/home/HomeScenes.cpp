#include "app/home/HomeScenes.h"

#include "app/home/HomeScreen.h"
#include "app/home/ParentSchoolFamilyScreen.h"
#include "app/home/TeacherSchoolFamilyScreen.h"
#include "platform/Storyboard.h"

void registerHomeScenes()
{
    const QString main = QStringLiteral("Main");
    Storyboard::registerScene(main, QStringLiteral("MainVC"), [] { return new HomeScreen; });
    Storyboard::registerScene(main, QStringLiteral("parentMainVC"),
                              [] { return new ParentSchoolFamilyScreen; });
    Storyboard::registerScene(main, QStringLiteral("teacherMainVC"),
                              [] { return new TeacherSchoolFamilyScreen; });
}

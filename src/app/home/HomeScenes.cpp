#include "app/home/HomeScenes.h"

#include "app/home/MainViewController.h"
#include "app/home/ParentMainViewController.h"
#include "app/home/TeacherMainViewController.h"
#include "platform/Storyboard.h"

void registerHomeScenes()
{
    const QString main = QStringLiteral("Main");
    Storyboard::registerScene(main, QStringLiteral("MainVC"),
                              [] { return new ParentMainViewController; });
    Storyboard::registerScene(main, QStringLiteral("parentMainVC"),
                              [] { return new MainViewController; });
    Storyboard::registerScene(main, QStringLiteral("teacherMainVC"),
                              [] { return new TeacherMainViewController; });
}

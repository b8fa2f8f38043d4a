#include "app/settings/SettingsScenes.h"

#include "app/settings/ManageStudentMaterialVC.h"
#include "app/settings/PersonMaterialVC.h"
#include "app/settings/SettingViewController.h"
#include "platform/Storyboard.h"

void registerSettingsScenes()
{
    const QString setting = QStringLiteral("Setting");
    Storyboard::registerScene(setting, QStringLiteral("SettingViewController"),
                              [] { return new SettingViewController; });
    Storyboard::registerScene(setting, QStringLiteral("PersonMaterialVC"),
                              [] { return new PersonMaterialVC; });
    Storyboard::registerScene(setting, QStringLiteral("ManageStudentMaterialVC"),
                              [] { return new ManageStudentMaterialVC; });
}

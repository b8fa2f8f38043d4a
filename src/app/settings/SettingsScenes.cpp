/*
 * Ties the settings screens to their storyboard names through factories, so registering creates no
 * widget and each call of a factory makes a new screen.
 */
#include "app/settings/SettingsScenes.h"

#include "app/settings/ProfileScreen.h"
#include "app/settings/SetPasswordScreen.h"
#include "app/settings/SettingsRequests.h"
#include "app/settings/SettingsScreen.h"
#include "platform/Storyboard.h"

void registerSettingsScenes()
{
    // Done before the scenes are registered, so the read-backs are in place before these factories
    // can open a screen.
    SettingsRequests::addReadBacks();
    const QString setting = QStringLiteral("Setting");
    Storyboard::registerScene(setting, QStringLiteral("SettingViewController"),
                              [] { return new SettingsScreen; });
    Storyboard::registerScene(setting, QStringLiteral("PersonMaterialVC"),
                              [] { return new ProfileScreen; });
    Storyboard::registerScene(setting, QStringLiteral("ManageStudentMaterialVC"),
                              [] { return new SetPasswordScreen; });
}

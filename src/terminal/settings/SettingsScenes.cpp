#include "terminal/settings/SettingsScenes.h"

#include "platform/Storyboard.h"
#include "terminal/settings/AddNewSilentViewController.h"
#include "terminal/settings/AlarmSettingViewController.h"
#include "terminal/settings/CGCNetAddAlertViewController.h"
#include "terminal/settings/CGCNetBellViewController.h"
#include "terminal/settings/CGCNetWatchAlertListViewController.h"
#include "terminal/settings/CGDropListViewController.h"
#include "terminal/settings/CGFamilyCommunicateSettingVC.h"
#include "terminal/settings/CGMainFamilyCommunicateVC.h"
#include "terminal/settings/CGPartnerListViewController.h"
#include "terminal/settings/CGTerminalBasiceSettingViewController.h"
#include "terminal/settings/PhoneNumberSettingViewController.h"
#include "terminal/settings/SilentSettingViewController.h"
#include "terminal/settings/TabBarControllerController.h"

namespace
{
template <class T> void scene(const QString& storyboard, const QString& identifier)
{
    Storyboard::registerScene(storyboard, identifier, [] { return new T; });
}
} // namespace

void registerTerminalSettingsScenes()
{
    const QString location = QStringLiteral("LocationSetting");
    scene<TabBarControllerController>(location, QStringLiteral("TabBarControllerController"));
    scene<SilentSettingViewController>(location, QStringLiteral("SilentSettingViewController"));
    scene<AlarmSettingViewController>(location, QStringLiteral("AlarmSettingViewController"));
    scene<CGDropListViewController>(location, QStringLiteral("CGDropListViewController"));
    scene<AddNewSilentViewController>(location, QStringLiteral("AddNewSilentViewController"));
    scene<CGCNetWatchAlertListViewController>(location,
                                              QStringLiteral("CGCNetWatchAlertListViewController"));
    scene<CGCNetAddAlertViewController>(location, QStringLiteral("CGCNetAddAlertViewController"));
    scene<CGCNetBellViewController>(location, QStringLiteral("CGCNetBellViewController"));
    scene<CGTerminalBasiceSettingViewController>(
        location, QStringLiteral("CGTerminalBasiceSettingViewController"));
    const QString main = QStringLiteral("Main");
    scene<CGMainFamilyCommunicateVC>(main, QStringLiteral("CGMainFamilyCommunicateVC"));
    scene<CGFamilyCommunicateSettingVC>(main, QStringLiteral("CGFamilyCommunicateSettingVC"));
    scene<CGPartnerListViewController>(main, QStringLiteral("CGPartnerListViewController"));
    scene<PhoneNumberSettingViewController>(main,
                                            QStringLiteral("PhoneNumberSettingViewController"));
}

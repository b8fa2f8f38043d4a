/*
 * Binds pairs of storyboard name and scene identifier to factories, so that a screen can be opened
 * by two strings without its caller knowing the class. One function does the whole set-up and
 * keeps no state of its own: it hands each factory to Storyboard, then adds the read-backs. It has
 * to run before a segue or a lookup names one of these scenes.
 */
#include "terminal/settings/SettingsScenes.h"

#include "platform/Storyboard.h"
#include "terminal/net/TerminalSettingsReadBacks.h"
#include "terminal/settings/AlarmListScreen.h"
#include "terminal/settings/DropAlertListScreen.h"
#include "terminal/settings/PeriodEditorScreen.h"
#include "terminal/settings/PhoneListEditorScreen.h"
#include "terminal/settings/PhoneListsScreen.h"
#include "terminal/settings/SilentPeriodsScreen.h"
#include "terminal/settings/StudentCardPhoneListsScreen.h"
#include "terminal/settings/TerminalBasicSettingsScreen.h"
#include "terminal/settings/TerminalSettingsTabsScreen.h"
#include "terminal/settings/WatchPartnerListScreen.h"
#include "terminal/settings/WatchReminderEditorScreen.h"
#include "terminal/settings/WatchReminderListScreen.h"
#include "terminal/settings/WatchRingModeScreen.h"

namespace
{
// T is given at the call, as it can't be deduced from the two strings. It needs a constructor that
// can be called without arguments, since the factory passes none, not even a parent.
template <class T> void scene(const QString& storyboard, const QString& identifier)
{
    // The factory captures nothing and builds a new screen at each call, so two openings of a
    // scene share no state.
    Storyboard::registerScene(storyboard, identifier, [] { return new T; });
}
} // namespace

void registerTerminalSettingsScenes()
{
    const QString location = QStringLiteral("LocationSetting");
    scene<TerminalSettingsTabsScreen>(location, QStringLiteral("TabBarControllerController"));
    scene<SilentPeriodsScreen>(location, QStringLiteral("SilentSettingViewController"));
    scene<AlarmListScreen>(location, QStringLiteral("AlarmSettingViewController"));
    scene<DropAlertListScreen>(location, QStringLiteral("CGDropListViewController"));
    // The strings must match a segue's target letter for letter: "goNewSilent" in
    // SilentPeriodsScreen names "LocationSetting" and "AddNewSilentViewController", and so arrives
    // at this class.
    scene<PeriodEditorScreen>(location, QStringLiteral("AddNewSilentViewController"));
    scene<WatchReminderListScreen>(location, QStringLiteral("CGCNetWatchAlertListViewController"));
    scene<WatchReminderEditorScreen>(location, QStringLiteral("CGCNetAddAlertViewController"));
    scene<WatchRingModeScreen>(location, QStringLiteral("CGCNetBellViewController"));
    scene<TerminalBasicSettingsScreen>(location,
                                       QStringLiteral("CGTerminalBasiceSettingViewController"));
    const QString main = QStringLiteral("Main");
    scene<PhoneListsScreen>(main, QStringLiteral("CGMainFamilyCommunicateVC"));
    scene<PhoneListEditorScreen>(main, QStringLiteral("CGFamilyCommunicateSettingVC"));
    scene<WatchPartnerListScreen>(main, QStringLiteral("CGPartnerListViewController"));
    scene<StudentCardPhoneListsScreen>(main, QStringLiteral("PhoneNumberSettingViewController"));
    // What the pages set is read back after a restart, so that their saves go at once.
    TerminalSettingsReadBacks::add();
}

/*
 * Registers the screens of each feature, one function per feature, so that storyboards can later
 * create them by name. It only fills the registry and shows nothing, and must run before the first
 * lookup, which is the login screen in AppDelegate::showMainWindow.
 */
#include "app/AppScenes.h"

#include "app/about/AboutScenes.h"
#include "app/home/HomeScenes.h"
#include "app/identity/IdentityScenes.h"
#include "app/login/LoginScenes.h"
#include "app/me/MeScenes.h"
#include "app/settings/SettingsScenes.h"
#include "app/summary/SummaryScenes.h"
#include "app/web/WebPageScreen.h"
#include "app/web/WebViewLoader.h"
#include "attendance/AttendanceScenes.h"
#include "growth/GrowthScenes.h"
#include "location/LocationScenes.h"
#include "messages/MessagesScenes.h"
#include "platform/Storyboard.h"
#include "study/StudyScenes.h"
#include "terminal/TerminalScenes.h"

void registerAppScenes()
{
    registerLoginScenes();
    registerIdentityScenes();
    registerHomeScenes();
    registerSummaryScenes();
    registerSettingsScenes();
    registerMeScenes();
    registerAboutScenes();
    registerAttendanceScenes();
    registerMessagesScenes();
    // Study and location get the web view factory passed in, so they need not depend on the app
    // folder. The lambda delays fetching it until the feature calls for it.
    registerStudyScenes([] { return WebViewLoader::factory(); });
    registerGrowthScenes();
    registerTerminalScenes();
    registerLocationScenes([] { return WebViewLoader::factory(); });
    // Features below the app open the web pages by name, with their page type as a property.
    Storyboard::registerScene(QStringLiteral("Main"), QStringLiteral("CGWebViewController"),
                              [] { return new WebPageScreen; });
}

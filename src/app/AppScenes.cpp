#include "app/AppScenes.h"

#include "app/about/AboutScenes.h"
#include "app/home/HomeScenes.h"
#include "app/identity/IdentityScenes.h"
#include "app/login/LoginScenes.h"
#include "app/me/MeScenes.h"
#include "app/settings/SettingsScenes.h"
#include "app/summary/SummaryScenes.h"

void registerAppScenes()
{
    registerLoginScenes();
    registerIdentityScenes();
    registerHomeScenes();
    registerSummaryScenes();
    registerSettingsScenes();
    registerMeScenes();
    registerAboutScenes();
}

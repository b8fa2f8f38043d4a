#include "app/AppScenes.h"

#include "app/home/HomeScenes.h"
#include "app/identity/IdentityScenes.h"
#include "app/login/LoginScenes.h"

void registerAppScenes()
{
    registerLoginScenes();
    registerIdentityScenes();
    registerHomeScenes();
}

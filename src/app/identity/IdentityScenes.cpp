#include "app/identity/IdentityScenes.h"

#include "app/identity/UserIdentityChooseViewController.h"
#include "platform/Storyboard.h"

void registerIdentityScenes()
{
    Storyboard::registerScene(QStringLiteral("Main"),
                              QStringLiteral("UserIdentityChooseViewController"),
                              [] { return new UserIdentityChooseViewController; });
}

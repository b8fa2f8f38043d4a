/*
 * Registers a factory for the identity chooser's scene in the Main storyboard; each call makes a
 * new, parentless screen.
 */
#include "app/identity/IdentityScenes.h"

#include "app/identity/IdentityChooserScreen.h"
#include "platform/Storyboard.h"

void registerIdentityScenes()
{
    Storyboard::registerScene(QStringLiteral("Main"),
                              QStringLiteral("UserIdentityChooseViewController"),
                              [] { return new IdentityChooserScreen; });
}

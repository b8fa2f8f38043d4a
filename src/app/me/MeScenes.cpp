/*
 * Ties the scene's storyboard name to a factory that makes a new MeScreen.
 */
#include "app/me/MeScenes.h"

#include "app/me/MeScreen.h"
#include "platform/Storyboard.h"

void registerMeScenes()
{
    Storyboard::registerScene(QStringLiteral("Main"), QStringLiteral("CGMainMeViewController"),
                              [] { return new MeScreen; });
}

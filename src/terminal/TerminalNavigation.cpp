/*
 * Opens storyboard screens on the caller's navigation stack and reports the demo state of the
 * session. A null result from pushScene means nothing was pushed.
 */
#include "terminal/TerminalNavigation.h"

#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/ViewController.h"
#include "session/BaseUser.h"
#include "uicore/AlertPresenter.h"

ViewController* TerminalNavigation::pushScene(ViewController* from, const QString& storyboard,
                                              const QString& identifier,
                                              const QVariantMap& properties)
{
    NavigationController* nav = from ? from->navigationController() : nullptr;
    if (!nav) {
        return nullptr;
    }
    ViewController* screen = Storyboard::instantiate(storyboard, identifier);
    // Only a screen that cannot be created is announced to the user; a missing navigation
    // controller returns silently.
    if (!screen) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("该功能即将开放"));
        return nullptr;
    }
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        // Properties are set before the push, so the screen enters the stack with them. A key that
        // matches no declared property merely becomes a dynamic one, so spelling matters.
        screen->setProperty(it.key().toUtf8().constData(), it.value());
    }
    nav->pushViewController(screen, true);
    return screen;
}

bool TerminalNavigation::isDemo()
{
    return BaseUser::shareInstance().isFreeExperience();
}

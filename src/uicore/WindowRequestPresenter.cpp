/*
 * Carries the request layer's waits and messages to the screen and keeps no state of its own.
 * Waits go to the static functions of ProgressOverlay, which find the overlay by wait id, so a
 * stop must be given the id its start had. Messages go to the one shared AlertPresenter, with
 * button handlers adapted on the way.
 */
#include "uicore/WindowRequestPresenter.h"

#include "platform/PhoneDialer.h"
#include "uicore/AlertPresenter.h"
#include "uicore/ProgressOverlay.h"

namespace
{

// Fits a handler that takes only a button index to the alert's signature: the view is dropped and
// the index passes through unchanged.
AlertPresenter::Handler itemHandler(RequestPresenter::ButtonHandler handler)
{
    // An empty handler must stay empty: wrapped in the lambda below it would count as set, and
    // pressing a button would call nothing callable.
    if (!handler) {
        return {};
    }
    return [handler = std::move(handler)](AlertView*, int buttonIndex) { handler(buttonIndex); };
}

} // namespace

void WindowRequestPresenter::install()
{
    RequestPresenter::install(std::make_shared<WindowRequestPresenter>());
    // The notice captures nothing and looks up the shared presenter each time it runs, so it does
    // not depend on the presenter installed above.
    PhoneDialer::setNotice([](const QString& title, const QString& message) {
        AlertPresenter::shareInstance().showTitle(title, message, QStringLiteral("确定"), QString(),
                                                  AlertPresenter::Handler());
    });
}

void WindowRequestPresenter::startIndicator(WaitId wait, const QString& title, QObject* owner)
{
    ProgressOverlay::start(wait, title, owner);
}

void WindowRequestPresenter::stopIndicator(WaitId wait)
{
    ProgressOverlay::stop(wait);
}

void WindowRequestPresenter::stopIndicatorWithItsOverlay(WaitId wait)
{
    ProgressOverlay::stopWithItsOverlay(wait);
}

void WindowRequestPresenter::stopAllIndicators()
{
    ProgressOverlay::stopAll();
}

void WindowRequestPresenter::showMessage(const QString& message, const QString& button)
{
    AlertPresenter::shareInstance().showMessage(message, button);
}

void WindowRequestPresenter::showPassingNotice(const QString& message)
{
    AlertPresenter::shareInstance().showPassingNotice(message);
}

void WindowRequestPresenter::withdrawMessage(const QString& message)
{
    AlertPresenter::shareInstance().closeMessage(message);
}

void WindowRequestPresenter::showMessageAutoDismiss(const QString& message, ButtonHandler handler)
{
    AlertPresenter::shareInstance().showMessageAutoDismiss(message,
                                                           itemHandler(std::move(handler)));
}

void WindowRequestPresenter::showTitle(const QString& title, const QString& message,
                                       const QString& cancelButton, const QString& otherButton,
                                       bool messageAlignmentLeft, ButtonHandler handler)
{
    AlertPresenter::shareInstance().showTitle(title, message, cancelButton, otherButton,
                                              messageAlignmentLeft,
                                              itemHandler(std::move(handler)));
}

#include "uicore/WindowRequestPresenter.h"

#include "uicore/ProgressOverlay.h"
#include "uicore/XZAlertView.h"

namespace
{

XZAlertView::Handler itemHandler(RequestPresenter::ButtonHandler handler)
{
    if (!handler) {
        return {};
    }
    return
        [handler = std::move(handler)](XZAlertViewItem*, int buttonIndex) { handler(buttonIndex); };
}

} // namespace

void WindowRequestPresenter::install()
{
    RequestPresenter::install(std::make_shared<WindowRequestPresenter>());
}

void WindowRequestPresenter::startIndicator(const QString& title)
{
    ProgressOverlay::start(title);
}

void WindowRequestPresenter::stopIndicator()
{
    ProgressOverlay::stop();
}

void WindowRequestPresenter::stopAllIndicators()
{
    ProgressOverlay::stopAll();
}

void WindowRequestPresenter::showMessage(const QString& message, const QString& button)
{
    XZAlertView::shareInstance().showMessage(message, button);
}

void WindowRequestPresenter::showMessageAutoDismiss(const QString& message, ButtonHandler handler)
{
    XZAlertView::shareInstance().showMessageAutoDismiss(message, itemHandler(std::move(handler)));
}

void WindowRequestPresenter::showTitle(const QString& title, const QString& message,
                                       const QString& cancelButton, const QString& otherButton,
                                       bool messageAlignmentLeft, ButtonHandler handler)
{
    XZAlertView::shareInstance().showTitle(title, message, cancelButton, otherButton,
                                           messageAlignmentLeft, itemHandler(std::move(handler)));
}

#include "platform/FocusHandOver.h"

#include <QWidget>

void FocusHandOver::swapScreens(QWidget* keeper, QWidget* from, QWidget* to,
                                const std::function<void()>& swap)
{
    QWidget* focus = keeper->window()->focusWidget();
    const bool leaving = from && focus && (focus == from || from->isAncestorOf(focus));
    if (leaving) {
        keeper->setFocus(Qt::OtherFocusReason);
    }
    swap();
    if (!leaving || keeper->window()->focusWidget() != keeper) {
        return; // the focus was elsewhere, or the screen shown took it itself
    }
    // The widget that had the focus when to was covered (a hidden widget keeps that
    // memory), given it back as a program does, which selects nothing.
    QWidget* back = to ? to->focusWidget() : nullptr;
    if (back && back->isVisible() && back->isEnabled()) {
        back->setFocus(Qt::OtherFocusReason);
    } else {
        keeper->clearFocus();
    }
}

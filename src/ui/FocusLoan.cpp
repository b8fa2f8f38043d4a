#include "ui/FocusLoan.h"

#include "uicore/AlertPresenter.h"

#include <QApplication>
#include <QFocusEvent>

bool FocusLoan::isLoan(const QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        return true;
    }
    // The focus has already moved when the input hears it go.
    for (const QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
        if (qobject_cast<const AlertView*>(w) != nullptr) {
            return true;
        }
    }
    return false;
}

#include "attendance/StudentRowActions.h"

#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "ui/MapLocationEntry.h"
#include "ui/PhoneNumberCall.h"
#include "uicore/AlertPresenter.h"

#include <QPointer>

void StudentRowActions::call(QWidget* screen, const QString& tel)
{
    if (!PhoneNumberCall::call(screen, tel)) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("暂无该联系人的手机号!"));
    }
}

void StudentRowActions::locate(ViewController* screen, qint64 imei)
{
    // A list slid up over another screen has no stack of its own: the screen under it has.
    for (QWidget* w = screen; w; w = w->parentWidget()) {
        auto* vc = qobject_cast<ViewController*>(w);
        if (vc && vc->navigationController()) {
            MapLocationEntry::openForTerminal(vc, imei);
            return;
        }
    }
}

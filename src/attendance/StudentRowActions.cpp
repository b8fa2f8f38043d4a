#include "attendance/StudentRowActions.h"

#include "platform/ActionSheet.h"
#include "platform/NavigationController.h"
#include "platform/PhoneDialer.h"
#include "platform/ViewController.h"
#include "ui/MapLocationEntry.h"
#include "uicore/AlertPresenter.h"

#include <QPointer>

QStringList StudentRowActions::telPieces(const QString& tel)
{
    if (tel.isEmpty()) {
        return {};
    }
    return tel.split(QLatin1Char(','));
}

void StudentRowActions::call(QWidget* screen, const QString& tel, QStringList* telArray)
{
    const QStringList pieces = telPieces(tel);
    if (telArray) {
        *telArray = pieces;
    }
    if (pieces.isEmpty()) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("暂无该联系人的手机号!"));
        return;
    }
    if (pieces.size() == 1) {
        PhoneDialer::dial(pieces.first(), screen);
        return;
    }
    auto* sheet = new ActionSheet(
        QStringLiteral("请选择需要拨打的电话"), QString(), QString(), pieces,
        [pieces, owner = QPointer<QWidget>(screen)](ActionSheet* s, int index) {
            if (index != s->cancelButtonIndex() && index >= 0 && index < pieces.size()) {
                PhoneDialer::dial(pieces.at(index), owner);
            }
        });
    sheet->setObjectName(QStringLiteral("telSheet"));
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle(QStringLiteral("取消")));
    sheet->showInView(screen);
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

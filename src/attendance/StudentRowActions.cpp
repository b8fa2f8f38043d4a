#include "attendance/StudentRowActions.h"

#include "platform/ActionSheet.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/ViewController.h"
#include "uicore/XZAlertView.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

QStringList StudentRowActions::telPieces(const QString& tel)
{
    if (tel.isEmpty()) {
        return {};
    }
    return tel.split(QLatin1Char(','));
}

bool StudentRowActions::isDiallable(const QString& number)
{
    static const QRegularExpression pattern(QStringLiteral("^\\+?[0-9]+([- ][0-9]+)*$"));
    const QString trimmed = number.trimmed();
    int digits = 0;
    for (QChar c : trimmed) {
        digits += c.isDigit() ? 1 : 0;
    }
    return digits >= 3 && digits <= 20 && pattern.match(trimmed).hasMatch();
}

bool StudentRowActions::dial(const QString& number)
{
    if (!isDiallable(number)) {
        return false;
    }
    QString plain = number.trimmed();
    plain.remove(QLatin1Char(' '));
    return QDesktopServices::openUrl(QUrl(QStringLiteral("tel:") + plain));
}

void StudentRowActions::call(QWidget* screen, const QString& tel, QStringList* telArray)
{
    const QStringList pieces = telPieces(tel);
    if (telArray) {
        *telArray = pieces;
    }
    if (pieces.isEmpty()) {
        XZAlertView::shareInstance().showMessage(QStringLiteral("暂无该联系人的手机号!"));
        return;
    }
    if (pieces.size() == 1) {
        dial(pieces.first());
        return;
    }
    auto* sheet = new ActionSheet(QStringLiteral("请选择需要拨打的电话"), QString(), QString(),
                                  pieces, [pieces](ActionSheet* s, int index) {
                                      if (index != s->cancelButtonIndex() && index >= 0 &&
                                          index < pieces.size()) {
                                          dial(pieces.at(index));
                                      }
                                  });
    sheet->setObjectName(QStringLiteral("telSheet"));
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle(QStringLiteral("取消")));
    sheet->showInView(screen);
}

void StudentRowActions::locate(ViewController* screen, qint64 imei)
{
    // A list slid up over another screen has no stack of its own: the screen under it has.
    NavigationController* nav = nullptr;
    for (QWidget* w = screen; w && !nav; w = w->parentWidget()) {
        if (auto* vc = qobject_cast<ViewController*>(w)) {
            nav = vc->navigationController();
        }
    }
    if (!nav) {
        return;
    }
    ViewController* map =
        Storyboard::instantiate(QStringLiteral("Map"), QStringLiteral("MapLocationViewController"));
    if (!map) {
        return;
    }
    // A new, empty child whose terminal carries the IMEI: the teacher's map marks that child.
    const QVariantMap terminal{{QStringLiteral("IMEIText"), QString::number(imei)}};
    map->setProperty("curChildModel",
                     QVariantMap{{QStringLiteral("terminalModel"), terminal}});
    nav->pushViewController(map, true);
}

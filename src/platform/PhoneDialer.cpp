#include "platform/PhoneDialer.h"

#include "platform/PlatformLog.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QRegularExpression>

namespace
{

std::function<void(const QString&)>& recorder()
{
    static std::function<void(const QString&)> instance;
    return instance;
}

} // namespace

bool PhoneDialer::isDialable(const QString& number)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9+\\- ]*[0-9][0-9+\\- ]*$"));
    return pattern.match(number).hasMatch();
}

bool PhoneDialer::dial(const QString& number, QWidget* parent)
{
    const QString trimmed = number.trimmed();
    if (!isDialable(trimmed)) {
        // A number from a reply goes nowhere near a URL unless it is only a number.
        LPLOG(lcPlatform) << "不是可拨打的号码:" << number;
        return false;
    }
    if (recorder()) {
        recorder()(trimmed);
        return true;
    }
    QApplication::clipboard()->setText(trimmed);
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("拨打电话"),
                                QStringLiteral("%1\n号码已复制，请用手机拨打").arg(trimmed),
                                QMessageBox::NoButton, parent);
    // The program speaks Chinese; the box's standard button would say "OK".
    box->addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box->setObjectName(QStringLiteral("phoneDialerBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return true;
}

void PhoneDialer::setRecorderForTesting(std::function<void(const QString&)> recorder_)
{
    recorder() = std::move(recorder_);
}

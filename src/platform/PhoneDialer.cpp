/*
 * Checks a number, then either hands it to the recorder or copies it and gives out a message. The
 * two callbacks live in function-local statics, built on first use and empty until set; their
 * accessors return references, so the setters assign through them.
 */
#include "platform/PhoneDialer.h"

#include "platform/PlatformLog.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>

namespace
{

std::function<void(const QString&)>& recorder()
{
    static std::function<void(const QString&)> instance;
    return instance;
}

PhoneDialer::Notice& notice()
{
    static PhoneDialer::Notice instance;
    return instance;
}

} // namespace

bool PhoneDialer::isDialable(const QString& number)
{
    // At least one digit is required: "+86 10-1234" passes, while "+-" and an empty text fail.
    static const QRegularExpression pattern(QStringLiteral("^[0-9+\\- ]*[0-9][0-9+\\- ]*$"));
    return pattern.match(number).hasMatch();
}

bool PhoneDialer::dial(const QString& number, QWidget* /*parent*/)
{
    // Trimmed first, so a tab or line break around the number does not get it refused.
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
    const QString message = QStringLiteral("%1\n号码已复制，请用手机拨打").arg(trimmed);
    if (notice()) {
        notice()(QStringLiteral("拨打电话"), message);
    } else {
        LPLOG(lcPlatform) << message;
    }
    return true;
}

void PhoneDialer::setNotice(Notice notice_)
{
    notice() = std::move(notice_);
}

void PhoneDialer::setRecorderForTesting(std::function<void(const QString&)> recorder_)
{
    recorder() = std::move(recorder_);
}

/*
 * Flattens a raw notification into a map of named values and reads whole numbers out of loosely
 * typed ones. A comma-separated "mes" entry is unpacked by position into the keys of kMesKeys, and
 * its pieces stay strings. A number among them can then be read through integerValue, which hands
 * strings to parseLeadingInteger.
 */
#include "app/push/PushRouter.h"

#include <QStringList>
#include <algorithm>
#include <iterator>
#include <limits>

// Reading a notification's payload needs nothing of the screens: it is kept apart from the
// routing, so that the fuzz target of the payload builds without the rest of the program.

namespace
{

// Keep these above kMesKeys, which copies them during static initialisation; that runs in order of
// definition within a file.
const QString kMsgType = QStringLiteral("msgType");
const QString kSchoolId = QStringLiteral("school_id");
const QString kUidChildGet = QStringLiteral("uid_child_get");
const QString kGetType = QStringLiteral("get_type");
const QString kOriginalId = QStringLiteral("original_id");

// The fields of "mes", in their order there.
const QString kMesKeys[] = {kMsgType,     QStringLiteral("msgId"),
                            kSchoolId,    QStringLiteral("uid_get"),
                            kUidChildGet, kGetType,
                            kOriginalId};

// Stops at the first character that is no digit, so "12abc" gives 12 and text without a leading
// number gives 0.
qint64 parseLeadingInteger(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (; i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        const int digit = text.at(i).unicode() - '0';
        // Tested before multiplying, since signed overflow is undefined. After 922337203685477580
        // a digit 7 still fits, while 8 lowers the limit to 922337203685477579 and the result is
        // clamped.
        if (value > (kMax - digit) / 10) {
            return negative ? std::numeric_limits<qint64>::min() : kMax;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

} // namespace

QVariantMap PushRouter::payloadFromNotification(const QVariantMap& notification)
{
    QVariantMap payload = notification;
    payload.remove(QStringLiteral("xg"));
    payload.remove(QStringLiteral("aps"));
    const QString mesKey = QStringLiteral("mes");
    if (payload.contains(mesKey)) {
        const QStringList fields = payload.value(mesKey).toString().split(QLatin1Char(','));
        // Extra fields are dropped and missing ones leave their keys untouched: "3,17" sets only
        // msgType and msgId.
        const qsizetype count = std::min<qsizetype>(fields.size(), std::size(kMesKeys));
        for (qsizetype i = 0; i < count; ++i) {
            payload.insert(kMesKeys[i], fields.at(i));
        }
        payload.remove(mesKey);
    }
    return payload;
}

qint64 PushRouter::integerValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        return 0;
    }
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        return parseLeadingInteger(value.toString());
    }
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        // Written as a negation so that NaN, which fails both comparisons, also gives 0; the cast
        // below is undefined for values out of range.
        if (!(d > -9.2e18 && d < 9.2e18)) {
            return 0;
        }
        return static_cast<qint64>(d);
    }
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? number : 0;
}

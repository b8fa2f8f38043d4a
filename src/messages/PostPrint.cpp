/*
 * Brings the parts of a post into one fixed form, so that equal posts give equal texts.
 */
#include "messages/PostPrint.h"

#include "session/ClassIdText.h"
#include "write/RecordSearch.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>

QString PostPrint::ids(const QString& text)
{
    QStringList ids = ClassIdText::ids(text);
    // Sorted as text, "10" before "9"; a comparison only needs the order to be fixed.
    std::sort(ids.begin(), ids.end());
    return ids.join(QLatin1Char(','));
}

QString PostPrint::minute(const QString& time)
{
    return RecordSearch::minuteOf(time);
}

QString PostPrint::pictures(const QString& addresses)
{
    QStringList names;
    for (const QString& address : addresses.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = address.trimmed();
        if (!trimmed.isEmpty()) {
            // Keeps what follows the last slash: "a/b/1.jpg, 2.jpg" gives "1.jpg,2.jpg".
            names << trimmed.section(QLatin1Char('/'), -1);
        }
    }
    return names.join(QLatin1Char(','));
}

QString PostPrint::of(const QVariantMap& fields)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(fields)).toJson(QJsonDocument::Compact));
}

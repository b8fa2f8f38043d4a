/*
 * Reads a notice from a reply's key-value map and writes it back as a map or as compact JSON text.
 * LatestMessageModel builds on the same reading code, so a change to the keys here also changes
 * internal messages.
 */
#include "app/summary/LatestNoticeModel.h"

#include "session/ReplyValue.h"

#include <QJsonDocument>
#include <QJsonObject>

LatestNoticeModel LatestNoticeModel::fromDictionary(const QVariantMap& d)
{
    auto text = [&d](const char* key) { return ReplyValue::textFrom(d.value(QLatin1String(key))); };
    auto number = [&d](const char* key) {
        return ReplyValue::numberFrom(d.value(QLatin1String(key)));
    };
    // The values fill the struct by position, so their order must follow the order in which the
    // fields are declared.
    return {text("title"),       text("context"),    text("pic_mes"),    number("uid_get"),
            number("school_id"), number("id_child"), number("uid_send"), number("record_count")};
}

QVariantMap LatestNoticeModel::dictionary() const
{
    QVariantMap d;
    auto put = [&d](const char* key, const QVariant& value) {
        if (!ReplyValue::isNone(value)) {
            d.insert(QLatin1String(key), value);
        }
    };
    put("title", title);
    put("context", context);
    put("pic_mes", pic_mes);
    put("uid_get", uid_get);
    put("school_id", school_id);
    put("id_child", id_child);
    put("uid_send", uid_send);
    put("record_count", record_count);
    return d;
}

QString LatestNoticeModel::description() const
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(dictionary())).toJson(QJsonDocument::Compact));
}

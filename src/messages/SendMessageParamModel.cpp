/*
 * Turns the set fields of a send into a map; a number without a value and a null text are both
 * left out.
 */
#include "messages/SendMessageParamModel.h"

#include <QStringList>

QVariantMap SendMessageParamModel::toDictionary() const
{
    QVariantMap d;
    auto put = [&d](const char* key, const std::optional<qint64>& v) {
        if (v) {
            d.insert(QLatin1String(key), *v);
        }
    };
    auto putText = [&d](const char* key, const QString& v) {
        // Tests for null and not for empty, so an empty receiver list is still sent under its key.
        if (!v.isNull()) {
            d.insert(QLatin1String(key), v);
        }
    };
    put("uid", uid);
    put("school_id", school_id);
    put("tempMessageID", tempMessageID);
    putText("uids_genearch", uids_genearch);
    put("sender_type", sender_type);
    put("sender_child_id", sender_child_id);
    put("receiver_child_id", receiver_child_id);
    put("mes", mes);
    putText("context", context);
    putText("uids_teacher", uids_teacher);
    putText("picurls", picurls);
    putText("uids_student", uids_student);
    put("gen_id", gen_id);
    return d;
}

QString SendMessageParamModel::joinedIds(const QStringList& ids)
{
    QString text;
    for (const QString& id : ids) {
        text += id + QLatin1Char(',');
    }
    // Takes off the last comma: "3" and "5" give "3,5," and then "3,5".
    text.chop(text.isEmpty() ? 0 : 1);
    // A list without entries must not give a null text, or toDictionary would drop the key.
    return text.isNull() ? QStringLiteral("") : text;
}

/*
 * Reads the latest homework from a reply's key-value map.
 */
#include "app/summary/TeacherLatestHomeworkModel.h"

#include "session/ReplyValue.h"

TeacherLatestHomeworkModel TeacherLatestHomeworkModel::fromDictionary(const QVariantMap& d)
{
    auto text = [&d](const char* key) {
        const QString value = ReplyValue::textFrom(d.value(QLatin1String(key)));
        // A null text becomes an empty one here; plan_time skips this step and can stay null.
        return value.isNull() ? QString(QLatin1String("")) : value;
    };
    return {text("title"), text("context"), text("study_name"),
            ReplyValue::textFrom(d.value(QStringLiteral("plan_time")))};
}

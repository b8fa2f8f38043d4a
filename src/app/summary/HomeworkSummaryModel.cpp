/*
 * Converts a homework summary between a reply's key-value map and typed fields, and back into a
 * map or compact JSON text. Both outputs read the name through study_name(), so asking for either
 * also stores the placeholder in a model whose name is empty.
 */
#include "app/summary/HomeworkSummaryModel.h"

#include "session/ReplyValue.h"

#include <QJsonDocument>
#include <QJsonObject>

HomeworkSummaryModel HomeworkSummaryModel::fromDictionary(const QVariantMap& d)
{
    HomeworkSummaryModel model;
    model.context = ReplyValue::textFrom(d.value(QStringLiteral("context")));
    model.m_study_name = ReplyValue::textFrom(d.value(QStringLiteral("study_name")));
    model.row_id = ReplyValue::numberFrom(d.value(QStringLiteral("row_id")));
    model.mes_send_id = ReplyValue::numberFrom(d.value(QStringLiteral("mes_send_id")));
    model.uid_send = ReplyValue::numberFrom(d.value(QStringLiteral("uid_send")));
    model.pic_mes = ReplyValue::numberFrom(d.value(QStringLiteral("pic_mes")));
    return model;
}

QString HomeworkSummaryModel::study_name()
{
    if (m_study_name.isEmpty()) {
        m_study_name = QStringLiteral("还没有布置作业哟");
    }
    return m_study_name;
}

QVariantMap HomeworkSummaryModel::dictionary()
{
    // study_name goes in unconditionally because its getter never returns an empty text; the other
    // fields are left out when they hold nothing.
    QVariantMap d{{QStringLiteral("study_name"), study_name()}};
    // The test is for null, not empty: a context of "" is still written.
    if (!context.isNull()) {
        d.insert(QStringLiteral("context"), context);
    }
    for (const auto& [key, value] : {std::pair{"row_id", row_id},
                                     {"mes_send_id", mes_send_id},
                                     {"uid_send", uid_send},
                                     {"pic_mes", pic_mes}}) {
        if (!ReplyValue::isNone(value)) {
            d.insert(QLatin1String(key), value);
        }
    }
    return d;
}

QString HomeworkSummaryModel::description()
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(dictionary())).toJson(QJsonDocument::Compact));
}

#pragma once
// The context of the conversation list request (12/1). A new one carries the current
// identity; fields without a value stay out of the request.
#include <QString>
#include <QVariantMap>
#include <optional>

class ConversationListParamModel
{
public:
    ConversationListParamModel();
    QVariantMap toDictionary() const;

    std::optional<qint64> pageindex = 0;
    std::optional<qint64> pagesize = 20;
    std::optional<qint64> school_id;
    QString uid;
    std::optional<qint64> uid_child;
    std::optional<qint64> user_type;
    QString begintime = QStringLiteral("2000-01-01");
    std::optional<qint64> is_imei;
    std::optional<qint64> status;
};

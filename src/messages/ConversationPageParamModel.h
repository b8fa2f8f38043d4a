#pragma once
// The context of a conversation page request (12/2); fields without a value stay out.
#include <QString>
#include <QVariantMap>
#include <optional>

struct ConversationPageParamModel {
    std::optional<qint64> pageindex;
    std::optional<qint64> pagesize;
    std::optional<qint64> uid_get;
    std::optional<qint64> uid_send;
    std::optional<qint64> uid_child_get;
    std::optional<qint64> uid_child_send;
    std::optional<qint64> get_type;
    std::optional<qint64> send_type;
    // 1: messages older than begintime; 0: newer.
    std::optional<qint64> isforward;
    std::optional<qint64> school_id;
    QString toname;
    QString begintime;

    QVariantMap toDictionary() const;
};

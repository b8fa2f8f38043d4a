#pragma once
// The context of a send (12/5); fields without a value stay out. A new one sends
// receiver_child_id 1 and empty teacher and student receiver lists.
#include <QString>
#include <QVariantMap>
#include <optional>

struct SendMessageParamModel {
    std::optional<qint64> uid;
    std::optional<qint64> school_id;
    std::optional<qint64> tempMessageID;
    QString uids_genearch;
    std::optional<qint64> sender_type;
    std::optional<qint64> sender_child_id;
    std::optional<qint64> receiver_child_id = 1;
    std::optional<qint64> mes;
    QString context;
    QString uids_teacher = QStringLiteral("");
    QString picurls;
    QString uids_student = QStringLiteral("");
    std::optional<qint64> gen_id;

    QVariantMap toDictionary() const;
    // Each entry followed by ",", the last "," removed; empty for no entries.
    static QString joinedIds(const QStringList& ids);
};

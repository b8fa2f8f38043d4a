#pragma once
// The latest school notice of an identity (reply context of 3/31 with message type 2), with the
// number of its unread records.
#include <QString>
#include <QVariant>
#include <QVariantMap>

struct LatestNoticeModel {
    QString title;
    QString context;
    QString pic_mes;
    QVariant uid_get;
    QVariant school_id;
    QVariant id_child;
    QVariant uid_send;
    QVariant record_count;

    static LatestNoticeModel fromDictionary(const QVariantMap& dictionary);
    QVariantMap dictionary() const;
    // The text of its key-value dictionary.
    QString description() const;
};

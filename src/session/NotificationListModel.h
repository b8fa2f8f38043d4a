#pragma once
// One row of a notice list page; every field is text, filled by the reply's key names ("id"
// arrives as "notiID").
#include <QString>
#include <QVariantMap>

struct NotificationListModel {
    QString notiID;
    QString sortid;
    QString send_name;
    QString message_type_name;
    QString status;      // received notices: "0" unread, "1" read
    QString status_name; // own notices: "0" pending review, "1" approved, "2" refused
    QString get_date;
    QString plan_time;
    QString hasimage; // "1" with pictures

    static NotificationListModel fromDictionary(const QVariantMap& dictionary);
    bool isUnread() const { return status == QLatin1String("0"); }
};

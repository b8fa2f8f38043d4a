#pragma once
// One school notice as the detail and edit replies carry it: every field is text, filled by
// the reply's own key names; "notiID" is the notice's id where a caller copied it there.
#include <QString>
#include <QVariantMap>

struct NotificationDetailsModel {
    QString title;
    QString send_name;
    QString get_date;
    QString plan_time;
    QString context;
    QString mes_pic;
    QString mes_pic_thumbnail;
    QString notiID;
    QString source;
    QString tui_status;
    QString mes_date;
    QString study_names;
    QString senderid;
    QString gettername;
    QString getterid;
    QString message_type_name;
    QString read_status;
    QString mes_ids;
    QString class_ids;
    QString receiver_name_str;
    QString grade_ids;
    QString class_names;
    QString mes_pic_id;
    QString mes;
    QString obj_type_en;
    QString obj_type;
    QString grade_names;
    QString obj_type_str;
    QString study_ids;
    QString group_ids;
    QString status;

    // Fills the fields whose keys the dictionary holds; numbers become their decimal text and
    // missing keys or JSON nulls leave a field null. The reply's "id" is not a field.
    static NotificationDetailsModel fromDictionary(const QVariantMap& dictionary);
};

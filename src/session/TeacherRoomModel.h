#pragma once
// One dormitory room the teacher may see (4/14, 4/9), with the room choosers' mark.
// Main thread only.
#include <QString>
#include <QVariantMap>
#include <memory>

struct TeacherRoomModel {
    qint32 id = 0; // sent in "room_ids"
    QString name;
    qint32 dom_id = 0;
    QString dom_name;
    bool choose = false;

    bool isChoose() const { return choose; }

    static std::shared_ptr<TeacherRoomModel> fromDictionary(const QVariantMap& d);
    // Keyed archive: every field under its own name, so a list copies deeply.
    QVariantMap encodeWithCoder() const;
    static std::shared_ptr<TeacherRoomModel> initWithCoder(const QVariantMap& coder);
};

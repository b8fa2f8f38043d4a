#pragma once
// One teacher of a contact list (replies 11/3 and 11/1). Its pinyin, which the letter sections
// and the search use, is worked out from the name on first read and then kept (and archived).
#include "messages/ContactPinYin.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class TeacherContactsInfo
{
public:
    static TeacherContactsInfo fromDictionary(const QVariantMap& dictionary);
    // Fields under their own names; the pinyin only once worked out.
    QVariantMap toArchive() const;
    static TeacherContactsInfo fromArchive(const QVariantMap& archive);

    QString real_name;
    QString tel; // "未公开": not published; "-1": the action-row marker of the contact screens
    QVariant pager;
    QVariant uid;
    QString roletype;
    QVariant gender;
    QVariant is_class_teacher;
    QString img;
    QString img_thumbnail;

    QString pinYin() const;
    void setPinYin(const QString& value);

private:
    ContactPinYin m_pinYin;
};

Q_DECLARE_METATYPE(TeacherContactsInfo)

// Letter sections of teachers: 27 of them from the request builder ("A" to "Z", then "#"),
// or the non-empty ones as the caches keep them.
using TeacherSections = QList<QList<TeacherContactsInfo>>;

#pragma once
// One parent of one class (reply 11/2), with the child the parent is listed for. Its pinyin,
// which the search matches, is that of the child's name, worked out on first read and kept.
#include "messages/ContactPinYin.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class ParentContactsInfoModel
{
public:
    static ParentContactsInfoModel fromDictionary(const QVariantMap& dictionary);
    QVariantMap toArchive() const;
    static ParentContactsInfoModel fromArchive(const QVariantMap& archive);
    // The text form of its key-value dictionary.
    QString description() const;

    QString child_name;
    QString grade_name;
    QString genearch_name;
    QString tel; // "未公开": not published; "-1": the action-row marker of the contact screens
    QString class_name;
    QVariant genearch_id;
    QVariant pager;
    QVariant tel_published;
    QVariant class_id;
    QVariant child_id;
    QVariant service_status;
    QVariant grade_id;
    QString img;
    QString img_thumbnail;
    QVariant gen_id;

    QString pinYin() const;
    void setPinYin(const QString& value);

private:
    ContactPinYin m_pinYin;
};

Q_DECLARE_METATYPE(ParentContactsInfoModel)

// The parents of the teacher's classes, one list per class in class order.
using ParentLists = QList<QList<ParentContactsInfoModel>>;

#pragma once
// One class of the teacher's class list (reply 7/2). Setting the class or grade name derives
// the number the lists sort by: "3班" gives 3, a class without a number 9999 (after the
// numbered ones); "小1" and "1年级" give grade 1, a grade name without digits 9999.
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class ContactsClassInfoModel
{
public:
    static ContactsClassInfoModel fromDictionary(const QVariantMap& dictionary);
    // Fields under their own names; reading sets the names (deriving the numbers) and then
    // takes the stored numbers.
    QVariantMap toArchive() const;
    static ContactsClassInfoModel fromArchive(const QVariantMap& archive);

    QVariant class_id;
    QVariant grade_id;
    QVariant grade_type_id;
    QVariant school_id;

    QString class_name() const { return m_class_name; }
    void setClass_name(const QString& value);
    QString grade_name() const { return m_grade_name; }
    void setGrade_name(const QString& value);
    // Always the grade name, a blank and the class name.
    QString real_name() const;
    qint64 class_number() const { return m_class_number; }
    qint64 grade_number() const { return m_grade_number; }
    QString description() const { return real_name(); }

    static qint64 classNumberFromName(const QString& name);
    static qint64 gradeNumberFromName(const QString& name);

private:
    QString m_class_name;
    QString m_grade_name;
    qint64 m_class_number = 9999;
    qint64 m_grade_number = 9999;
};

Q_DECLARE_METATYPE(ContactsClassInfoModel)

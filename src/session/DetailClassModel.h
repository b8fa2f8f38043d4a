#pragma once
// One class the teacher may see, from the teacher's class list (7/2), with the class
// choosers' mark. Main thread only.
#include <QString>
#include <QVariantMap>
#include <memory>

class DetailClassModel
{
public:
    // The mapper: fields from the keys of the same name; numbers for texts become their
    // decimal text, a text for grade_type_id is parsed; missing keys leave fields unset.
    static std::shared_ptr<DetailClassModel> fromDictionary(const QVariantMap& dictionary);

    // Keyed archive ("class_id", ..., "choose" as a boolean number) for deep copies.
    QVariantMap encodeWithCoder() const;
    static std::shared_ptr<DetailClassModel> initWithCoder(const QVariantMap& coder);

    QString class_id() const { return m_class_id; }
    void setClass_id(const QString& value) { m_class_id = value; }
    QString class_name() const { return m_class_name; }
    void setClass_name(const QString& value) { m_class_name = value; }
    QString grade_id() const { return m_grade_id; }
    void setGrade_id(const QString& value) { m_grade_id = value; }
    QString grade_name() const { return m_grade_name; }
    void setGrade_name(const QString& value) { m_grade_name = value; }
    qint32 grade_type_id() const { return m_grade_type_id; }
    void setGrade_type_id(qint32 value) { m_grade_type_id = value; }
    QString school_id() const { return m_school_id; }
    void setSchool_id(const QString& value) { m_school_id = value; }
    bool isChoose() const { return m_choose; }
    void setChoose(bool value) { m_choose = value; }

private:
    QString m_class_id;
    QString m_class_name;
    QString m_grade_id;
    QString m_grade_name;
    qint32 m_grade_type_id = 0;
    QString m_school_id;
    bool m_choose = false;
};

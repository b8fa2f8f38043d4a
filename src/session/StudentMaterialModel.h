/*
 * Holds a set of independent texts that callers fill through setters and read back through
 * getters. Nothing is parsed, checked or derived, so a value comes out just as it went in, and a
 * setter changes its own field alone. A getter returns its QString by value: editing the returned
 * text leaves the record as it was until the text is set again.
 */
#pragma once
// A student's flat profile record: every field a text (a null QString is none), no defaults
// and no archived form.
#include <QString>

class StudentMaterialModel
{
public:
    QString user_name() const { return m_user_name; }
    void setUser_name(const QString& value) { m_user_name = value; }
    // Kept as text, as are lng and lat below, so a caller that needs a number converts it and
    // deals with a text that does not parse.
    QString radius() const { return m_radius; }
    void setRadius(const QString& value) { m_radius = value; }
    QString class_name() const { return m_class_name; }
    // Class name and class id are not tied together: after setClass_id alone, class_name still
    // returns the earlier name, so a change of class needs both setters.
    void setClass_name(const QString& value) { m_class_name = value; }
    QString class_id() const { return m_class_id; }
    void setClass_id(const QString& value) { m_class_id = value; }
    // tel and telephone are separate fields; neither getter falls back on the other when its own
    // text is null.
    QString tel() const { return m_tel; }
    void setTel(const QString& value) { m_tel = value; }
    QString telephone() const { return m_telephone; }
    void setTelephone(const QString& value) { m_telephone = value; }
    QString grade_type_id() const { return m_grade_type_id; }
    void setGrade_type_id(const QString& value) { m_grade_type_id = value; }
    QString imei() const { return m_imei; }
    void setImei(const QString& value) { m_imei = value; }
    QString school_id() const { return m_school_id; }
    void setSchool_id(const QString& value) { m_school_id = value; }
    QString study_num() const { return m_study_num; }
    void setStudy_num(const QString& value) { m_study_num = value; }
    QString lng() const { return m_lng; }
    void setLng(const QString& value) { m_lng = value; }
    QString name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QString child_name() const { return m_child_name; }
    void setChild_name(const QString& value) { m_child_name = value; }
    QString school_name() const { return m_school_name; }
    void setSchool_name(const QString& value) { m_school_name = value; }
    QString grade_name() const { return m_grade_name; }
    void setGrade_name(const QString& value) { m_grade_name = value; }
    QString gender() const { return m_gender; }
    void setGender(const QString& value) { m_gender = value; }
    QString birth() const { return m_birth; }
    void setBirth(const QString& value) { m_birth = value; }
    QString uid() const { return m_uid; }
    void setUid(const QString& value) { m_uid = value; }
    QString user_type() const { return m_user_type; }
    void setUser_type(const QString& value) { m_user_type = value; }
    QString uid_child() const { return m_uid_child; }
    void setUid_child(const QString& value) { m_uid_child = value; }
    QString lat() const { return m_lat; }
    void setLat(const QString& value) { m_lat = value; }
    QString real_name() const { return m_real_name; }
    void setReal_name(const QString& value) { m_real_name = value; }
    QString grade_id() const { return m_grade_id; }
    void setGrade_id(const QString& value) { m_grade_id = value; }

private:
    // Members start as null QStrings, for which isNull and isEmpty are both true; storing an empty
    // but non-null text makes isNull false, so the two tests are not interchangeable here.
    QString m_user_name;
    QString m_radius;
    QString m_class_name;
    QString m_class_id;
    QString m_tel;
    QString m_telephone;
    QString m_grade_type_id;
    QString m_imei;
    QString m_school_id;
    QString m_study_num;
    QString m_lng;
    QString m_name;
    QString m_child_name;
    QString m_school_name;
    QString m_grade_name;
    QString m_gender;
    QString m_birth;
    QString m_uid;
    QString m_user_type;
    QString m_uid_child;
    QString m_lat;
    QString m_real_name;
    QString m_grade_id;
};

#pragma once
// An activity as its detail reply (9/2) holds it, as far as composing and choosing classes use
// it. An activity that went to all classes has no class_ids.
#include <QString>
#include <QVariantMap>
#include <memory>

class DetailActivityModel
{
public:
    static std::shared_ptr<DetailActivityModel> fromDictionary(const QVariantMap& dictionary);

    QString class_ids() const { return m_class_ids; }
    void setClass_ids(const QString& value) { m_class_ids = value; }
    QString class_names() const { return m_class_names; }
    void setClass_names(const QString& value) { m_class_names = value; }
    // The date, "T" and the time to the second; older records may be shorter.
    QString plan_time() const { return m_plan_time; }
    void setPlan_time(const QString& value) { m_plan_time = value; }
    QString group_ids() const { return m_group_ids; }
    void setGroup_ids(const QString& value) { m_group_ids = value; }
    QString title() const { return m_title; }
    void setTitle(const QString& value) { m_title = value; }
    QString context() const { return m_context; }
    void setContext(const QString& value) { m_context = value; }
    int mes() const { return m_mes; }
    void setMes(int value) { m_mes = value; }
    QString mes_pic() const { return m_mes_pic; }
    void setMes_pic(const QString& value) { m_mes_pic = value; }
    int obj_type() const { return m_obj_type; }
    void setObj_type(int value) { m_obj_type = value; }

private:
    QString m_class_ids;
    QString m_class_names;
    QString m_plan_time;
    QString m_group_ids;
    QString m_title;
    QString m_context;
    int m_mes = 0;
    QString m_mes_pic;
    int m_obj_type = 0;
};

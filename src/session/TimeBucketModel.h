#pragma once
// One attendance time bucket (type 0 school day, 2 dormitory) with the chooser's mark.
// Main thread only.
#include <QString>
#include <QVariantMap>
#include <memory>

class TimeBucketModel
{
public:
    // Fields from the reply row keys of the same names.
    static std::shared_ptr<TimeBucketModel> fromDictionary(const QVariantMap& dictionary);
    // Keyed archive: every field under its own name, so the bucket choosers copy deeply.
    QVariantMap encodeWithCoder() const;
    static std::shared_ptr<TimeBucketModel> initWithCoder(const QVariantMap& coder);

    qint64 id() const { return m_id; }
    void setId(qint64 value) { m_id = value; }
    QString name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    qint64 type() const { return m_type; }
    void setType(qint64 value) { m_type = value; }
    QString time_begin() const { return m_time_begin; }
    void setTime_begin(const QString& value) { m_time_begin = value; }
    QString time_end() const { return m_time_end; }
    void setTime_end(const QString& value) { m_time_end = value; }
    QString time_punctually() const { return m_time_punctually; }
    void setTime_punctually(const QString& value) { m_time_punctually = value; }
    qint64 pass_io() const { return m_pass_io; }
    void setPass_io(qint64 value) { m_pass_io = value; }
    bool isChoose() const { return m_choose; }
    void setChoose(bool value) { m_choose = value; }

private:
    qint64 m_id = 0;
    QString m_name;
    qint64 m_type = 0;
    QString m_time_begin;
    QString m_time_end;
    QString m_time_punctually;
    qint64 m_pass_io = 0;
    bool m_choose = false;
};

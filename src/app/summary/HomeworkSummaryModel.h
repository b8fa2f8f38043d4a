#pragma once
// A homework summary; study_name reads "还没有布置作业哟" (and keeps it) while it is empty.
#include <QString>
#include <QVariant>
#include <QVariantMap>

class HomeworkSummaryModel
{
public:
    static HomeworkSummaryModel fromDictionary(const QVariantMap& dictionary);

    QString context;
    QVariant row_id;
    QVariant mes_send_id;
    QVariant uid_send;
    QVariant pic_mes;

    QString study_name();
    void setStudy_name(const QString& value) { m_study_name = value; }

    QVariantMap dictionary();
    QString description();

private:
    QString m_study_name;
};

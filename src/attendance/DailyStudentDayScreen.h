#pragma once
// One student's school-day swipes of a day, opened from the daily name search.
#include "attendance/StudentDayBase.h"

#include <QVariantMap>

class DailyStudentDayScreen : public StudentDayBase
{
    Q_OBJECT
public:
    explicit DailyStudentDayScreen(QWidget* parent = nullptr);
    // The chosen search result; its "uid" is the student.
    void setPermissionsResults(const QVariantMap& result) { m_permissionsResults = result; }
    QVariantMap permissionsResults() const { return m_permissionsResults; }
    QLabel* calendarLabel() const { return m_calendarLabel; }

protected:
    void viewDidLoad() override;
    QVariant studentId() const override;
    void showDay(const QString& day) override;

private:
    QVariantMap m_permissionsResults;
    QLabel* m_calendarLabel = nullptr;
};

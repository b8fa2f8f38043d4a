/*
 * Shows one student's day under the daily title, taking the student from the search result set
 * beforehand and leaving the loading to StudentDayBase.
 */
#include "attendance/DailyStudentDayScreen.h"

DailyStudentDayScreen::DailyStudentDayScreen(QWidget* parent)
    : StudentDayBase(QStringLiteral("日常考勤"), parent)
{
    setObjectName(QStringLiteral("DetailListingNameViewController"));
}

void DailyStudentDayScreen::viewDidLoad()
{
    // The calendar label carries the day beside the header line.
    m_calendarLabel = new QLabel(this);
    m_calendarLabel->setObjectName(QStringLiteral("calendarLabel"));
    m_calendarLabel->hide();
    // Runs after the label is made, because showDay writes to it without a null check.
    StudentDayBase::viewDidLoad();
}

QVariant DailyStudentDayScreen::studentId() const
{
    // Without a "uid" in the result this is an invalid QVariant.
    return m_permissionsResults.value(QStringLiteral("uid"));
}

void DailyStudentDayScreen::showDay(const QString& day)
{
    m_calendarLabel->setText(day);
    // One arg call fills all three places together, so a percent sign in a name is not taken for a
    // place marker.
    m_headLabel->setText(QStringLiteral("%1 %2 %3").arg(day, m_studentName, m_gradeName));
}

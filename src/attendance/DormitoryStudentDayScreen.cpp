/*
 * Adapts the shared student day screen to dormitory swipes. The student is identified by the first
 * search result, so setPermissionsResults has to come before anything asks for studentId. Each day
 * shown is written to two labels, the visible head line and a hidden label with the bare date.
 */
#include "attendance/DormitoryStudentDayScreen.h"

DormitoryStudentDayScreen::DormitoryStudentDayScreen(QWidget* parent)
    : StudentDayBase(QStringLiteral("宿舍考勤"), parent)
{
    setObjectName(QStringLiteral("DromiStudentnameAttentanceListViewController"));
}

void DormitoryStudentDayScreen::viewDidLoad()
{
    // showDay writes through m_dateLabel, which is null until here, so the label is made before
    // the base's loading starts.
    m_dateLabel = new QLabel(this);
    m_dateLabel->setObjectName(QStringLiteral("dateLabel"));
    m_dateLabel->hide();
    m_nameLabel = new QLabel(m_studentName, this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    StudentDayBase::viewDidLoad();
    // The student's name stands apart from the day and room line.
    m_headLayout->insertWidget(1, m_nameLabel);
}

QVariant DormitoryStudentDayScreen::studentId() const
{
    // Without a search result the id is an invalid QVariant, not 0 or an empty string.
    return m_permissionsResults.isEmpty()
               ? QVariant()
               : m_permissionsResults.first().toMap().value(QStringLiteral("uid"));
}

void DormitoryStudentDayScreen::addContextKeys(QVariantMap& context) const
{
    context.insert(QStringLiteral("type"), 2);
}

void DormitoryStudentDayScreen::showDay(const QString& day)
{
    m_dateLabel->setText(day);
    m_headLabel->setText(QStringLiteral("%1 %2").arg(day, m_gradeName));
}

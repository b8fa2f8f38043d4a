/*
 * Shows one student's attendance day by day on top of StudentDayBase. The two hidden labels are
 * made before the base screen loads, since showDay writes to the date label without a null check;
 * the head label is touched only after that load.
 */
#include "attendance/DromiStudentnameAttentanceListViewController.h"

DromiStudentnameAttentanceListViewController::DromiStudentnameAttentanceListViewController(
    QWidget* parent)
    : StudentDayBase(QStringLiteral("宿舍考勤"), parent)
{
    setObjectName(QStringLiteral("DromiStudentnameAttentanceListViewController"));
}

void DromiStudentnameAttentanceListViewController::viewDidLoad()
{
    m_dateLabel = new QLabel(this);
    m_dateLabel->setObjectName(QStringLiteral("dateLabel"));
    m_dateLabel->hide();
    m_nameLabel = new QLabel(m_studentName, this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->hide();
    StudentDayBase::viewDidLoad();
    m_headLabel->setToolTip(m_studentName);
}

QVariant DromiStudentnameAttentanceListViewController::studentId() const
{
    // An empty list, or a first row without a uid, gives an invalid QVariant rather than 0.
    return m_permissionsResults.isEmpty()
               ? QVariant()
               : m_permissionsResults.first().toMap().value(QStringLiteral("uid"));
}

void DromiStudentnameAttentanceListViewController::addContextKeys(QVariantMap& context) const
{
    context.insert(QStringLiteral("type"), 2);
}

void DromiStudentnameAttentanceListViewController::showDay(const QString& day)
{
    m_dateLabel->setText(day);
    // The three-text arg fills all places in one pass, so a %1 inside a name stays as it is.
    m_headLabel->setText(QStringLiteral("%1 %2 %3").arg(day, m_studentName, m_gradeName));
}

/*
 * Shows a white strip with the school's student count and runs a block when it is tapped. The
 * count can be set again at any time, and each call rewrites the label.
 */
#include "attendance/WholeSchoolStateHeaderView.h"

#include "attendance/AttendanceLook.h"

#include <QHBoxLayout>
#include <QMouseEvent>

WholeSchoolStateHeaderView::WholeSchoolStateHeaderView(QWidget* parent)
    : QWidget(parent), m_allNumberLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("LookAllStudentListingStateHeadView"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_allNumberLabel->setObjectName(QStringLiteral("allNumberLabel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->addWidget(m_allNumberLabel);
}

// The new header has no parent, so the caller has to place it or own it.
WholeSchoolStateHeaderView* WholeSchoolStateHeaderView::headerViewWithTableView(QWidget* tableView)
{
    Q_UNUSED(tableView)
    return new WholeSchoolStateHeaderView;
}

void WholeSchoolStateHeaderView::setAllNumebr(int number)
{
    m_allNumebr = number;
    AttendanceLook::setColouredFromFirstSpace(m_allNumberLabel,
                                              QStringLiteral("全校学生 ( %1 )").arg(number));
}

void WholeSchoolStateHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A press that is dragged off the strip before release does not count as a tap.
    if (rect().contains(event->position().toPoint()) && m_block) {
        m_block();
    }
}

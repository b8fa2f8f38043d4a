/*
 * A tappable header row for one grade group: it shows the group's name and open state from a
 * shared model, and hands its section number to a block when tapped.
 */
#include "attendance/leave/LeaveGradeHeaderView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

LeaveGradeHeaderView::LeaveGradeHeaderView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AskForLeaveCHhooseClassHeadView"));
    // Without this the white Window colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_gradeNameLabel = new QLabel(this);
    m_gradeNameLabel->setObjectName(QStringLiteral("gradeNameLabel"));
    m_nextImage = new QLabel(this);
    m_nextImage->setObjectName(QStringLiteral("nextImage"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(15, 0, 15, 0);
    layout->addWidget(m_gradeNameLabel, 1);
    layout->addWidget(m_nextImage);
}

// Null clears the name and shows the closed arrow. A later change to the shared model's open state
// shows only once turnArrow runs again.
void LeaveGradeHeaderView::setStatus(std::shared_ptr<GradeGroupModel> status)
{
    m_status = std::move(status);
    m_gradeNameLabel->setText(m_status ? m_status->group_name() : QString());
    turnArrow();
}

void LeaveGradeHeaderView::turnArrow()
{
    // A quarter turn clockwise while open.
    m_nextImage->setText(m_status && m_status->isOpen() ? QStringLiteral("⌄")
                                                        : QStringLiteral("›"));
}

void LeaveGradeHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A press dragged off the header and released outside does nothing.
    if (rect().contains(event->position().toPoint()) && m_block) {
        m_block(m_section);
    }
}

/*
 * Turns one student record into a header strip of three labels and reports taps on it. setStatus
 * fills the labels from a StudentSwipeModel and keeps a copy. A mouse release inside the strip
 * goes through tapHeaderView to the callback, together with the section number set earlier, so the
 * owner must call setSection and setDelegate for a tap to name the right row.
 */
#include "attendance/StudentListHeaderView.h"

#include "session/ClassLabel.h"
#include "session/TeacherSharedSelections.h"
#include "ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace
{
QLabel* label(const QString& name, QWidget* parent, Qt::Alignment alignment)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(alignment | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("color: rgb(56, 56, 56);"));
    return l;
}
} // namespace

StudentListHeaderView::StudentListHeaderView(QWidget* parent)
    : QWidget(parent), m_nameLabel(label(QStringLiteral("nameLabel"), this, Qt::AlignLeft)),
      m_classLabel(label(QStringLiteral("classLabel"), this, Qt::AlignLeft)),
      m_stateLabel(label(QStringLiteral("stateLabel"), this, Qt::AlignRight))
{
    setObjectName(QStringLiteral("DetailListingNameHeaderView"));
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

// The table argument is unused and the new header has no parent, so its receiver must take it
// over.
StudentListHeaderView* StudentListHeaderView::listingNameHeaderViewWithTableView(TableView*)
{
    return new StudentListHeaderView();
}

void StudentListHeaderView::setStatus(const StudentSwipeModel& status)
{
    m_status = status;
    m_nameLabel->setText(status.real_name);
    // A dormitory id decides for the room text: dorm "3" and room "302" give "3栋302".
    if (!status.dorm_id.isEmpty()) {
        m_classLabel->setText(QStringLiteral("%1栋%2").arg(status.dorm_name, status.room_name));
    } else {
        // With no class list set, the loop runs over an empty one and the class label stays blank
        // on a new header.
        const auto classes = TeacherSharedSelections::shareInstance().persionInGrade().value_or(
            TeacherSharedSelections::ClassList());
        for (const auto& item : classes) {
            if (item->grade_id() == status.grade_id) {
                m_classLabel->setText(ClassLabel::of(item->grade_name(), status.class_name));
                break;
            }
        }
    }
    static const char* const kStates[] = {"正常", "迟到", "早退", "请假", "缺卡"};
    const int result = status.attendance_result;
    // Results 1 to 4 pick their own text, and anything else falls back to entry 0, so the index
    // stays inside the array.
    m_stateLabel->setText(QString::fromUtf8(kStates[result >= 1 && result <= 4 ? result : 0]));
}

void StudentListHeaderView::tapHeaderView()
{
    if (m_tap) {
        m_tap(this, m_section);
    }
}

void StudentListHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the header cancels the tap.
    if (rect().contains(event->position().toPoint())) {
        tapHeaderView();
    }
}

void StudentListHeaderView::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    m_nameLabel->setGeometry(15, 0, 90, h);
    // At width 360 the class label spans 110 to 280 and the state 285 to 345; below 190 the class
    // width stops at 0.
    m_classLabel->setGeometry(110, 0, std::max(0, w - 190), h);
    m_stateLabel->setGeometry(w - 75, 0, 60, h);
}

void StudentListHeaderView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, height() - 1, width(), 1), Theme::kSeparator);
}

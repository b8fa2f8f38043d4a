/*
 * Draws one leave note at the rectangles a ParentLeaveRowFrame has already worked out, and turns a
 * release inside the header into a call with its section number. There is no layout:
 * setStatusFrame places the labels and fills them from the same frame, so text and geometry belong
 * to one note. The section is kept apart from the frame and has to be set too, or a tap reports 0
 * or an earlier section.
 */
#include "attendance/leave/LeaveNoteHeaderView.h"

#include "attendance/leave/LeaveNoteText.h"
#include "uicore/WrappingLabel.h"

#include <QLabel>
#include <QMouseEvent>

namespace
{

QLabel* label(QLabel* l, const char* name, int pixels, const QColor& colour)
{
    l->setObjectName(QLatin1String(name));
    QFont font = l->font();
    font.setPixelSize(pixels);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    return l;
}

void setColour(QLabel* l, const QColor& colour)
{
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
}

} // namespace

LeaveNoteHeaderView::LeaveNoteHeaderView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AskForLeaveBarDetailView"));
    // A child widget does not fill its background from the palette by itself; without this the
    // white below would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_bgImageView = new QWidget(this);
    m_bgImageView->setAutoFillBackground(true);
    QPalette line = m_bgImageView->palette();
    line.setColor(QPalette::Window, QColor(204, 204, 204));
    m_bgImageView->setPalette(line);
    m_showDetailTimeLabel =
        label(new QLabel(this), "showDetailTimeLabel", 14, QColor(105, 105, 105));
    // Wrapped as the row's frame measured it: a word wider than the line breaks inside.
    m_contextDetailLabel = label(new WrappingLabel(this), "contextDetailLabel",
                                 ParentLeaveRowFrame::reasonFontPixels(), QColor(56, 56, 56));
    m_contextDetailLabel->setWordWrap(true);
    m_contextDetailLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_stateLabel = label(new QLabel(this), "stateLabel", 16, QColor(0, 209, 126));
    m_stateLabel->setAlignment(Qt::AlignCenter);
}

void LeaveNoteHeaderView::setStatusFrame(const ParentLeaveRowFrame& frame)
{
    m_bgImageView->setGeometry(frame.backGroundF());
    m_showDetailTimeLabel->setGeometry(frame.timeF());
    m_contextDetailLabel->setGeometry(frame.contextF());
    m_stateLabel->setGeometry(frame.stateF());
    // The frame must hold a note by now, since its status is dereferenced here.
    const LeaveNoteModel& note = *frame.status();
    m_showDetailTimeLabel->setText(
        QStringLiteral("%1 至 %2")
            .arg(LeaveNoteText::minutes(note.start_time), LeaveNoteText::minutes(note.end_time)));
    m_contextDetailLabel->setText(note.remark);
    m_stateLabel->setText(LeaveNoteText::statusText(note.status));
    // The constructor's green is only a start value; each call sets the colour again, so status 2
    // turns the label to (234, 101, 66).
    setColour(m_stateLabel, LeaveNoteText::statusColor(note.status));
}

void LeaveNoteHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A press dragged off the header before the release does not count as a tap.
    if (rect().contains(event->position().toPoint()) && m_block) {
        m_block(m_section);
    }
}

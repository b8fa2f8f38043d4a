/*
 * Lays a centred title across the whole frame with a 17 by 25 button near each end, and hands
 * button clicks to callbacks. All geometry is computed once, from the frame given to the
 * constructor.
 */
#include "ui/MonthCalendarHeaderView.h"

#include "ui/CalendarImages.h"

MonthCalendarHeaderView::MonthCalendarHeaderView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame);
    const int w = frame.width();
    const int h = frame.height();
    m_timeLbl = new QLabel(this);
    m_timeLbl->setObjectName(QStringLiteral("timeLbl"));
    m_timeLbl->setGeometry(0, 0, w, h);
    QFont f = m_timeLbl->font();
    f.setPointSize(18);
    m_timeLbl->setFont(f);
    m_timeLbl->setAlignment(Qt::AlignCenter);

    // Both buttons are created after the label, so they are stacked above it and receive clicks
    // although it covers the full width.
    m_lastMonthBtn = new Button(this);
    m_lastMonthBtn->setObjectName(QStringLiteral("lastMonthBtn"));
    m_lastMonthBtn->setGeometry(20, (h - 25) / 2, 17, 25);
    m_lastMonthBtn->setBackgroundImage(calendarimages::image(QStringLiteral("lastMonthBg"), 25));
    m_lastMonthBtn->setFocusPolicy(Qt::NoFocus);

    m_nextMonthBtn = new Button(this);
    m_nextMonthBtn->setObjectName(QStringLiteral("nextMonthBtn"));
    // In a frame 320 wide and 50 high this gives x 283 and y 12.
    m_nextMonthBtn->setGeometry(w - 20 - 17, (h - 25) / 2, 17, 25);
    m_nextMonthBtn->setBackgroundImage(calendarimages::image(QStringLiteral("nextMonthBg"), 25));
    m_nextMonthBtn->setFocusPolicy(Qt::NoFocus);
}

void MonthCalendarHeaderView::setTime(const QString& text)
{
    m_timeLbl->setText(text);
}

void MonthCalendarHeaderView::setNextMonthBtnTarget(QObject* target,
                                                    std::function<void(Button*)> action)
{
    // The target is the connection's context, so its destruction ends the connection. A second
    // call adds an action instead of replacing the first.
    Button* button = m_nextMonthBtn;
    connect(button, &QAbstractButton::clicked, target,
            [button, action = std::move(action)] { action(button); });
}

void MonthCalendarHeaderView::setLastMonthBtnTarget(QObject* target,
                                                    std::function<void(Button*)> action)
{
    Button* button = m_lastMonthBtn;
    connect(button, &QAbstractButton::clicked, target,
            [button, action = std::move(action)] { action(button); });
}

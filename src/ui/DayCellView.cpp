/*
 * Shows one calendar day as a centred button and passes its taps to a delegate. The cell does not
 * select itself on a tap: btnClicked only notifies the delegate, and changeState does the flipping
 * when called. The style methods set the button's enabled state, title colours and pictures per
 * control state, and a style touches only the properties it names. Those it leaves out keep what
 * the constructor or an earlier style gave them.
 */
#include "ui/DayCellView.h"

#include "ui/CalendarImages.h"
#include "ui/DayCellDelegate.h"
#include "ui/MonthCalendarView.h"
#include "ui/MonthPageView.h"

#include <QEvent>
#include <QPainter>

namespace
{

constexpr int kButtonSide = 30;

QPixmap filled(const QColor& color)
{
    QPixmap pm(kButtonSide, kButtonSide);
    pm.fill(color);
    return pm;
}

// The half-pixel offset centres the 1-pixel pen on the outermost pixels: the rectangle runs from
// 0.5 to 29.5, so the line fills pixels 0 and 29 and none of it is cut off.
QPixmap bordered(const QColor& color)
{
    QPixmap pm(kButtonSide, kButtonSide);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(color, 1));
    p.drawRect(QRectF(0.5, 0.5, kButtonSide - 1, kButtonSide - 1));
    return pm;
}

} // namespace

DayCellView::DayCellView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    // Null when the parent is not a MonthPageView; event() looks it up again whenever the cell
    // gets another parent.
    m_dayListView = qobject_cast<MonthPageView*>(parent);
    m_dayBtn = new Button(this);
    m_dayBtn->setObjectName(QStringLiteral("dayBtn"));
    // Centres the button in the frame: a 40 by 46 cell puts it at (5, 8). This is worked out once,
    // from the frame given here.
    m_dayBtn->setGeometry((frame.width() - kButtonSide) / 2, (frame.height() - kButtonSide) / 2,
                          kButtonSide, kButtonSide);
    QFont f = m_dayBtn->font();
    f.setPointSize(14);
    m_dayBtn->setFont(f);
    m_dayBtn->setFocusPolicy(Qt::NoFocus);
    m_dayBtn->setTitleColor(Qt::red, Button::ControlState::Selected);
    connect(m_dayBtn, &QAbstractButton::clicked, this, [this] { btnClicked(m_dayBtn); });
    connect(m_dayBtn, &QAbstractButton::pressed, this, [this] { highlighted(m_dayBtn); });
}

bool DayCellView::event(QEvent* event)
{
    // Qt sends ParentChange after the parent has changed, so parentWidget() is already the new
    // one.
    if (event->type() == QEvent::ParentChange) {
        m_dayListView = qobject_cast<MonthPageView*>(parentWidget());
    }
    return QWidget::event(event);
}

void DayCellView::setTitle(const QString& title)
{
    m_dayBtn->setTitle(title);
}

void DayCellView::changeState()
{
    m_dayBtn->setSelected(!m_dayBtn->isSelected());
}

void DayCellView::btnClicked(Button*)
{
    if (m_delegate) {
        m_delegate->WKDayViewSelected(this);
    }
}

void DayCellView::highlighted(Button* button)
{
    // The press look comes from the day style's own highlighted picture, if it has one.
    button->update();
}

// ---- day styles

void DayCellView::setStyle_BeyondThisMonth()
{
    // A disabled button emits no clicked signal, so such a day never reaches the delegate. The
    // other styles that allow taps must enable the button again.
    m_dayBtn->setEnabled(false);
    m_dayBtn->setTitleColor(Qt::lightGray);
    m_dayBtn->setTitleColor(Qt::lightGray, Button::ControlState::Disabled);
}

void DayCellView::setStyle_BeforeToday()
{
    setStyle_BeyondThisMonth();
}

void DayCellView::setStyle_Today()
{
    m_dayBtn->setEnabled(true);
    m_dayBtn->setTitleColor(Qt::white);
    m_dayBtn->setTitleColor(Qt::black, Button::ControlState::Selected);
    m_dayBtn->setBackgroundImage(filled(QColor(246, 137, 40)));
}

// Sets no picture and no selected colour, so on a newly made cell the selected title is the
// constructor's red.
void DayCellView::setStyle_AfterToday()
{
    m_dayBtn->setEnabled(true);
    m_dayBtn->setTitleColor(Qt::black);
}

void DayCellView::setStyle_NoHomework()
{
    m_dayBtn->setEnabled(true);
    m_dayBtn->setTitleColor(Qt::black);
    m_dayBtn->setTitleColor(Qt::black, Button::ControlState::Selected);
    m_dayBtn->setBackgroundImage(calendarimages::image(QStringLiteral("wating")),
                                 Button::ControlState::Selected);
}

// Not selected, the day is a red number in a thin accent frame; pressed or selected, the picture
// replaces the frame, and the selected number turns white to stand out on it.
void DayCellView::setStyle_HaveHomework()
{
    m_dayBtn->setEnabled(true);
    m_dayBtn->setTitleColor(Qt::red);
    m_dayBtn->setTitleColor(Qt::white, Button::ControlState::Selected);
    m_dayBtn->setBackgroundImage(bordered(calendarimages::accent()));
    const QPixmap chosen = calendarimages::image(QStringLiteral("choose_on"));
    m_dayBtn->setBackgroundImage(chosen, Button::ControlState::Selected);
    m_dayBtn->setBackgroundImage(chosen, Button::ControlState::Highlighted);
}

void DayCellView::setStyle_Normal()
{
    m_dayBtn->setEnabled(true);
    m_dayBtn->setTitleColor(Qt::black);
    m_dayBtn->setTitleColor(Qt::black, Button::ControlState::Selected);
    const QPixmap chosen = calendarimages::image(QStringLiteral("selected_bg"));
    m_dayBtn->setBackgroundImage(chosen, Button::ControlState::Selected);
    m_dayBtn->setBackgroundImage(chosen, Button::ControlState::Highlighted);
}

// Differs from setStyle_Normal only in the picture used for the selected and pressed states.
void DayCellView::setStyle_NormalTeacher()
{
    m_dayBtn->setEnabled(true);
    m_dayBtn->setTitleColor(Qt::black);
    m_dayBtn->setTitleColor(Qt::black, Button::ControlState::Selected);
    const QPixmap chosen = calendarimages::image(QStringLiteral("choose_on"));
    m_dayBtn->setBackgroundImage(chosen, Button::ControlState::Selected);
    m_dayBtn->setBackgroundImage(chosen, Button::ControlState::Highlighted);
}

void DayCellView::setStyle_FillColor()
{
    m_dayBtn->setEnabled(true);
    m_dayBtn->setTitleColor(Qt::black);
    m_dayBtn->setTitleColor(Qt::white, Button::ControlState::Selected);
    const QPixmap chosen = calendarimages::image(QStringLiteral("choose_on"));
    // Given for the normal state, so the day is filled without being selected.
    m_dayBtn->setBackgroundImage(chosen);
    m_dayBtn->setBackgroundImage(chosen, Button::ControlState::Highlighted);
}

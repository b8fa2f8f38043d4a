/*
 * Shows a time on two wheels and lets the keyboard type into them. Turns, typing and setTime all
 * end in take(), which stores the time and emits the change. The event filter on the wheel view
 * passes digits and separators to m_typing, together with the wheel that is current, and type()
 * applies the answer. Whatever else moves the caret or the time has to call m_typing.forget(), or
 * the next digit would join an old run.
 */
#include "terminal/settings/TimeWheel.h"

#include "terminal/net/TerminalConstants.h"
#include "ui/EndlessDatePicker.h"
#include "ui/WheelView.h"

#include <QKeyEvent>

namespace
{
// The wheels' components in the picker's time mode.
constexpr int kHourWheel = 0;
constexpr int kMinuteWheel = 1;
constexpr int kRowHeight = 40;
} // namespace

TimeWheel::TimeWheel(QWidget* parent) : QWidget(parent), m_picker(new EndlessDatePicker(this))
{
    m_picker->setDatePickerMode(0);
    m_picker->setDate(QDateTime(QDate::currentDate(), m_time), false);
    m_picker->dateWithBlock([this](const QDateTime& date) {
        // A turn ends any typing: the next digit starts its wheel again.
        m_typing.forget();
        take(QTime(date.time().hour(), date.time().minute()), false);
    });
    WheelView* view = wheels();
    // Rows as large as the times on the editor's buttons, to be read and hit at a glance.
    QFont font = view->font();
    font.setPixelSize(20);
    view->setFont(font);
    view->rowHeightForComponent = [](int) { return kRowHeight; };
    // The filter sees keys before the wheel view does, so typed digits can be taken out of its
    // hands.
    view->installEventFilter(this);
    setFocusProxy(view);
    view->styleForRow = [view](int row, int component) {
        WheelView::RowStyle style;
        // The accent marks where a digit would go, so it needs the focus, the current wheel and
        // the selected row together.
        if (view->hasFocus() && component == view->currentComponent() &&
            row == view->selectedRowInComponent(component)) {
            style.color = TerminalConstants::accent();
        }
        return style;
    };
}

WheelView* TimeWheel::wheels() const
{
    return m_picker->datePickerView();
}

void TimeWheel::setTime(const QTime& time)
{
    if (!time.isValid()) {
        return;
    }
    m_typing.forget();
    // Seconds are dropped here as in a turn, so that take() compares whole minutes: 08:30:45
    // equals a stored 08:30 and emits nothing.
    take(QTime(time.hour(), time.minute()), true);
}

// The wheels are moved even when the time is unchanged. m_time is set before the signal, so a slot
// that reads time() gets the new value.
void TimeWheel::take(const QTime& time, bool moveWheels)
{
    if (moveWheels) {
        m_picker->setDate(QDateTime(QDate::currentDate(), time), false);
    }
    if (time == m_time) {
        return;
    }
    m_time = time;
    emit timeChanged(time);
}

TimeTyping::Place TimeWheel::place() const
{
    return {m_time, wheels()->currentComponent() == kMinuteWheel ? TimeTyping::Section::Minute
                                                                 : TimeTyping::Section::Hour};
}

void TimeWheel::type(const TimeTyping::Place& place)
{
    // place() reads the section back from the current wheel, so the wheel must be switched for the
    // next digit to land in the right section.
    wheels()->setCurrentComponent(place.section == TimeTyping::Section::Minute ? kMinuteWheel
                                                                               : kHourWheel);
    take(place.time, true);
    // A separator may change only the current wheel and not the time, and the accent has to follow
    // it.
    wheels()->update();
}

bool TimeWheel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != wheels()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers plain = Qt::ShiftModifier | Qt::KeypadModifier;
        const QString text = key->text();
        // Shift and the keypad still count as typing; a digit pressed with Ctrl or Alt is left to
        // the wheels as a shortcut.
        if (!(key->modifiers() & ~plain) && text.size() == 1) {
            if (text.at(0).isDigit()) {
                type(m_typing.digit(text.at(0).digitValue(), place()));
                return true;
            }
            if (TimeTyping::isSeparator(text)) {
                type(m_typing.separator(place()));
                return true;
            }
        }
        switch (key->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
            // Held for the next key (":" is typed with Shift): the typing goes on.
            break;
        default:
            m_typing.forget();
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // The press itself still reaches the wheel view.
        m_typing.forget();
        break;
    case QEvent::FocusIn:
        m_typing.forget();
        wheels()->update();
        break;
    case QEvent::FocusOut:
        wheels()->update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TimeWheel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_picker->setGeometry(rect());
}

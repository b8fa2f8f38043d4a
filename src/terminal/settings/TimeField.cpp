/*
 * Takes over digit and separator keys from QTimeEdit and works out the time itself. keyPressEvent
 * sends them to typeDigit and typeSeparator; other keys go on to QTimeEdit. Two records run side
 * by side: m_typed for the current section, and m_run for all digits since typing began, which
 * lets a whole time be typed from the minutes. Clicks, steps, focus and other non-modifier keys
 * clear both through forgetTyping.
 */
#include "terminal/settings/TimeField.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace
{
bool isSeparator(const QString& text)
{
    return text == QStringLiteral(":") || text == QStringLiteral("：") ||
           text == QStringLiteral(".") || text == QStringLiteral(" ");
}
} // namespace

TimeField::TimeField(QWidget* parent) : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
    lineEdit()->installEventFilter(this);
}

void TimeField::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers plain = Qt::ShiftModifier | Qt::KeypadModifier;
    const QString text = event->text();
    // Shift and the keypad are allowed since they occur in plain typing; with Ctrl or Alt the key
    // is left to QTimeEdit.
    if (!(event->modifiers() & ~plain) && text.size() == 1) {
        if (text.at(0).isDigit()) {
            typeDigit(text.at(0).digitValue());
            event->accept();
            return;
        }
        if (isSeparator(text)) {
            typeSeparator();
            event->accept();
            return;
        }
    }
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        // Held for the next key (":" is typed with Shift): the typing goes on.
        break;
    default:
        forgetTyping();
    }
    QTimeEdit::keyPressEvent(event);
}

bool TimeField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit()) {
        // The filter sees the press before the line edit does, so old digits are dropped before
        // the caret moves.
        if (event->type() == QEvent::MouseButtonPress) {
            forgetTyping();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Once the click has placed the caret; a drag that selected text keeps it.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!lineEdit()->hasSelectedText()) {
                        setSelectedSection(currentSection());
                    }
                },
                Qt::QueuedConnection);
        }
    }
    return QTimeEdit::eventFilter(watched, event);
}

void TimeField::focusInEvent(QFocusEvent* event)
{
    forgetTyping();
    QTimeEdit::focusInEvent(event);
}

void TimeField::stepBy(int steps)
{
    forgetTyping();
    QTimeEdit::stepBy(steps);
}

void TimeField::forgetTyping()
{
    m_run.clear();
    m_typed.clear();
    m_complete = false;
    m_movedOn = false;
}

// Replaces one part of the time and keeps the other. The value must be in the section's range,
// which typeDigit ensures. The section stays selected as a whole.
void TimeField::setSection(Section section, int value)
{
    const QTime now = time();
    setTime(section == HourSection ? QTime(value, now.minute()) : QTime(now.hour(), value));
    setCurrentSection(section);
    setSelectedSection(section);
}

// Starts the minutes afresh but keeps m_run, so a run such as "224" can still grow to "2245".
void TimeField::moveToMinutes()
{
    m_typed.clear();
    m_complete = false;
    setCurrentSection(MinuteSection);
    setSelectedSection(MinuteSection);
}

void TimeField::typeDigit(int digit)
{
    const Section section = currentSection() == MinuteSection ? MinuteSection : HourSection;
    if (m_run.isEmpty()) {
        m_runInMinutes = section == MinuteSection;
        // Kept because the digits that follow overwrite the minutes, and typeSeparator may have to
        // bring them back.
        m_runBefore = time();
    }
    m_run += QString::number(digit);
    m_movedOn = false;
    if (m_runInMinutes && m_run.size() > 4) {
        // A fifth digit begins a new time.
        m_run = QString::number(digit);
        m_runBefore = time();
    } else if (m_runInMinutes && m_run.size() >= 3) {
        // The last two digits are the minutes: "224" gives 02:24 at first, then "2245" gives
        // 22:45. "190" would be 1:90, so it falls through as a minute digit, and "1900" then gives
        // 19:00.
        const int hour = m_run.left(m_run.size() - 2).toInt();
        const int minute = m_run.right(2).toInt();
        if (hour <= 23 && minute <= 59) {
            setTime(QTime(hour, minute));
            moveToMinutes();
            return;
        }
    }
    const int most = section == HourSection ? 23 : 59;
    if (m_typed.isEmpty() || m_complete) {
        m_typed.clear();
        m_complete = false;
    }
    m_typed += QString::number(digit);
    int value = m_typed.toInt();
    // Hour "2" then "5" makes 25, so 5 becomes the hour.
    if (value > most) {
        // No such hour or minute: the digit starts the section again.
        m_typed = QString::number(digit);
        value = digit;
    }
    setSection(section, value);
    // Full after two digits, or when no second digit could fit: hour 3 is complete since 30
    // exceeds 23, while hour 2 waits.
    m_complete = m_typed.size() == 2 || value * 10 > most;
    if (m_complete && section == HourSection) {
        moveToMinutes();
        m_movedOn = true;
    }
}

void TimeField::typeSeparator()
{
    // Both are copied before the reset, as the choice below depends on them.
    const bool movedOn = m_movedOn;
    const QString run = m_run;
    m_run.clear();
    m_movedOn = false;
    if (currentSection() != MinuteSection) {
        // After "19" typed in the hour the caret has already moved on, so the separator leaves the
        // time alone. At 08:30 with the caret in the minutes, "19" first makes 08:19; the
        // separator then turns it into 19:30.
        moveToMinutes();
    } else if (!movedOn && m_runInMinutes && !run.isEmpty() && run.size() <= 2 &&
               run.toInt() <= 23) {
        // The digits typed where the minutes were are the hour ("19:").
        setTime(QTime(run.toInt(), m_runBefore.minute()));
        moveToMinutes();
    } else {
        moveToMinutes();
    }
}

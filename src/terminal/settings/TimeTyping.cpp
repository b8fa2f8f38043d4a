/*
 * Turns typed digits and separators into a time and the section the next digit goes to. The class
 * holds no time of its own: the caller passes the current place in and applies the one it gets
 * back. Two buffers run side by side, the digits of the current section and the whole run since
 * the last forget(), so the caller must call forget() whenever the caret moves.
 */
#include "terminal/settings/TimeTyping.h"

bool TimeTyping::isSeparator(const QString& text)
{
    return text == QStringLiteral(":") || text == QStringLiteral("：") ||
           text == QStringLiteral(".") || text == QStringLiteral(" ");
}

void TimeTyping::forget()
{
    m_run.clear();
    m_typed.clear();
    m_complete = false;
    m_movedOn = false;
}

TimeTyping::Place TimeTyping::minutesOf(const QTime& time)
{
    m_typed.clear();
    m_complete = false;
    return {time, Section::Minute};
}

TimeTyping::Place TimeTyping::digit(int digit, const Place& now)
{
    const Section section = now.section;
    if (m_run.isEmpty()) {
        m_runInMinutes = section == Section::Minute;
        m_runBefore = now.time;
    }
    m_run += QString::number(digit);
    m_movedOn = false;
    // For digits begun in the minutes, "224" reads as 02:24 and "2245" as 22:45. A run that is no
    // time, such as "190", falls through and fills the minutes alone.
    if (m_runInMinutes && m_run.size() > 4) {
        // A fifth digit begins a new time.
        m_run = QString::number(digit);
        m_runBefore = now.time;
    } else if (m_runInMinutes && m_run.size() >= 3) {
        const int hour = m_run.left(m_run.size() - 2).toInt();
        const int minute = m_run.right(2).toInt();
        if (hour <= 23 && minute <= 59) {
            return minutesOf(QTime(hour, minute));
        }
    }
    const int most = section == Section::Hour ? 23 : 59;
    if (m_complete) {
        m_typed.clear();
        m_complete = false;
    }
    m_typed += QString::number(digit);
    int value = m_typed.toInt();
    if (value > most) {
        // No such hour or minute: the digit starts the section again.
        m_typed = QString::number(digit);
        value = digit;
    }
    const QTime time =
        section == Section::Hour ? QTime(value, now.time.minute()) : QTime(now.time.hour(), value);
    // An hour of 3 is full at once since 30 > 23, while 2 waits for a second digit.
    m_complete = m_typed.size() == 2 || value * 10 > most;
    if (m_complete && section == Section::Hour) {
        m_movedOn = true;
        return minutesOf(time);
    }
    return {time, section};
}

TimeTyping::Place TimeTyping::separator(const Place& now)
{
    const bool movedOn = m_movedOn;
    const QString run = m_run;
    m_run.clear();
    m_movedOn = false;
    // From 08:30, "19" makes the minutes 19; the separator then gives 19:30, taking the minutes
    // back from m_runBefore.
    if (now.section == Section::Minute && !movedOn && m_runInMinutes && !run.isEmpty() &&
        run.size() <= 2 && run.toInt() <= 23) {
        // The digits typed where the minutes were are the hour ("19:").
        return minutesOf(QTime(run.toInt(), m_runBefore.minute()));
    }
    return minutesOf(now.time);
}

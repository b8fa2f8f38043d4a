#pragma once
// A time of day typed digit by digit into its hour and its minutes: digits fill the section
// they are typed into, an hour of two digits (or one that cannot take a second) moves on to the
// minutes, a separator moves to the minutes, and "19:00" or "1900" typed anywhere is 19:00.
#include <QString>
#include <QTime>

class TimeTyping
{
public:
    enum class Section { Hour, Minute };
    // The time and the section the next digit goes to.
    struct Place {
        QTime time;
        Section section = Section::Hour;
    };

    // What a digit or a separator (":", "：", ".", " ") typed at now leaves.
    Place digit(int digit, const Place& now);
    Place separator(const Place& now);
    static bool isSeparator(const QString& text);
    // The caret was put somewhere else (a tap, a step of the wheel, another key): the next
    // digit starts its section again.
    void forget();

private:
    Place minutesOf(const QTime& time);

    // The digits typed since the caret was put somewhere, whether they began in the minutes,
    // and the time before the first of them: a run of three or four digits begun in the
    // minutes is a whole time ("2245"), and a separator after digits begun there makes them the
    // hour ("19:").
    QString m_run;
    bool m_runInMinutes = false;
    QTime m_runBefore;
    // The digits typed into the current section, and whether they fill it (the next digit
    // starts it again).
    QString m_typed;
    bool m_complete = false;
    // Typing the hour moved on to the minutes: the separator the user types next is that step.
    bool m_movedOn = false;
};

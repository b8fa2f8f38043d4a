#pragma once
// A time of day (HH:mm) that the user sets with the arrow keys or by typing it: digits fill the
// hour or the minutes where the caret is, an hour of two digits (or one that cannot take a
// second) moves on to the minutes, and "19:00" or "1900" typed anywhere in the box is 19:00.
#include <QTimeEdit>

class TimeField : public QTimeEdit
{
    Q_OBJECT
public:
    explicit TimeField(QWidget* parent = nullptr);

    // A step (an arrow key, the wheel, the step buttons) ends the typing: the next digit starts
    // the section again.
    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Clicks land on the box's text: the section clicked takes what is typed next, as a whole.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typeDigit(int digit);
    void typeSeparator();
    void setSection(Section section, int value);
    void moveToMinutes();
    void forgetTyping();

    // The digits typed since the caret was put somewhere (a click, a separator, another key),
    // whether they began in the minutes, and the time before the first of them: a run of three
    // or four digits begun in the minutes is a whole time ("2245"), and a separator after digits
    // begun there makes them the hour ("19:").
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

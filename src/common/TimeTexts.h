#pragma once
// Text forms of the times of day and server times that lists and detail screens show, and the
// size a text takes when laid out within a box.
#include <QDateTime>
#include <QFont>
#include <QSizeF>
#include <QString>

class TimeTexts
{
public:
    TimeTexts() = delete;

    // HHMM as "HH:MM" (1230 -> 12:30, 930 -> 09:30); any value not of 3 or 4 digits -> "".
    static QString numberTimeChangeStringTime(qint32 time);
    // Server time with every "T" a blank, cut to yyyy-MM-dd HH:mm / yyyy-MM-dd / ...HH:mm:ss.
    static QString stringDeleteTStringAndOnlyMinute(const QString& serverTime);
    static QString stringDeleteTStringAndOnlyDay(const QString& serverTime);
    static QString stringDeleteTStringAndOnlySecends(const QString& serverTime);
    // "HHmm" of a date (08:30 -> 0830).
    static QString stringHourAndMinute(const QDateTime& date);
    // The name of an attendance state: 1 迟到, 2 早退, 3 请假, 4 缺卡, anything else 正常.
    static QString numberStateReturnStringState(qint32 state);
};

// The size text takes when laid out in lines within maxSize (a zero size for no text).
QSizeF sizeWithFont(const QString& text, const QFont& font, const QSizeF& maxSize);

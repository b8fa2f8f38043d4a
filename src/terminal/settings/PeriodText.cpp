/*
 * Converts weekdays and times of day between their stored form (a string of digits, an HHMM
 * number) and the text that labels show. The functions keep no state and check no ranges.
 */
#include "terminal/settings/PeriodText.h"

QString PeriodText::transDayToDayString(const QString& day)
{
    static const QStringList labels = {QStringLiteral("一、"), QStringLiteral("二、"),
                                       QStringLiteral("三、"), QStringLiteral("四、"),
                                       QStringLiteral("五、"), QStringLiteral("六")};
    // Sunday is gathered apart so that it leads wherever it stands in the input. Other characters,
    // 0, 8 and 9 are skipped.
    QString leading;
    QString trailing;
    for (const QChar c : day) {
        const int digit = c.digitValue();
        if (digit == 7) {
            leading += QStringLiteral("日、");
        } else if (digit >= 1 && digit <= 6) {
            trailing += labels.at(digit - 1);
        }
    }
    return leading + trailing;
}

QString PeriodText::timeString(qint64 hhmm)
{
    return QStringLiteral("%1:%2")
        .arg(hhmm / 100, 2, 10, QLatin1Char('0'))
        .arg(hhmm % 100, 2, 10, QLatin1Char('0'));
}

qint64 PeriodText::transStringTimeToIntTime(const QString& text)
{
    // The spaced separator goes first; if a bare colon is still there, the work restarts from the
    // original text. Text that is no number gives 0.
    QString digits = text;
    digits.remove(QStringLiteral(" : "));
    if (digits.contains(QLatin1Char(':'))) {
        digits = text;
        digits.remove(QLatin1Char(':'));
    }
    return digits.trimmed().toLongLong();
}

QString PeriodText::wheelString(const QTime& time)
{
    return time.toString(QStringLiteral("HH : mm"));
}

QList<int> PeriodText::splitDayStringToArray(const QString& day)
{
    QList<int> digits;
    for (const QChar c : day) {
        if (c.isDigit()) {
            digits.append(c.digitValue());
        }
    }
    return digits;
}

/*
 * Turns a note's raw values into what the rows show, by cutting text and switching on the status.
 */
#include "attendance/leave/LeaveNoteText.h"

namespace LeaveNoteText
{

QString minutes(const QString& serverTime)
{
    // The cut counts characters and parses nothing: 10 for the date, 1 blank and 5 for "HH:mm"
    // make 16.
    return withoutT(serverTime).left(16);
}

QString withoutT(const QString& serverTime)
{
    QString text = serverTime;
    return text.replace(QLatin1Char('T'), QLatin1Char(' '));
}

QString statusText(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("待审核");
    case 1:
        return QStringLiteral("同意");
    case 2:
        return QStringLiteral("未同意");
    default:
        return {};
    }
}

QColor statusColor(int status)
{
    switch (status) {
    case 0:
        return {47, 186, 204};
    case 2:
        return {234, 101, 66};
    default:
        return {0, 209, 126};
    }
}

} // namespace LeaveNoteText

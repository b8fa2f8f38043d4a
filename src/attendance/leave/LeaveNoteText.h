#pragma once
// How the leave screens write a note's times and status: the service's "T" times shortened
// for rows, and the status texts with their colours.
#include <QColor>
#include <QString>

namespace LeaveNoteText
{
// "yyyy-MM-ddTHH:mm:ss" -> "yyyy-MM-dd HH:mm"; a shorter text keeps what it has.
QString minutes(const QString& serverTime);
// Every "T" replaced by a blank, seconds kept.
QString withoutT(const QString& serverTime);
// 0 "待审核", 1 "同意", 2 "未同意"; another status has no text.
QString statusText(int status);
// The colour of statusText; another status gets the agreed green.
QColor statusColor(int status);
} // namespace LeaveNoteText

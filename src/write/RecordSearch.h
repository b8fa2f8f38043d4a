#pragma once
// Looks for the record a write of unknown outcome may have made, in the list that shows it:
// page after page, newest first, until a row is the record, a page is the last, a page cannot
// be had, or enough pages were looked at (a record written moments ago is among the newest).
// And how a listed row is told to be that record: by its time to the minute, or by a time no
// older than the write.
#include "write/WriteFlow.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace RecordSearch
{
using Answer = std::function<void(WriteFlow::Found found)>;

// What one page tells: the record is on it (Yes), it is not (No, with the cursor of the next
// page, none when this page was the last), or the page could not be had (Unknown).
struct Page {
    WriteFlow::Found found = WriteFlow::Found::No;
    std::optional<QVariant> next;
};
using PageAnswer = std::function<void(const Page& page)>;
// Asks for the page at cursor; answers at most once (the request layer drops the answer of a
// request whose owner has gone, and the search then ends unanswered).
using AskPage = std::function<void(const QVariant& cursor, PageAnswer page)>;

constexpr int kPagesLooked = 10;

// Asks from the first cursor on and answers once.
void run(const QVariant& first, AskPage ask, Answer answer, int pages = kPagesLooked);

// A time as sent ("yyyy-MM-dd HH:mm:ss") or as a list shows it (a "T" between date and time,
// maybe a fraction), cut to the minute.
QString minuteOf(const QString& time);
bool sameMinute(const QString& listed, const QString& sent);
// A time the service gave the record by its own clock, not older than the moment the write
// went out (less a margin for clocks that disagree): a record from before the write is another.
bool isSince(const QString& listed, const QDateTime& sentAt);
} // namespace RecordSearch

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

// What of a record's planned time the user chose, and so tells the record apart.
enum class Planned {
    Chosen,    // day and time: the record is planned for that minute
    DayChosen, // the day, at a time of day the form filled in: any time of that day
    Now,       // neither: the form filled in "now", the moment of the press that made the record
};
// Whether a listed planned time is the one a press sent (planned, "yyyy-MM-dd HH:mm[:ss]"). A
// time the form filled in as "now" is not the user's and differs from one press to the next, on
// a form opened anew or after a restart: the record of an earlier press was planned at that
// press, no older than since (the first send the press may repeat, WriteFlow::lookUpSince) less
// what a press may wait before it goes, and not after the look-up.
bool samePlanned(const QString& listed, const QString& planned, Planned how,
                 const QDateTime& since);
} // namespace RecordSearch

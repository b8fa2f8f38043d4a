#include "write/RecordSearch.h"

#include "platform/Clock.h"

#include <memory>

namespace
{
// How far the service's clock may run behind the device's before a record written just now
// reads as older than its write.
constexpr int kClockMarginSecs = 10 * 60;

void askFrom(const QVariant& cursor, int left, std::shared_ptr<RecordSearch::AskPage> ask,
             std::shared_ptr<RecordSearch::Answer> answer)
{
    (*ask)(cursor, [left, ask, answer](const RecordSearch::Page& page) {
        if (page.found != WriteFlow::Found::No || !page.next || left <= 1) {
            (*answer)(page.found);
            return;
        }
        askFrom(*page.next, left - 1, ask, answer);
    });
}
} // namespace

void RecordSearch::run(const QVariant& first, AskPage ask, Answer answer, int pages)
{
    askFrom(first, pages, std::make_shared<AskPage>(std::move(ask)),
            std::make_shared<Answer>(std::move(answer)));
}

QString RecordSearch::minuteOf(const QString& time)
{
    QString text = time.trimmed();
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    return text.left(16);
}

bool RecordSearch::sameMinute(const QString& listed, const QString& sent)
{
    const QString minute = minuteOf(sent);
    return minute.size() == 16 && minuteOf(listed) == minute;
}

namespace
{
// A time as sent or listed, to the second; invalid when it cannot be read.
QDateTime readTime(const QString& time)
{
    QString text = time.trimmed();
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    return QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

bool RecordSearch::isSince(const QString& listed, const QDateTime& sentAt)
{
    if (!sentAt.isValid()) {
        return false;
    }
    const QDateTime when = readTime(listed);
    // A row without a readable time cannot be tied to the write.
    return when.isValid() && when >= sentAt.addSecs(-kClockMarginSecs);
}

bool RecordSearch::samePlanned(const QString& listed, const QString& planned, Planned how,
                               const QDateTime& since)
{
    switch (how) {
    case Planned::Chosen:
        return sameMinute(listed, planned);
    case Planned::DayChosen: {
        const QString day = minuteOf(planned).left(10);
        return day.size() == 10 && minuteOf(listed).left(10) == day;
    }
    case Planned::Now: {
        // The device's own clock made it, at the press or as the form opened (a form that takes
        // no time more than minutes past refuses it), and the press may have waited for an
        // earlier write before it went: the margin that covers a service's clock covers that.
        // A record planned for later is another, planned by choice.
        const QDateTime when = readTime(listed);
        return isSince(listed, since) && when <= Clock::now().addSecs(60);
    }
    }
    return false;
}

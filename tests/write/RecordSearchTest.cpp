// Looking for a record through a list's pages: where the search stops, and how a listed time is
// tied to the write.
#include "write/RecordSearch.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using Found = WriteFlow::Found;

// A list of `pages` full pages (cursors 0, 1, 2...) whose page `hit` holds the record and whose
// page `broken` cannot be had; answers what the search found and how many pages it asked.
std::pair<std::optional<Found>, int> search(int pages, int hit, int broken, int cap)
{
    std::optional<Found> found;
    int asked = 0;
    RecordSearch::run(
        0,
        [&](const QVariant& cursor, RecordSearch::PageAnswer page) {
            ++asked;
            const int index = cursor.toInt();
            if (index == broken) {
                page({Found::Unknown, std::nullopt});
            } else if (index == hit) {
                page({Found::Yes, std::nullopt});
            } else {
                page({Found::No,
                      index + 1 < pages ? std::optional<QVariant>(index + 1) : std::nullopt});
            }
        },
        [&](Found f) { found = f; }, cap);
    return {found, asked};
}
} // namespace

TEST(RecordSearchTest, PagesAreAskedUntilTheRecordTheLastPageAFailureOrTheCap)
{
    struct Case {
        const char* name;
        int pages, hit, broken, cap;
        Found found;
        int asked;
    };
    const Case cases[] = {
        {"on the third page", 5, 2, -1, 10, Found::Yes, 3},
        {"on no page", 3, -1, -1, 10, Found::No, 3},
        {"a page cannot be had", 5, 4, 1, 10, Found::Unknown, 2},
        {"beyond the pages looked at", 20, 15, -1, 10, Found::No, 10},
    };
    for (const Case& c : cases) {
        const auto [found, asked] = search(c.pages, c.hit, c.broken, c.cap);
        ASSERT_TRUE(found.has_value()) << c.name;
        EXPECT_EQ(*found, c.found) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
    }
}

TEST(RecordSearchTest, ListedTimesAreTiedToTheWrite)
{
    EXPECT_TRUE(RecordSearch::sameMinute("2030-01-01T08:00:59.5", "2030-01-01 08:00:00"));
    EXPECT_FALSE(RecordSearch::sameMinute("2030-01-01T08:01:00", "2030-01-01 08:00:59"));
    EXPECT_FALSE(RecordSearch::sameMinute("", "")) << "no time is no match";

    const QDateTime sent = QDateTime::fromString("2030-01-01 08:00:00", "yyyy-MM-dd HH:mm:ss");
    EXPECT_TRUE(RecordSearch::isSince("2030-01-01T08:00:01", sent));
    EXPECT_TRUE(RecordSearch::isSince("2030-01-01 07:55:00", sent)) << "a clock a little behind";
    EXPECT_FALSE(RecordSearch::isSince("2030-01-01 07:30:00", sent)) << "a record from before";
    EXPECT_FALSE(RecordSearch::isSince("", sent));
    EXPECT_FALSE(RecordSearch::isSince("2030-01-01 08:00:01", QDateTime()));
}

// A planned time tells the record apart only as far as the user chose it: a time the form filled
// in as "now" was the moment of the earlier press, whatever the press looking now has filled in.
TEST(RecordSearchTest, APlannedTimeCountsOnlyAsFarAsItWasChosen)
{
    using Planned = RecordSearch::Planned;
    const QDateTime since = QDateTime::currentDateTime().addSecs(-120);
    const auto at = [&](int secs) {
        return since.addSecs(secs).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    };
    const QString laterPress = since.addSecs(300).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const struct {
        const char* name;
        QString listed;
        QString planned;
        Planned how;
        bool same;
    } cases[] = {
        {"now: the first press's moment", at(0), laterPress, Planned::Now, true},
        {"now: planned as the form opened", at(-180), laterPress, Planned::Now, true},
        {"now: a record from long before", at(-3600), laterPress, Planned::Now, false},
        {"now: one planned for later is another", at(7200), laterPress, Planned::Now, false},
        {"chosen: the minute", at(0), at(0), Planned::Chosen, true},
        {"chosen: another minute", at(0), laterPress, Planned::Chosen, false},
        {"a day chosen: any time of it", "2030-01-02T08:00:00", "2030-01-02 17:45",
         Planned::DayChosen, true},
        {"a day chosen: another day", "2030-01-03T08:00:00", "2030-01-02 08:00", Planned::DayChosen,
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordSearch::samePlanned(c.listed, c.planned, c.how, since), c.same) << c.name;
    }
}

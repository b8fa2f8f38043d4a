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

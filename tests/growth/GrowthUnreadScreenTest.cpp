// The unread likes and comments against the in-process sandbox: the entries listed, a
// record's first picture loaded rather than the whole list, and a tap that opens the record,
// marks the entry read and lowers the badge by that record's entries; back from a record whose
// write went unanswered, the list loads under its own header only.
#include "growth/record/GrowthUnreadScreen.h"
#include "GrowthSession.h"
#include "growth/record/GrowthRecordScreen.h"
#include "growth/record/GrowthUnreadCell.h"
#include "platform/ImageView.h"
#include "platform/RefreshControl.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "platform/WebImageLoading.h"
#include "uicore/ProgressOverlay.h"
#include "write/UnsettledWrites.h"

#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

class GrowthUnreadScreenTest : public growthsession::GrowthScreenTest
{
protected:
    // The parent's unread list, shown and loaded; null when it did not open or stayed empty.
    GrowthUnreadScreen* openLoadedList()
    {
        logIn(QStringLiteral("parent"), 1);
        auto* vc = qobject_cast<GrowthUnreadScreen*>(Storyboard::instantiate(
            QStringLiteral("GrowthProcess"), QStringLiteral("CGProcess_noReadViewController")));
        if (!vc) {
            return nullptr;
        }
        nav->pushViewController(vc, false);
        return waitUntil([vc] { return !vc->dataSource().isEmpty() && requestsIdle(); }) ? vc
                                                                                         : nullptr;
    }
};

TEST_F(GrowthUnreadScreenTest, ListsEntriesAndOpensTheirRecord)
{
    auto* vc = openLoadedList();
    ASSERT_TRUE(vc);
    const auto entries = vc->dataSource();

    int pictureRow = -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).pic_thumbnail().count(QLatin1Char(',')) >= 2) {
            pictureRow = i;
        }
    }
    ASSERT_GE(pictureRow, 0);
    vc->tableView()->scrollToRow(IndexPath{0, pictureRow}, TableView::ScrollPosition::Top, false);
    QApplication::processEvents();
    auto* cell =
        qobject_cast<GrowthUnreadCell*>(vc->tableView()->cellForRow(IndexPath{0, pictureRow}));
    ASSERT_TRUE(cell && cell->contextImage());
    EXPECT_EQ(WebImageLoading::currentURL(cell->contextImage()).toString(),
              entries.at(pictureRow).firstPicture());

    const QString record = entries.first().grow_up_id();
    int sameRecord = 0;
    for (const auto& e : entries) {
        sameRecord += e.grow_up_id() == record ? 1 : 0;
    }
    Application::sharedApplication().setApplicationIconBadgeNumber(10);
    vc->didSelectRow(vc->tableView(), IndexPath{0, 0});
    auto* detail = qobject_cast<GrowthRecordScreen*>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->growth_id(), record);
    ASSERT_TRUE(waitUntil(
        [] { return Application::sharedApplication().applicationIconBadgeNumber() < 10; }));
    EXPECT_EQ(Application::sharedApplication().applicationIconBadgeNumber(), 10 - sameRecord);
    EXPECT_EQ(sent(18, 13).last().value("id").toString(), entries.first().noRead_id());
}

// The service may still be silent when the user comes back from a record whose comment went
// unanswered: the list's load then holds nothing but its own header, and the list takes taps.
TEST_F(GrowthUnreadScreenTest, BackFromARecordWhoseWriteWentUnansweredLoadsUnderTheHeaderOnly)
{
    auto* vc = openLoadedList();
    ASSERT_TRUE(vc);
    vc->didSelectRow(vc->tableView(), IndexPath{0, 0});
    ASSERT_NE(nav->topViewController(), vc);
    ASSERT_TRUE(waitUntil([] { return requestsIdle() && ProgressOverlay::visibleCount() == 0; }));

    growthsession::ReplyGate gate;
    hold(18, 12, &gate);
    const auto loads = sent(18, 12).size();
    UnsettledWrites::ended(); // the record's comment went unanswered
    nav->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return sent(18, 12).size() == loads + 1; }));
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0) << "no overlay holds the list";
    EXPECT_TRUE(vc->tableView()->refreshHeader()->isRefreshing());
    gate.open();
    EXPECT_TRUE(waitUntil(
        [vc] { return requestsIdle() && !vc->tableView()->refreshHeader()->isRefreshing(); }));
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
}

} // namespace

// The list-screen kit on a shown screen: the table follows the screen's size, the no-data
// picture follows the row count, pulls reach the screen's loads one at a time, and the footer
// stops paging at the last page.
#include "ui/ListScreenKit.h"
#include "platform/ImageView.h"
#include "support/ScreenTestEvents.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QGridLayout>

namespace
{

// A paged list as a screen holds it: the rows loaded so far, a page size, and the loads the
// kit asked for.
class PagedScreen : public QWidget, private TableViewDataSource
{
public:
    static constexpr int kPage = 20;

    PagedScreen()
    {
        resize(375, 667);
        kit = new ListScreenKit(this, this, nullptr);
        kit->tableView()->registerCell(QStringLiteral("row"),
                                       [] { return new TableViewCell(QStringLiteral("row")); });
        kit->setLoadFirstPage([this] { ++firstLoads; });
        kit->setLoadNextPage([this] { ++nextLoads; });
        show();
    }

    // A reply with a page of rows arrives.
    void answer(int rows, bool first)
    {
        loaded = first ? rows : loaded + rows;
        kit->reloadData();
        kit->endLoading(rows == kPage);
    }

    int numberOfRows(TableView*, int) override { return loaded; }
    TableViewCell* cellForRow(TableView* tableView, const IndexPath&) override
    {
        ++cellsAsked;
        return tableView->dequeueReusableCell(QStringLiteral("row"));
    }

    ListScreenKit* kit = nullptr;
    int loaded = 0;
    int firstLoads = 0;
    int nextLoads = 0;
    int cellsAsked = 0;
};

RefreshControl* headerOf(const PagedScreen& screen)
{
    return screen.kit->tableView()->refreshHeader();
}

RefreshControl* footerOf(const PagedScreen& screen)
{
    return screen.kit->tableView()->refreshFooter();
}

TEST(ListScreenKitTest, TableAndPictureFollowTheScreenSizeAndTheRowCount)
{
    PagedScreen screen;
    TableView* table = screen.kit->tableView();
    EXPECT_EQ(table->objectName(), QStringLiteral("tableView"));
    EXPECT_EQ(table->parentWidget(), &screen);
    EXPECT_EQ(table->geometry(), screen.rect());
    // Nothing is said about the data before the first answer.
    EXPECT_FALSE(screen.kit->isEmptyShown());
    EXPECT_TRUE(footerOf(screen)->isHidden());

    screen.answer(0, true);
    ImageView* picture = screen.kit->emptyView();
    EXPECT_TRUE(screen.kit->isEmptyShown());
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(picture->objectName(), QStringLiteral("noDataImageView"));
    EXPECT_TRUE(footerOf(screen)->isHidden()); // nothing to page
    EXPECT_EQ(picture->geometry().center(), screen.rect().center());
    EXPECT_NEAR(picture->width(), screen.width() / 2, 2);

    screen.resize(320, 568);
    EXPECT_EQ(table->geometry(), screen.rect());
    EXPECT_EQ(picture->geometry().center(), screen.rect().center());
    EXPECT_NEAR(picture->width(), screen.width() / 2, 2);

    // Pulling down on the picture reaches the table under it.
    QWidget* under = screen.childAt(picture->geometry().center());
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under == table || table->isAncestorOf(under));

    screen.answer(PagedScreen::kPage, true);
    EXPECT_FALSE(screen.kit->isEmptyShown());
    EXPECT_FALSE(picture->isVisible());
    EXPECT_FALSE(footerOf(screen)->isHidden());
    EXPECT_EQ(screen.kit->rowCount(), PagedScreen::kPage);

    screen.kit->showEmpty(true);
    EXPECT_TRUE(picture->isVisible());
    screen.kit->showEmpty(false);
    EXPECT_FALSE(picture->isVisible());
}

TEST(ListScreenKitTest, PullsCallTheLoadsOneAtATimeAndTheLastPageStopsPaging)
{
    PagedScreen screen;
    TableView* table = screen.kit->tableView();
    screen.kit->beginRefreshing();
    EXPECT_EQ(screen.firstLoads, 1);
    EXPECT_TRUE(screen.kit->isLoading());
    screen.answer(PagedScreen::kPage, true);
    EXPECT_FALSE(screen.kit->isLoading());
    EXPECT_EQ(headerOf(screen)->state(), RefreshControl::State::Idle);

    // Pulling up past the last row asks for the next page.
    table->setContentOffset(table->contentHeight());
    screentest::drag(table->viewport(), QPoint(100, 500), QPoint(0, -200));
    EXPECT_EQ(screen.nextLoads, 1);
    EXPECT_TRUE(footerOf(screen)->isRefreshing());

    // While a page loads, pulling down is refused rather than mixing two answers.
    headerOf(screen)->beginRefreshing();
    EXPECT_EQ(screen.firstLoads, 1);
    EXPECT_FALSE(headerOf(screen)->isRefreshing());

    // A short page is the last: the footer says so and loads nothing more.
    screen.answer(5, false);
    EXPECT_EQ(screen.loaded, PagedScreen::kPage + 5);
    EXPECT_FALSE(screen.kit->isLoading());
    EXPECT_EQ(footerOf(screen)->state(), RefreshControl::State::NoMoreData);
    EXPECT_EQ(footerOf(screen)->stateText(), QStringLiteral("没有更多数据了"));
    footerOf(screen)->beginRefreshing();
    EXPECT_EQ(screen.nextLoads, 1);

    // While the first page reloads, pulling up is refused; a full first page pages again.
    screen.kit->beginRefreshing();
    EXPECT_EQ(screen.firstLoads, 2);
    screen.answer(PagedScreen::kPage, true);
    EXPECT_EQ(footerOf(screen)->state(), RefreshControl::State::Idle);
    headerOf(screen)->beginRefreshing();
    footerOf(screen)->beginRefreshing();
    EXPECT_EQ(screen.nextLoads, 1);
    EXPECT_FALSE(footerOf(screen)->isRefreshing());

    // Ending a load stops header and footer both.
    screen.kit->endLoading(true);
    footerOf(screen)->beginRefreshing();
    EXPECT_EQ(screen.nextLoads, 2);
    screen.kit->endLoading(true);
    EXPECT_FALSE(headerOf(screen)->isRefreshing());
    EXPECT_FALSE(footerOf(screen)->isRefreshing());
}

TEST(ListScreenKitTest, TwentyThousandRowsMakeOnlyTheVisibleCells)
{
    // What keeps a long list fast (the table bench times it): cells only for the rows in view.
    PagedScreen screen;
    screen.answer(20000, true);
    TableView* table = screen.kit->tableView();
    table->setContentOffset(table->contentHeight() / 2);
    testsupport::processEventsFor(10);
    EXPECT_EQ(screen.kit->rowCount(), 20000);
    const int screenful = screen.height() / table->rowHeight() + 2;
    EXPECT_LE(table->liveCellCount(), 2 * screenful);
    // Rows are asked for only where the table showed: at the top, then in the middle.
    EXPECT_LE(screen.cellsAsked, 4 * screenful);
    EXPECT_FALSE(screen.kit->isEmptyShown());
}

} // namespace

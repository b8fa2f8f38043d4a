// The notice screens against the in-process sandbox: paging by the last row's cursor, a stale
// load-more after a reload, stepping through a list in the detail (also when a step fails),
// the icon badge rule, deleting received and own notices, search, a push-opened detail and
// the read status it opens.
#include "messages/MessagesScenes.h"
#include "messages/NoticeDetailScreen.h"
#include "messages/NoticeListHolder.h"
#include "messages/NoticeListScreen.h"
#include "messages/NoticeReadStatusScreen.h"
#include "messages/NoticeSearchView.h"
#include "messages/NoticeSession.h"
#include "messages/NotificationListCell.h"
#include "messages/NotificationListView.h"
#include "messages/NotificationStatusView.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "sandbox/SeedData.h"
#include "sandbox/handlers/NoticeHandlers.h"
#include "support/Lookup.h"
#include "support/OpenRowChecks.h"
#include "support/SandboxScreenFixture.h"
#include "support/ScreenTestEvents.h"
#include "support/TestSupport.h"
#include "support/UserTyping.h"
#include "ui/ElidedLabel.h"
#include "ui/ListScreenKit.h"
#include "ui/RowActionButton.h"
#include "uicore/AlertPresenter.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QThread>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

// Runs the notice screens in a real window against the sandbox. Tests open the list with
// openList(), move between segments with showPage() and open a notice with openRow(), then compare
// what is shown with the contexts that sent() collects from the server. The helpers wait until the
// loading they start has ended, so a test can look at rows and records straight after them.
// NoticeListHolder, the alerts, the badge and the user defaults are shared by the process and have
// to be put back between tests.
class NoticeScreensTest : public SandboxScreenFixture
{
protected:
    // The scenes must be registered before a test instantiates a screen by name, and the holder is
    // emptied because it would still carry the list of an earlier test. The navigation controller
    // starts on a plain screen, so a notice screen is pushed as it would be in use.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        registerMessagesScenes();
        NoticeListHolder::resetForTesting();
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }

    // Replaces the navigation stack with an empty screen while the sandbox is still running, and
    // only then stops it. The badge belongs to the shared application and would otherwise reach
    // the next test.
    void TearDown() override
    {
        window.setRootViewController(new ViewController);
        Application::sharedApplication().setApplicationIconBadgeNumber(0);
        stopSandbox();
    }

    // Signs in, pushes the list and waits for page 1, the segment that it opens on. The checks are
    // not fatal because fatal assertions need a function that returns void; after a failed login
    // the calls below still run.
    NoticeListScreen* openList(const QString& user, int userType)
    {
        EXPECT_TRUE(noticesession::logInAs(seed, user, userType));
        auto* vc = qobject_cast<NoticeListScreen*>(Storyboard::instantiate(
            QStringLiteral("Notification"), QStringLiteral("NotificationViewController")));
        nav->pushViewController(vc, false);
        EXPECT_TRUE(waitUntil([vc] { return vc->page(1) && loaded(vc->page(1)); }));
        return vc;
    }

    // Both conditions matter: the list has taken in its page, and no other request is open whose
    // reply could still change what is shown.
    static bool loaded(NotificationListView* page)
    {
        return !page->kit()->isLoading() && requestsIdle();
    }

    // The page of a segment, selected and loaded.
    static NotificationListView* showPage(NoticeListScreen* vc, int segment)
    {
        vc->changeSwitch()->setCurrentIndex(segment);
        // A page may be missing, as the fourth is for a parent. The check tests the pointer before
        // the wait uses it.
        NotificationListView* page = vc->page(segment);
        EXPECT_TRUE(page && waitUntil([page] { return loaded(page); }));
        return page;
    }

    static void loadMore(NotificationListView* page)
    {
        // Starts the same load that pulling at the footer would, without the gesture, and returns
        // once its rows are in.
        page->beginLoadMore();
        EXPECT_TRUE(waitUntil([page] { return loaded(page); }));
    }

    QList<QVariantMap> sent(int command2)
    {
        // Contexts come in the order of arrival, so value(0) is the oldest and last() the newest.
        // clearRecords() empties the list, which lets a test count from a chosen point.
        QList<QVariantMap> contexts;
        for (const sandbox::RecordedRequest& r : server.receivedRequests()) {
            if (r.json.value("command").toInt() == 10 && r.json.value("command2") == command2) {
                contexts << r.json.value("context").toMap();
            }
        }
        return contexts;
    }

    NoticeDetailScreen* openRow(NotificationListView* page, int row)
    {
        // Selects the row by calling the handler directly, so it need not be scrolled into view.
        // The detail is then the top screen; its model arriving ends the first wait, and the
        // second covers whatever else opening it sent.
        page->didSelectRow(page->tableView(), IndexPath{0, row});
        auto* detail = qobject_cast<NoticeDetailScreen*>(nav->topViewController());
        EXPECT_TRUE(detail && waitUntil([detail] { return detail->detailsModel().has_value(); }));
        waitForRequests();
        return detail;
    }

    static QString shownTitle(NoticeDetailScreen* detail)
    {
        // Needs a detail that has already built its title label, so open it with openRow() or wait
        // for its model first.
        return detail->findChild<QLabel*>(QStringLiteral("titleLabel"))->text();
    }

    static QPushButton* link(NoticeDetailScreen* detail, const char* name)
    {
        // Null when the detail has no such link. Tests rely on this at the ends of a list and for
        // a detail opened by a push.
        return detail->findChild<QPushButton*>(QLatin1String(name));
    }

    void step(NoticeDetailScreen* detail, const char* name)
    {
        // Looked up afresh on each call rather than kept by the test, since which links exist
        // changes with the position in the list.
        QPushButton* button = link(detail, name);
        ASSERT_TRUE(button);
        button->click();
        waitForRequests();
        // Lets events that the reply left in the queue run before the caller reads titles and
        // links.
        QCoreApplication::processEvents();
    }

    // Taps the "删除" of the confirmation that is up.
    static bool confirm()
    {
        if (!waitUntil([] { return !AlertPresenter::shareInstance().alertViews().isEmpty(); })) {
            return false;
        }
        // The newest alert is taken, in case an older one is still up.
        AlertView* alert = AlertPresenter::shareInstance().alertViews().last();
        // A plain notice with a single button is no confirmation, and index 1 below would be out
        // of range for it.
        if (alert->buttons().size() < 2) {
            return false;
        }
        alert->buttons().at(1)->click();
        return true;
    }

    // Swipes a row open by dragging it to the left on the table.
    static NotificationListCell* swipeOpen(NotificationListView* page, int row)
    {
        QWidget* viewport = page->tableView()->viewport();
        // The row's rectangle is in the coordinates of the whole content. Taking off the scroll
        // offset gives the point in the viewport, where the mouse events are sent.
        const QRect rect = page->tableView()->rectForRow(IndexPath{0, row});
        const QPoint from(viewport->width() - 30,
                          rect.center().y() - page->tableView()->contentOffset());
        screentest::press(viewport, from);
        // Four moves of 50 make a drag of 200 to the left. In a viewport 375 wide it runs from x
        // 345 to x 145, and the release is at the last point reached.
        for (int i = 1; i <= 4; ++i) {
            screentest::move(viewport, from - QPoint(50 * i, 0));
        }
        screentest::release(viewport, from - QPoint(200, 0));
        // Null if the row has no cell at the moment, so callers check it before use.
        return static_cast<NotificationListCell*>(page->tableView()->cellForRow(IndexPath{0, row}));
    }

    sandbox::SeedData seed;
    AppWindow window;
    // Created anew in SetUp() and made the window's root there.
    NavigationController* nav = nullptr;
};

TEST_F(NoticeScreensTest, PagesLoadTenRowsAtATimeByTheLastRowsCursor)
{
    NoticeListScreen* vc = openList(QStringLiteral("teacher"), 0);
    EXPECT_EQ(vc->changeSwitch()->count(), 4);
    EXPECT_EQ(vc->changeSwitch()->currentIndex(), 1);
    // The first request is that of the page the list opens on: status 0 asks for unread notices,
    // and sortid 0 for the first page.
    const QVariantMap unread = sent(1).value(0);
    EXPECT_EQ(testsupport::entry(unread, "status").toInt(), 0);
    EXPECT_EQ(testsupport::entry(unread, "sortid").toInt(), 0);
    EXPECT_EQ(unread.value("pagesize").toInt(), 10);
    ASSERT_FALSE(vc->page(1)->listData().isEmpty());
    for (const NotificationListModel& row : vc->page(1)->listData()) {
        EXPECT_TRUE(row.isUnread());
    }

    NotificationListView* all = showPage(vc, 0);
    ASSERT_EQ(all->listData().size(), 10);
    // The cursor is the sortid of the last row loaded, not a page number or a row count, so it
    // stays right when rows are added above.
    const int cursor = all->endNotiID();
    EXPECT_EQ(cursor, all->listData().last().sortid.toInt());
    // Forgets the first pages, so the load-more must be the only 10/1 request found below.
    server.clearRecords();
    loadMore(all);
    ASSERT_EQ(sent(1).size(), 1);
    EXPECT_EQ(sent(1).value(0).value("sortid").toInt(), cursor);
    EXPECT_EQ(sent(1).value(0).value("status").toInt(), 2);
    ASSERT_EQ(all->listData().size(), 20);
    // Twenty rows with twenty different ids show that the second page follows the first without
    // repeating its last row.
    QSet<QString> ids;
    for (const NotificationListModel& row : all->listData()) {
        ids.insert(row.notiID);
    }
    EXPECT_EQ(ids.size(), 20);

    // Paging on until a short page: the footer then says there is no more.
    for (int i = 0;
         i < 10 && all->tableView()->refreshFooter()->state() != RefreshControl::State::NoMoreData;
         ++i) {
        loadMore(all);
    }
    EXPECT_EQ(all->tableView()->refreshFooter()->state(), RefreshControl::State::NoMoreData);
    // From 20 rows, four full pages lead to 60 and a page of 6 ends the list, because fewer than
    // 10 rows mean that none follow.
    EXPECT_EQ(all->listData().size(), 66);

    // The sent-by-me page asks 10/9 and shows review states.
    NotificationListView* mine = showPage(vc, 3);
    ASSERT_FALSE(mine->listData().isEmpty());
    EXPECT_FALSE(sent(9).isEmpty());
    auto* cell = static_cast<NotificationListCell*>(mine->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    // The review state is what sets these rows apart from the received ones, so its label must not
    // be blank.
    EXPECT_FALSE(cell->reviewLabel()->text().isEmpty());
}

TEST_F(NoticeScreensTest, AParentHasNoSentByMePageAndSearchesByTitle)
{
    NoticeListScreen* vc = openList(QStringLiteral("parent"), 1);
    // One segment fewer than the teacher's four: the sent-by-me page is left out, and the right
    // button offers the search.
    EXPECT_EQ(vc->changeSwitch()->count(), 3);
    EXPECT_EQ(vc->rightBtnItem()->currentTitle(), QStringLiteral("搜索"));
    vc->navBarButtonItemAction(vc->rightBtnItem());
    NoticeSearchView* search = vc->searhView();
    ASSERT_TRUE(search);
    EXPECT_EQ(search->type(), NotificationListView::SearchReceived);

    // An empty return only closes the keyboard.
    server.clearRecords();
    search->textFieldShouldReturn();
    // Nothing is expected to happen, so there is no condition to wait for. Events run for a short
    // while to give a wrong request the time to arrive.
    testsupport::processEventsFor(50);
    EXPECT_TRUE(sent(10).isEmpty());

    search->textField()->setText(QStringLiteral("运动会"));
    search->textFieldShouldReturn();
    ASSERT_TRUE(waitUntil([search] { return !search->listView()->listData().isEmpty(); }));
    // The search goes out as 10/10 with the typed title. mes_type 1 goes with the SearchReceived
    // type checked above.
    EXPECT_EQ(sent(10).value(0).value("title").toString(), QStringLiteral("运动会"));
    EXPECT_EQ(sent(10).value(0).value("mes_type").toInt(), 1);
    for (const NotificationListModel& row : search->listView()->listData()) {
        EXPECT_TRUE(row.message_type_name.contains(QStringLiteral("运动会")));
    }

    // The return key closes the keyboard, so the button now closes the panel. A result opens
    // its detail; coming back leaves the keyboard closed and the button as it was.
    testsupport::tap(search->textField());
    testsupport::typeKey(search->textField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([search] {
        return search->searchButton()->isSelected() && !search->listView()->listData().isEmpty();
    }));
    search->listView()->didSelectRow(search->listView()->tableView(), IndexPath{0, 0});
    auto* detail = qobject_cast<NoticeDetailScreen*>(nav->topViewController());
    ASSERT_TRUE(detail);
    // The holder has taken over the kind of list the detail was opened from, here the found
    // notices and not the page behind the search.
    EXPECT_EQ(NoticeListHolder::shareInstance().type, NotificationListView::SearchReceived);
    nav->popViewController(false);
    testsupport::processEventsFor(50);
    EXPECT_FALSE(search->textField()->hasFocus());
    EXPECT_TRUE(search->searchButton()->isSelected());

    // Back closes the search first, then the screen.
    vc->navBarButtonItemAction(vc->backBtnItem());
    EXPECT_FALSE(vc->searhView());
    // One press of back takes away only the search; the list screen itself must still be on top.
    EXPECT_EQ(nav->topViewController(), vc);
}

TEST_F(NoticeScreensTest, ALoadMoreAskedBeforeAReloadIsDropped)
{
    NoticeListScreen* vc = openList(QStringLiteral("teacher"), 0);
    NotificationListView* all = showPage(vc, 0);
    ASSERT_EQ(all->listData().size(), 10);
    // A copy, so it keeps the first page as it was while the view's own list changes.
    const QList<NotificationListModel> firstPage = all->listData();

    // Later pages answer slowly, so the reload's first page arrives before them.
    const sandbox::HandlerTable table =
        sandbox::noticeHandlers(std::make_shared<sandbox::SeedData>());
    sandbox::SandboxServer::Handler list;
    // Picks the sandbox's usual handler for 10/1 out of the table, so that the scripted one can
    // delay it and still answer with real pages.
    for (const sandbox::HandlerEntry& entry : table) {
        if (entry.command == 10 && entry.command2 == 1) {
            list = entry.handler;
        }
    }
    server.setHandler(10, 1, [list](const QVariantMap& request) {
        // Any sortid other than 0 marks a later page; only those are held back, by 400
        // milliseconds.
        if (request.value("context").toMap().value("sortid").toInt() != 0) {
            QThread::msleep(400);
        }
        return list(request);
    });
    // The order is the point of the test: the load-more is asked first and answered last, so its
    // rows belong to a list that the reload has since replaced.
    all->beginLoadMore();
    all->reloadData();
    waitForRequests();
    // Gives the late reply time to be applied, if it were going to be, before the rows are
    // counted.
    testsupport::processEventsFor(100);
    // Rows added from the stale page would make 20.
    ASSERT_EQ(all->listData().size(), 10);
    for (int i = 0; i < firstPage.size(); ++i) {
        EXPECT_EQ(all->listData().at(i).notiID, firstPage.at(i).notiID);
    }
    // Dropping the reply must also end the loading state, or the list would accept no further
    // load.
    EXPECT_FALSE(all->kit()->isLoading());
}

// A long title ends in "…" where a notice gets one line: its row and the detail's links.
TEST_F(NoticeScreensTest, LongTitlesEndInAnEllipsisOnTheirOneLine)
{
    const QString longTitle =
        QStringLiteral("关于二〇二六至二〇二七学年第一学期期末考试安排及寒假放假时间的通知");
    // The cell stands alone, without a table, so its size has to be set by hand before the title
    // has a width to be shortened to.
    NotificationListCell row(NotificationListCell::identifierFor(false, true));
    row.resize(375, 64);
    row.show();
    row.titleLabel()->setText(longTitle);
    auto* title = qobject_cast<ElidedLabel*>(row.titleLabel());
    ASSERT_TRUE(title);
    // text() keeps the full title while shownText() holds the shortened one, so code reading the
    // label still gets the whole title.
    EXPECT_EQ(title->text(), longTitle);
    EXPECT_TRUE(title->shownText().endsWith(QChar(0x2026)));
    // The ellipsis alone does not prove a fit; the shortened text is measured in the label's own
    // font against its width.
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->shownText()), title->width());
    EXPECT_LE(title->geometry().right(), row.width());

    NoticeListScreen* vc = openList(QStringLiteral("teacher"), 0);
    NotificationListView* all = showPage(vc, 0);
    // Row 1 is opened so that the step below lands on row 2, which has a neighbour on either side
    // and so shows both links.
    NoticeDetailScreen* detail = openRow(all, 1);
    ASSERT_TRUE(detail);
    // The links take their titles from the holder's list. The titles are changed before the step,
    // since it is the step that makes the links anew.
    for (NotificationListModel& model : *NoticeListHolder::shareInstance().allNoti) {
        model.message_type_name = longTitle;
    }
    step(detail, "nextLink");
    for (const char* name : {"previousLink", "nextLink"}) {
        QPushButton* button = link(detail, name);
        ASSERT_TRUE(button) << name;
        // Here the shortening is in the button's text itself, unlike the label above, which keeps
        // the two apart.
        EXPECT_TRUE(button->text().endsWith(QChar(0x2026))) << name;
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width());
    }
}

TEST_F(NoticeScreensTest, TheDetailStepsThroughItsListAndKeepsItsPlaceWhenAStepFails)
{
    NoticeListScreen* vc = openList(QStringLiteral("teacher"), 0);
    NotificationListView* all = showPage(vc, 0);
    // Copied so that later titles are compared with the list as it was when the detail was opened.
    const QList<NotificationListModel> rows = all->listData();
    NoticeDetailScreen* detail = openRow(all, 0);
    ASSERT_TRUE(detail);
    EXPECT_EQ(shownTitle(detail), rows.at(0).message_type_name);
    // The first row has nothing before it, so there is no link at all rather than a disabled one.
    EXPECT_FALSE(link(detail, "previousLink"));
    ASSERT_TRUE(link(detail, "nextLink"));
    EXPECT_EQ(sent(2).last().value("id").toString(), rows.at(0).notiID);

    step(detail, "nextLink");
    // The holder's index moves together with the notice shown; the two must agree, as the next
    // step starts from the index.
    EXPECT_EQ(NoticeListHolder::shareInstance().selectIndex, 1);
    EXPECT_EQ(shownTitle(detail), rows.at(1).message_type_name);
    EXPECT_TRUE(link(detail, "previousLink"));

    // The step fails: notice, index and the next step stay in agreement.
    server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly);
    step(detail, "nextLink");
    EXPECT_EQ(NoticeListHolder::shareInstance().selectIndex, 1);
    EXPECT_EQ(shownTitle(detail), rows.at(1).message_type_name);
    // Takes away the alert that the failed step raised before going on.
    AlertPresenter::shareInstance().removeAllObject();
    step(detail, "nextLink");
    // The retry leads from 1 to 2. Had the failed step already moved the index, this one would
    // reach 3 and skip a notice.
    EXPECT_EQ(NoticeListHolder::shareInstance().selectIndex, 2);
    EXPECT_EQ(shownTitle(detail), rows.at(2).message_type_name);

    step(detail, "previousLink");
    EXPECT_EQ(shownTitle(detail), rows.at(1).message_type_name);

    // A picture notice shows its first picture, with the album mark for several.
    int withPictures = -1;
    // Finds a picture notice by its flag in place of a fixed row number, so the test does not
    // depend on where the sandbox's data has one.
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).hasimage == QLatin1String("1")) {
            withPictures = i;
            break;
        }
    }
    ASSERT_GE(withPictures, 0);
    // Goes back to the list first, so the next detail opens from there as it would for a user.
    nav->popViewController(false);
    detail = openRow(all, withPictures);
    EXPECT_TRUE(detail->findChild<QWidget*>(QStringLiteral("imageView")));
}

TEST_F(NoticeScreensTest, TheBadgeDropsOncePerUnreadNoticeAndNeverBelowZero)
{
    NoticeListScreen* vc = openList(QStringLiteral("teacher"), 0);
    NotificationListView* unread = vc->page(1);
    // Rows 0, 1 and 2 are all opened below.
    ASSERT_GE(unread->listData().size(), 3);
    const QList<NotificationListModel> unreadRows = unread->listData();
    Application& app = Application::sharedApplication();
    // Two on the badge but three unread notices to open, so the third would take it below zero if
    // nothing stopped it.
    app.setApplicationIconBadgeNumber(2);

    NoticeDetailScreen* detail = openRow(unread, 0);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 1);
    step(detail, "nextLink");
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    // Back to row 0, then on to rows 1 and 2. The first two were counted already and row 2 is new,
    // yet the badge stays at 0.
    step(detail, "previousLink");
    step(detail, "nextLink");
    step(detail, "nextLink");
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);

    // Opened from the all page: a read notice leaves the badge alone, an unread one counts once.
    app.setApplicationIconBadgeNumber(3);
    nav->popViewController(false);
    NotificationListView* all = showPage(vc, 0);
    int readRow = -1;
    int unreadRow = -1;
    // The three notices opened above. They must not be chosen as the unread example, as they no
    // longer count.
    const QSet<QString> counted = {unreadRows.at(0).notiID, unreadRows.at(1).notiID,
                                   unreadRows.at(2).notiID};
    // Takes the first row of each kind; the conditions on -1 keep later matches from replacing it.
    for (int i = 0; i < all->listData().size(); ++i) {
        const NotificationListModel& row = all->listData().at(i);
        if (!row.isUnread() && readRow < 0) {
            readRow = i;
        } else if (row.isUnread() && unreadRow < 0 && !counted.contains(row.notiID)) {
            // Notices already opened are read on the service by now.
            unreadRow = i;
        }
    }
    // A read notice must exist, as the three opened above are read by now. A further unread one on
    // this page is optional, so that half is skipped when there is none.
    ASSERT_GE(readRow, 0);
    openRow(all, readRow);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 3);
    nav->popViewController(false);
    if (unreadRow >= 0) {
        openRow(all, unreadRow);
        EXPECT_EQ(app.applicationIconBadgeNumber(), 2);
        // The table may hold no cell for this row, and then only the badge is checked. If it does,
        // the unread mark must be gone without a reload.
        auto* cell = static_cast<NotificationListCell*>(
            all->tableView()->cellForRow(IndexPath{0, unreadRow}));
        EXPECT_TRUE(!cell || !cell->isUnreadMarked());
    }
}

TEST_F(NoticeScreensTest, DeletingReceivedAndOwnNoticesRemovesThemForGood)
{
    NoticeListScreen* vc = openList(QStringLiteral("teacher"), 0);
    NotificationListView* all = showPage(vc, 0);
    // Kept by id, because the rows move up after the delete and positions no longer name the same
    // notice.
    const QString first = all->listData().at(0).notiID;
    NotificationListCell* cell = swipeOpen(all, 0);
    ASSERT_TRUE(cell);
    // A received notice has a single action, so the row opens by one button's width.
    EXPECT_EQ(cell->offset(), NotificationListCell::kActionWidth);
    ASSERT_EQ(cell->actions().size(), 1);
    cell->actions().at(0)->click();
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(waitUntil([&] { return all->listData().value(0).notiID != first; }));
    // Received notices are deleted through 10/7; the own notice further down goes through 10/6.
    EXPECT_EQ(sent(7).last().value("ids").toString(), first);
    // The row leaving the view is not enough: the list is loaded again to show that the service
    // has dropped the notice too.
    all->reloadData();
    waitForRequests();
    ASSERT_TRUE(waitUntil([all] { return loaded(all); }));
    ASSERT_FALSE(all->listData().isEmpty());
    for (const NotificationListModel& row : all->listData()) {
        EXPECT_NE(row.notiID, first);
    }

    // An own notice pending review opens to two buttons; delete asks first.
    NotificationListView* mine = showPage(vc, 3);
    int pending = -1;
    for (int i = 0; i < mine->listData().size(); ++i) {
        if (mine->listData().at(i).status_name == QLatin1String("0")) {
            pending = i;
            break;
        }
    }
    ASSERT_GE(pending, 0);
    const QString own = mine->listData().at(pending).notiID;
    // Taken before the delete, because the wait below looks for exactly one row fewer.
    const auto before = mine->listData().size();
    cell = swipeOpen(mine, pending);
    ASSERT_TRUE(cell);
    // Two actions, so the row opens twice as far as the received one.
    EXPECT_EQ(cell->offset(), 2 * NotificationListCell::kActionWidth);
    // Beside its two buttons the row still says which notice it is: its title and whole date;
    // the review state shows whole or, where the date leaves too little room, not at all.
    const int buttonsLeft = cell->width() - cell->openWidth();
    for (QLabel* label : {cell->titleLabel(), cell->dateLabel()}) {
        EXPECT_TRUE(testsupport::readsWholeBeside(cell, buttonsLeft, label));
    }
    if (cell->reviewLabel()->isVisibleTo(cell)) {
        EXPECT_TRUE(testsupport::readsWholeBeside(cell, buttonsLeft, cell->reviewLabel()));
    }
    RowActionButton* remove = cell->actions().at(0);
    EXPECT_EQ(remove->type, 0);
    // The button carries the model of its own row, so the delete goes to the notice that was
    // swiped and not to whatever is at that position later.
    EXPECT_EQ(remove->noti_Model.notiID, own);
    EXPECT_TRUE(remove->homework_id.isEmpty());
    remove->click();
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(waitUntil([&] { return mine->listData().size() == before - 1; }));
    EXPECT_EQ(sent(6).last().value("ids").toString(), own);
}

// A found notice whose delete the service took without answering: the search runs again when
// the delete ends, so the notice is no longer listed among what was found; also a search made
// with an empty text, which lists every notice.
TEST_F(NoticeScreensTest, AFoundNoticeWhoseDeleteWentUnansweredLeavesTheFoundList)
{
    // Both ways of searching run in one session, so the server's records and the deleted notices
    // of the first round are still there in the second.
    for (const bool emptyText : {false, true}) {
        SCOPED_TRACE(emptyText ? "an empty search text" : "searched by its title");
        NoticeListScreen* vc = openList(QStringLiteral("teacher"), 0);
        NotificationListView* mine = showPage(vc, 3);
        ASSERT_FALSE(mine->listData().isEmpty());
        // Copied by value: the row it comes from goes away during the test, while its id and title
        // are needed to the end.
        const NotificationListModel target = mine->listData().at(0);
        vc->showSearchView();
        NoticeSearchView* search = testsupport::found(vc->searhView(), "the search");
        ASSERT_EQ(search->type(), NotificationListView::SearchMine);
        if (emptyText) {
            // The search button while the text is being edited searches it as it is.
            search->textField()->setFocus();
            // The button is not selected while the field is being edited. Only in that state does
            // pressing it search; otherwise it would close the panel.
            ASSERT_TRUE(waitUntil([&] { return !search->searchButton()->isSelected(); }));
            search->searchOrDismiss();
        } else {
            search->textField()->setText(target.message_type_name);
            search->textFieldShouldReturn();
        }
        NotificationListView* found = search->listView();
        // Looks for the notice by id, as another notice could have the same title.
        auto listed = [&] {
            for (const NotificationListModel& row : found->listData()) {
                if (row.notiID == target.notiID) {
                    return true;
                }
            }
            return false;
        };
        ASSERT_TRUE(waitUntil([&] { return listed() && requestsIdle(); }));

        // Keeps the sandbox's own delete handler. The replacement runs it, so the notice really is
        // deleted, and then withholds the answer, which leaves the app unable to tell whether the
        // delete worked.
        const auto remove = server.handler(10, 6);
        server.setHandler(10, 6, [remove](const QVariantMap& request) {
            remove(request);
            return sandbox::SandboxServer::noReply();
        });
        // Counts are compared with these starting points and not with fixed numbers, because the
        // second round starts with the records of the first.
        const auto searches = sent(10).size();
        const auto deletes = sent(6).size();
        found->deleteNotice(target.notiID, true);
        EXPECT_TRUE(waitUntil([&] { return !listed() && requestsIdle(); }))
            << "the search runs again when the delete ends";
        // The new search is what removes the row. Taking it out of the list locally without asking
        // again would fail here.
        EXPECT_GT(sent(10).size(), searches);
        // Exactly one delete went out: an unanswered write must not be sent again by itself.
        EXPECT_EQ(sent(6).size(), deletes + 1);
        // Put back so that the next round wraps the real handler and not this silent one.
        server.setHandler(10, 6, remove);
    }
}

// A hostile list: markup in a title shows as the text it is, and a row sent twice is listed
// once.
TEST_F(NoticeScreensTest, ServiceMarkupShowsAsTextAndARowSentTwiceIsListedOnce)
{
    const QString title =
        QStringLiteral("<b>放假</b><img src=\"/tmp/x.png\"><font size=7>通知</font>");
    server.setHandler(10, 1, [title](const QVariantMap&) {
        const QVariantMap row{{"id", "9001"},
                              {"sortid", "9001"},
                              {"message_type_name", title},
                              {"send_name", "<a href='x'>王丽</a>"},
                              {"status", "0"},
                              {"get_date", "2026-12-11T08:00:00"}};
        // The same row twice in one reply; the id, not the position, decides that the second is
        // left out.
        return sandbox::SandboxServer::listContext({row, row});
    });
    NoticeListScreen* vc = openList(QStringLiteral("teacher"), 0);
    NotificationListView* unread = vc->page(1);
    ASSERT_EQ(unread->listData().size(), 1);
    auto* cell = static_cast<NotificationListCell*>(unread->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel()->text(), title);
    // The text alone would not settle it, since a label returns its source string in either case.
    // Plain format is what keeps QLabel from detecting the tags and rendering them.
    EXPECT_EQ(cell->titleLabel()->textFormat(), Qt::PlainText);
}

// A push for a notice the service no longer has says what the service answered, not a blank
// detail.
TEST_F(NoticeScreensTest, APushForANoticeSinceDeletedShowsTheServicesRefusal)
{
    ASSERT_TRUE(noticesession::logInAs(seed, QStringLiteral("parent"), 1));
    auto* detail = qobject_cast<NoticeDetailScreen*>(Storyboard::instantiate(
        QStringLiteral("Notification"), QStringLiteral("NotificationDetailsVC")));
    // A push names its notice by original_id. It is set before the screen is pushed, so the detail
    // has the id when it comes to load.
    detail->setUserinfo({{QStringLiteral("original_id"), QStringLiteral("4999")}});
    nav->pushViewController(detail, false);
    ASSERT_TRUE(waitUntil([] {
        for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
            // The refusal is accepted in either place, the alert's text or its name.
            if (item->text() == QStringLiteral("通知不存在") ||
                item->name() == QStringLiteral("通知不存在")) {
                return true;
            }
        }
        return false;
    }));
    // The refused reply must not leave a model behind, not even an empty one.
    EXPECT_FALSE(detail->detailsModel().has_value());
}

TEST_F(NoticeScreensTest, APushOpensItsNoticeWhoseReadStatusAsksByItsOwnId)
{
    ASSERT_TRUE(noticesession::logInAs(seed, QStringLiteral("teacher"), 0));
    // The holder still holds an earlier list: the read status must not take its row.
    NoticeListHolder::shareInstance().allNoti =
        QList<NotificationListModel>{NotificationListModel::fromDictionary(
            {{QStringLiteral("notiID"), QStringLiteral("5001")}})};
    auto* detail = qobject_cast<NoticeDetailScreen*>(Storyboard::instantiate(
        QStringLiteral("Notification"), QStringLiteral("NotificationDetailsVC")));
    detail->setUserinfo({{QStringLiteral("original_id"), QStringLiteral("5003")}});
    nav->pushViewController(detail, false);
    ASSERT_TRUE(waitUntil([detail] { return detail->detailsModel().has_value(); }));
    EXPECT_EQ(sent(2).last().value("id").toString(), QStringLiteral("5003"));
    // A detail opened by a push belongs to no list, so it has no steps, although the holder still
    // has a row.
    EXPECT_FALSE(link(detail, "previousLink"));
    EXPECT_FALSE(link(detail, "nextLink"));
    EXPECT_FALSE(shownTitle(detail).isEmpty());

    detail->goReadStatusVC();
    auto* status = qobject_cast<NoticeReadStatusScreen*>(nav->topViewController());
    ASSERT_TRUE(status);
    waitForRequests();
    ASSERT_EQ(sent(8).size(), 1);
    // The id is that of the notice shown, 5003, and not the 5001 left in the holder.
    EXPECT_EQ(sent(8).value(0).value("id").toString(), QStringLiteral("5003"));
    EXPECT_EQ(testsupport::entry(sent(8).value(0), "status").toInt(), 0);
    // Goes to the second page, back and to the second again. Each page asks once, on its first
    // showing, so the three changes add one request to make two.
    status->segmentView()->setCurrentIndex(1);
    status->segmentView()->setCurrentIndex(0);
    status->segmentView()->setCurrentIndex(1);
    waitForRequests();
    EXPECT_EQ(sent(8).size(), 2);
    EXPECT_EQ(sent(8).value(1).value("status").toInt(), 1);

    // Without a notice nothing is asked.
    server.clearRecords();
    auto* empty = new NoticeReadStatusScreen;
    nav->pushViewController(empty, false);
    // Waits for anything that was sent before concluding that nothing was.
    waitForRequests();
    EXPECT_TRUE(sent(8).isEmpty());
}

// Offline, the read status's pages send before they build their tables: the request layer's
// refusal must reach them afterwards, as an alert over an empty page.
TEST_F(NoticeScreensTest, TheReadStatusOpenedOfflineShowsTheAlertOverAnEmptyPage)
{
    ASSERT_TRUE(noticesession::logInAs(seed, QStringLiteral("teacher"), 0));
    auto* detail = qobject_cast<NoticeDetailScreen*>(Storyboard::instantiate(
        QStringLiteral("Notification"), QStringLiteral("NotificationDetailsVC")));
    detail->setUserinfo({{QStringLiteral("original_id"), QStringLiteral("5003")}});
    nav->pushViewController(detail, false);
    // The detail is loaded while still online, since the read status can only be opened from a
    // notice that is there.
    ASSERT_TRUE(waitUntil([detail] { return detail->detailsModel().has_value(); }));
    waitForRequests();
    server.clearRecords();

    // The request layer reads this flag as the state of the network, so the sandbox can keep
    // running while the app takes itself to be offline.
    UserDefaults::standardUserDefaults().setBool(false, "com.isReachabilityKey");
    detail->goReadStatusVC();
    auto* status = qobject_cast<NoticeReadStatusScreen*>(nav->topViewController());
    ASSERT_TRUE(status);
    const QString unstable = QStringLiteral("您当前的网络不稳定，请检查网络或稍候再试!");
    // The alert is waited for rather than expected at once, because the refusal reaches the pages
    // only after their tables have been built.
    ASSERT_TRUE(waitUntil([&] {
        for (AlertView* alert : AlertPresenter::shareInstance().alertViews()) {
            if (alert->text() == unstable) {
                return true;
            }
        }
        return false;
    }));
    QCoreApplication::processEvents();
    auto* page = status->findChild<NotificationStatusView*>(QStringLiteral("unReadView"));
    ASSERT_TRUE(page);
    auto* table = page->findChild<TableView*>(QStringLiteral("tableView"));
    ASSERT_TRUE(table);
    // The refused page still has its table, with no rows in it.
    EXPECT_EQ(table->numberOfRows(0), 0);
    // The request was refused inside the app, so the server saw nothing of it.
    EXPECT_TRUE(sent(8).isEmpty());
    // The defaults are shared and outlast this test, so the flag goes back to online for those
    // that follow.
    UserDefaults::standardUserDefaults().setBool(true, "com.isReachabilityKey");
}

} // namespace

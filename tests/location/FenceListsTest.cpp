// The fence lists against the sandbox: one terminal's fences with their rows and deletes, every
// terminal's fences kept under their IMEI while the terminal list changes, the teacher's way
// there through grades and classes, and the editor panel's radius texts and list.
#include "location/LocationScenes.h"
#include "location/fence/FenceEditCell.h"
#include "location/fence/FenceGradeListScreen.h"
#include "location/fence/FenceListScreen.h"
#include "location/fence/FenceRadiusSheetView.h"
#include "location/fence/FenceRowActions.h"
#include "location/fence/FenceRowCell.h"
#include "location/fence/FenceSettingView.h"
#include "location/fence/FenceTerminalHeaderView.h"
#include "location/fence/TerminalFenceListScreen.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/Button.h"
#include "session/FeatureRightsModel.h"
#include "support/HeldReply.h"
#include "support/Lookup.h"
#include "support/OpenRowChecks.h"
#include "support/ScreenTestEvents.h"
#include "terminal/TerminalTestSupport.h"
#include "ui/CheckMarkRowCell.h"
#include "ui/CustomSwitch.h"
#include "ui/ElidedLabel.h"
#include "ui/ListScreenKit.h"
#include "write/WriteFlow.h"

#include <QJsonDocument>
#include <QLabel>

using testsupport::waitUntil;

namespace
{
// The delete tests count on the sandbox giving this IMEI three fences, and they address them by
// row index. Other seed fences here would shift those indexes and counts.
const QString kFirst = QStringLiteral("860000000000001");

// Each test logs in, pushes a list through its storyboard scene and waits for the loads to end, so
// it starts from settled rows. Writes are then checked from both sides: contextsOf() shows what
// reached the service, and dataSource() or fencesOf() what the list made of the answer.
class FenceListsTest : public TerminalFixture
{
protected:
    void SetUp() override
    {
        TerminalFixture::SetUp();
        registerLocationScenes();
        // The editor as the lists open it: what they set on it is read back here.
        Storyboard::registerScene(QStringLiteral("Main"),
                                  QStringLiteral("AddNewFenceViewController"),
                                  [] { return new ViewController; });
    }

    // The seed identity with the fence rights of its kind; the demo account is told apart.
    void logInWithRights(const QString& user, int userType)
    {
        logIn(user, userType);
        BaseUser& session = BaseUser::shareInstance();
        session.setPermissionModel(
            FeatureRightsModel::fromDictionary({{"context", QVariantList{2, 122}}}));
        // Written on each login with true or false, not just for the demo user: the session is one
        // shared instance, and a flag set for one user would otherwise still hold for the next.
        session.setIsFreeExperience(user == sandbox::SeedData::demoUser());
    }

    // Pushes one terminal's list and returns once its load is over. The wait is an EXPECT because
    // gtest's ASSERT macros return without a value and cannot stand in a function that returns a
    // pointer; after a timeout the test therefore goes on with the list as it is.
    TerminalFenceListScreen* openOne(const QString& imei)
    {
        auto* list = push<TerminalFenceListScreen>("LocationSetting", "FenceSettingViewController",
                                                   {{"imei", imei}});
        EXPECT_TRUE(waitUntil([list] { return !list->kit()->isLoading(); }));
        return list;
    }

    FenceListScreen* openAll(const QVariantMap& properties = {})
    {
        auto* list = push<FenceListScreen>("Main", "CGMainFenceViewController", properties);
        EXPECT_TRUE(waitUntil([list] { return !list->kit()->isLoading(); }));
        // The terminals and their fences come by different requests, the fences asked for by IMEI.
        // Waiting only for the kit's loading state could return while sections still have no
        // fences, so the outstanding requests are waited for too.
        waitForRequests();
        return list;
    }

    // The properties the editor was opened with, after the press that opens it.
    QVariantMap editorInputs() const
    {
        // Qt keeps a property as dynamic only where the class does not declare one of that name.
        // The plain ViewController registered in SetUp lets names such as IMEI and fenceId turn up
        // here; a screen that declared them would drop out of this map.
        ViewController* top = nav->topViewController();
        QVariantMap inputs;
        for (const QByteArray& name : top->dynamicPropertyNames()) {
            inputs.insert(QString::fromUtf8(name), top->property(name.constData()));
        }
        return inputs;
    }
};

TEST_F(FenceListsTest, OneTerminalsRowsShowNameCentreRadiusAndAlarm)
{
    logInWithRights("parent", 1);
    TerminalFenceListScreen* list = openOne(kFirst);
    ASSERT_EQ(list->dataSource().size(), 3);
    EXPECT_EQ(list->rightBtnItem()->titleForState(Button::ControlState::Normal),
              QStringLiteral("新增"));
    struct Row {
        const char* name;
        bool alarm;
    };
    // The expected rows in the order the list shows them, index for index. The size assertion
    // above guards the loop: with fewer than three fences the test ends before a missing cell is
    // asked for.
    const Row rows[] = {{"学校", true}, {"家", true}, {"少年宫", false}};
    for (int r = 0; r < 3; ++r) {
        auto* cell = qobject_cast<FenceEditCell*>(list->tableView()->cellForRow(IndexPath{0, r}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->addressLabel()->text(), QString::fromUtf8(rows[r].name));
        EXPECT_EQ(cell->stateBtn()->isSelected(), rows[r].alarm) << r;
    }
    auto* school = qobject_cast<FenceEditCell*>(list->tableView()->cellForRow(IndexPath{0, 0}));
    // Longitude first, two decimals each.
    EXPECT_EQ(school->geographicLabel()->text(), QStringLiteral("经纬度：116.40,39.91"));
    EXPECT_EQ(school->scopeLabel()->text(), QStringLiteral("范围：500"));
    shoot("fence-one-terminal");

    auto* bare = openOne(QStringLiteral("860000000000006"));
    // The empty list's picture shows once its load has answered, which may come after the
    // list has been pushed on a busy machine.
    EXPECT_TRUE(waitUntil([bare] { return bare->kit()->isEmptyShown(); }));
    EXPECT_TRUE(bare->dataSource().isEmpty());
}

TEST_F(FenceListsTest, ADeleteSendsTheRowsFenceAndTheListShowsWhatTheServiceKept)
{
    logInWithRights("parent", 1);
    TerminalFenceListScreen* list = openOne(kFirst);
    // A copy, not a reference: the reload after the delete replaces the rows, and the identity is
    // still needed afterwards to check what was sent and to send the same delete again.
    const FenceModel home = list->dataSource().at(1);
    list->fenceEditCellDeleteBtnClicked(1);
    ASSERT_TRUE(waitUntil([list] { return list->dataSource().size() == 2; }));
    const QVariantMap sent = contextsOf(7, 30).last();
    // A delete travels as type 2 on the 7/30 request, with the fence inside mt_fence. Both the
    // fence's id and its terminal's IMEI have to be there.
    EXPECT_EQ(sent.value("type").toInt(), 2);
    EXPECT_EQ(sent.value("mt_fence").toMap().value("id"), home.identity);
    EXPECT_EQ(sent.value("mt_fence").toMap().value("imei").toString(), kFirst);

    // A refused delete (a fence the service no longer has) leaves the reloaded list as it is.
    list->actions()->remove(kFirst, home);
    ASSERT_TRUE(waitUntil([this] { return contextsOf(7, 30).size() == 2; }));
    waitForRequests();
    EXPECT_EQ(list->dataSource().size(), 2);
}

// Back leaves the list while a delete waits for its answer. The delete still ends, once and
// unheard, and the list opened again meanwhile loads when it ends: the fence is gone.
TEST_F(FenceListsTest, BackLeavesTheListDuringADeleteAndTheListShownNextLoadsWhenItEnds)
{
    logInWithRights("parent", 1);
    FenceListScreen* list = openAll();
    // fencesOf() gives an optional. Until the terminal's fences are in, value_or() makes it count
    // as an empty list, so the condition is simply false and polled again instead of reading an
    // optional without a value.
    ASSERT_TRUE(waitUntil(
        [&] { return list->fencesOf(kFirst).value_or(QList<FenceModel>()).size() == 3; }));
    const FenceModel home = list->fencesOf(kFirst)->at(1);
    // The hold has to be in place before the delete is sent; otherwise the answer could arrive
    // before back is pressed, and nothing would be left in flight to test.
    testsupport::HeldReply save(server, 7, 30);
    list->actions()->remove(kFirst, home);
    ASSERT_TRUE(waitUntil([this] { return contextsOf(7, 30).size() == 1; }));

    Button* back = testsupport::found(list->backBtnItem(), "the list's back button");
    EXPECT_TRUE(back->isEnabled()) << "back is free during the delete";
    screentest::click(back);
    // Only the address of the old list is compared. From here on the test works with the newly
    // pushed list and does not call into the one that was left.
    ASSERT_NE(nav->topViewController(), list) << "back left at once";

    FenceListScreen* again = openAll();
    // Looks for the fence by identity, which stays the same when rows move up. It asks the list
    // afresh on each call, so it can be polled across reloads.
    auto listed = [&] {
        for (const FenceModel& fence : again->fencesOf(kFirst).value_or(QList<FenceModel>())) {
            if (fence.identity == home.identity) {
                return true;
            }
        }
        return false;
    };
    // Shows that the new list first loaded with the fence still in it. Without this check the wait
    // below could pass on a list that never had the fence, and would prove nothing about a reload
    // at the delete's end.
    EXPECT_TRUE(listed()) << "the delete has not landed yet";
    save.release();
    EXPECT_TRUE(waitUntil([&] { return !listed(); })) << "the list shown loads when it ends";
    waitForRequests();
    EXPECT_EQ(contextsOf(7, 30).size(), 1) << "sent once";
}

// A delete whose answer was given up for lost while the service still holds it, pressed again on
// the row the reload still shows: nothing more is sent, the press waits for the first, and its
// late answer takes the row away. The lost answer is told as unknown.
TEST_F(FenceListsTest, ADeletePressedAgainWhileTheFirstIsKeptSendsNothingMoreAndShowsItsEnd)
{
    logInWithRights("parent", 1);
    TerminalFenceListScreen* list = openOne(kFirst);
    ASSERT_EQ(list->dataSource().size(), 3);
    const FenceModel home = list->dataSource().at(1);
    // The connect timeout keeps its default and the second one is cut to 1500 ms, so the held
    // delete is given up for lost within the test's waits. It is set before the delete goes out.
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    testsupport::HeldReply held(server, 7, 30);
    list->fenceEditCellDeleteBtnClicked(1);
    ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
    EXPECT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
    WriteFlow* flow = list->actions()->deleteFlow();
    // The flow has let go of the write while the sandbox still holds its request. That gap is what
    // the test needs: the row is back after the reload, yet the first delete can still take
    // effect.
    ASSERT_TRUE(waitUntil([&] { return !flow->isInFlight(); }));
    waitForRequests();
    ASSERT_EQ(list->dataSource().size(), 3) << "the service has not taken it yet";
    // Clears the first unknown-outcome alert. The check at the end looks for the same text, and
    // would otherwise find this one and take it for a second.
    AlertPresenter::shareInstance().removeAllObject();

    list->fenceEditCellDeleteBtnClicked(1);
    // The second press puts the flow in flight again, but waiting on the earlier write and not on
    // a request of its own.
    ASSERT_TRUE(waitUntil([&] { return flow->isWaitingForEarlierWrite(); }));
    // That nothing is sent has no condition to wait for, so events run for a fixed 300 ms. A
    // second request would arrive in that time and raise the held count from 1 to 2.
    testsupport::processEventsFor(300);
    EXPECT_EQ(held.count(), 1);
    held.release();
    ASSERT_TRUE(waitUntil([&] { return !flow->isInFlight(); }));
    EXPECT_TRUE(waitUntil([list] { return list->dataSource().size() == 2; }));
    waitForRequests();
    EXPECT_EQ(contextsOf(7, 30).size(), 1) << "sent once";
    for (const FenceModel& fence : list->dataSource()) {
        EXPECT_NE(fence.identity, home.identity);
    }
    EXPECT_FALSE(testsupport::alertWasShown(WriteFlow::unknownOutcomeText(), 100))
        << "the end was heard: no second unknown outcome";
}

// A delete pressed while another is on its way: the same fence again sends nothing more, another
// fence goes once the first has ended; both fences go.
TEST_F(FenceListsTest, ADeleteOfAnotherFenceWhileOneIsOnItsWayGoesAfterIt)
{
    logInWithRights("parent", 1);
    TerminalFenceListScreen* list = openOne(kFirst);
    ASSERT_EQ(list->dataSource().size(), 3);
    // Both fences are copied while the list is untouched. Rows 0 and 2 are used, so the deletes
    // are told apart by identity even after the rows have moved up.
    const FenceModel first = list->dataSource().at(0);
    const FenceModel second = list->dataSource().at(2);
    {
        testsupport::HeldReply held(server, 7, 30);
        list->fenceEditCellDeleteBtnClicked(0);
        ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
        list->fenceEditCellDeleteBtnClicked(0);
        // The first delete is still held, so the list has not reloaded and index 2 still means the
        // third fence. Three presses are to give two requests: the repeat on row 0 adds none, and
        // row 2 goes out after the release.
        list->fenceEditCellDeleteBtnClicked(2);
        testsupport::processEventsFor(300);
        EXPECT_EQ(held.count(), 1) << "the other goes once the first has ended";
        held.release();
        ASSERT_TRUE(waitUntil([&] { return contextsOf(7, 30).size() == 2; }));
    }
    // Three fences less the two deleted leaves one. The repeated press on row 0 must not take the
    // middle fence, which moves up to that index.
    EXPECT_TRUE(waitUntil([list] { return list->dataSource().size() == 1; }));
    waitForRequests();
    const QList<QVariantMap> sent = contextsOf(7, 30);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).value("mt_fence").toMap().value("id"), first.identity);
    EXPECT_EQ(sent.at(1).value("mt_fence").toMap().value("id"), second.identity);
}

TEST_F(FenceListsTest, TheDemoAccountMayAddButNotEditOrDelete)
{
    // logInWithRights() sets the free-experience flag only when this name equals the sandbox's
    // demo user. The rights model is the same as for the parent, so the refusals below come from
    // that flag.
    logInWithRights("9999999", 1);
    TerminalFenceListScreen* list = openOne(kFirst);
    ASSERT_FALSE(list->dataSource().isEmpty());
    list->fenceEditCellEditBtnClicked(0);
    EXPECT_TRUE(alertShows(QStringLiteral("体验账号无此权限")));
    EXPECT_EQ(nav->topViewController(), list);
    list->fenceEditCellDeleteBtnClicked(0);
    // Gives a delete that was wrongly sent the time to arrive. Counting right after the press
    // could find no request merely because it was still on its way.
    waitForRequests();
    EXPECT_TRUE(contextsOf(7, 30).isEmpty());
    list->goAddNewFenceVC();
    // Adding passes fenceId 0, while editing a row passes the fence's own identity. A plain
    // value() on a missing key would also read as 0 through toInt(), so it could not tell an
    // absent fenceId from one set to 0.
    EXPECT_EQ(testsupport::entry(editorInputs(), "fenceId").toInt(), 0);
    EXPECT_EQ(editorInputs().value("IMEI").toString(), kFirst);
}

// Fences are looked up by IMEI and not by section number. The test reverses the terminals and
// leaves one fence request unanswered; a list that kept fences by position would then show another
// terminal's rows in section 0.
TEST_F(FenceListsTest, SectionsKeepEachTerminalsFencesUnderItsImeiWhenTheListChanges)
{
    logInWithRights("parent", 1);
    FenceListScreen* list = openAll();
    const int n = int(list->dataSource().size());
    ASSERT_GE(n, 3);
    // Reversing the list moves the terminal at n - 1 to section 0. With at least three terminals
    // these are different sections, so a mix-up by index would show.
    const QString last = list->dataSource().at(n - 1).imei;
    const auto lastFences = list->fencesOf(last);
    ASSERT_TRUE(lastFences && !lastFences->isEmpty());
    // The fences are loaded at this point, as the line above proves; a collapsed section merely
    // reports no rows. The data and the table's row count are two different things in these
    // checks.
    EXPECT_EQ(list->tableView()->numberOfRows(n - 1), 0) << "sections start collapsed";

    // The next load lists the terminals in another order, and the fences of the terminal now
    // first fail to load: its section shows what its own terminal had, not another's.
    const auto listHandler = server.handler(7, 45);
    server.setHandler(7, 45, [listHandler](const QVariantMap& r) {
        QVariantMap reply = listHandler(r);
        QVariantList rows = reply.value("allTerminalSelResult").toList();
        std::reverse(rows.begin(), rows.end());
        reply.insert("allTerminalSelResult", rows);
        return reply;
    });
    const auto fenceHandler = server.handler(7, 29);
    // Only this terminal's request stays unanswered; the others still go to the sandbox's handler.
    // What its section shows after the refresh can therefore only be the fences kept from the
    // first load.
    server.setHandler(7, 29, [fenceHandler, last](const QVariantMap& r) {
        if (r.value("context").toMap().value("imei").toString() == last) {
            return sandbox::SandboxServer::noReply();
        }
        return fenceHandler(r);
    });
    list->kit()->beginRefreshing();
    // The new order is the sign that the refreshed terminal list has arrived. The fence requests
    // are waited for after that, so the unanswered one has ended before the section is opened.
    ASSERT_TRUE(waitUntil([list, last] { return list->dataSource().first().imei == last; }));
    waitForRequests();
    list->showOrHideSection(0);
    ASSERT_EQ(list->tableView()->numberOfRows(0), lastFences->size());
    auto* cell = qobject_cast<FenceRowCell*>(list->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->model().identity, lastFences->first().identity);
    EXPECT_EQ(cell->fenceDetailLbl()->text(),
              QStringLiteral("范围：%1米").arg(lastFences->first().radius.toString()));
    AlertPresenter::shareInstance().removeAllObject();
    shoot("fence-all-terminals");

    // A long name ends in "…" before the radius instead of running under it.
    FenceModel longName = lastFences->first();
    longName.name = QStringLiteral("阳光实验小学东门对面的少年宫与图书馆之间的小公园");
    cell->setModel(longName);
    auto* name = qobject_cast<ElidedLabel*>(cell->fenceNameLbl());
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->shownText().endsWith(QChar(0x2026))) << name->shownText().toStdString();
    // geometry() is in the parent's coordinates, and QRect's right() is the last column inside the
    // rectangle. Strictly less than the other's left() means the two labels share no column.
    EXPECT_LT(name->geometry().right(), cell->fenceDetailLbl()->geometry().left());

    list->fenceCellEditBtnClicked(IndexPath{0, 0});
    const QVariantMap inputs = editorInputs();
    EXPECT_EQ(inputs.value("IMEI").toString(), last);
    EXPECT_EQ(inputs.value("fenceId"), lastFences->first().identity.toInt());
}

TEST_F(FenceListsTest, AnAnswerWithoutFencesLeavesNoRowsInEitherList)
{
    logInWithRights("parent", 1);
    FenceListScreen* all = openAll();
    const QString imei = all->dataSource().first().imei;
    ASSERT_TRUE(all->fencesOf(imei) && !all->fencesOf(imei)->isEmpty());
    // Three ways for an answer to carry no fences: an empty list, no mt_fence at all, and a
    // context that is the text "null". Each is an answer and clears the rows, unlike the
    // unanswered request in the test before, which keeps them.
    const QVariantMap shapes[] = {{{"mt_fence", QVariantList()}},
                                  {},
                                  sandbox::SandboxServer::textContext(QStringLiteral("null"))};
    for (const QVariantMap& shape : shapes) {
        SCOPED_TRACE(QJsonDocument::fromVariant(shape).toJson().toStdString());
        server.setHandler(7, 29, [shape](const QVariantMap&) { return shape; });
        TerminalFenceListScreen* one = openOne(kFirst);
        EXPECT_TRUE(one->dataSource().isEmpty());
        EXPECT_TRUE(waitUntil([one] { return one->kit()->isEmptyShown(); }));
        // Takes the single list off again, so each round leaves the screen with all terminals on
        // top and pushes a fresh list over it.
        nav->popViewController(false);

        // The section that showed fences shows none; nothing is left to edit.
        all->kit()->beginRefreshing();
        // The optional has to hold a value and that value has to be empty: an answer without
        // fences is kept as an empty list, not as a terminal whose fences are unknown.
        ASSERT_TRUE(waitUntil(
            [all, imei] { return all->fencesOf(imei) && all->fencesOf(imei)->isEmpty(); }));
        all->showOrHideSection(0);
        EXPECT_EQ(all->tableView()->numberOfRows(0), 0);
        // Closes the section again for the next round. An open section stays open across a reload,
        // so without this the next toggle would close it, and its zero rows would come from the
        // collapse and not from the missing fences.
        all->showOrHideSection(0);
    }
}

TEST_F(FenceListsTest, EachTerminalsOwnListOpensFromItsSection)
{
    logInWithRights("parent", 1);
    FenceListScreen* all = openAll();
    const QString second = all->dataSource().at(1).imei;
    // The header is asked for directly and not through the table, so the test owns it and deletes
    // it at the end, after its button has been used.
    auto* header = qobject_cast<FenceTerminalHeaderView*>(all->viewForHeader(all->tableView(), 1));
    ASSERT_TRUE(header);
    header->fenceListBtn()->click();
    auto* one = qobject_cast<TerminalFenceListScreen*>(nav->topViewController());
    ASSERT_TRUE(one);
    EXPECT_EQ(one->imei(), second);
    ASSERT_TRUE(waitUntil([one] { return !one->kit()->isLoading(); }));
    EXPECT_EQ(one->dataSource().size(), all->fencesOf(second)->size());
    shoot("fence-terminal-from-section");
    delete header;
}

TEST_F(FenceListsTest, HeadersShowTheTerminalAndAddOrDeleteActOnTheirOwnSection)
{
    logInWithRights("parent", 1);
    FenceListScreen* list = openAll();
    const int n = int(list->dataSource().size());
    ASSERT_GE(n, 3);
    QStringList icons;
    for (int s = 0; s < n; ++s) {
        auto* header =
            qobject_cast<FenceTerminalHeaderView*>(list->viewForHeader(list->tableView(), s));
        EXPECT_EQ(header->imeiLbl()->text(),
                  QStringLiteral("设备标示:") + list->dataSource().at(s).imei);
        icons.append(header->iconName());
        delete header;
    }
    // Sorting gives the names a fixed order, whatever order the terminals come in. The comparison
    // then says that each of the three icons occurs at least once and that there is no other.
    icons.sort();
    icons.removeDuplicates();
    EXPECT_EQ(icons, QStringList({"setting_mobile", "setting_shoes", "setting_watch"}));

    const QString second = list->dataSource().at(1).imei;
    // Opens the section before the delete, so that row 0 of section 1 is on show and the check
    // after the reload has an open section to find.
    list->showOrHideSection(1);
    const int before = int(list->fencesOf(second)->size());
    list->fenceCellDeleteBtnClicked(IndexPath{1, 0});
    // The count is read again by IMEI on each poll, so the check follows the terminal even through
    // a reload of the whole list.
    ASSERT_TRUE(waitUntil([&] { return int(list->fencesOf(second)->size()) == before - 1; }));
    EXPECT_EQ(contextsOf(7, 30).last().value("mt_fence").toMap().value("imei").toString(), second);
    EXPECT_FALSE(list->isCollapsed(1)) << "an open section stays open across the reload";

    list->addFence(2);
    EXPECT_EQ(editorInputs().value("IMEI").toString(), list->dataSource().at(2).imei);
}

TEST_F(FenceListsTest, ATeacherReachesAClassesFencesThroughGradesAndClasses)
{
    logInWithRights("teacher", 0);
    // From the fences of one class, the grades lead to another class.
    FenceListScreen* first = openAll({{"classID", 1}});
    ASSERT_EQ(first->rightItemTitle(), QStringLiteral("切换班级"));
    first->rightBtnItem()->click();
    auto* grades = qobject_cast<FenceGradeListScreen*>(nav->topViewController());
    ASSERT_TRUE(grades);
    // The grades have to be loaded first, so they are waited for. The class list further down is
    // checked at once: its rows are there as soon as the tap on a grade has pushed it.
    ASSERT_TRUE(waitUntil([grades] { return !grades->dataSource().isEmpty(); }));
    // No table is passed, so the screen has to find the grade from the index path alone.
    grades->didSelectRow(nullptr, IndexPath{0, 0});
    auto* classes = qobject_cast<FenceClassListScreen*>(nav->topViewController());
    ASSERT_TRUE(classes);
    ASSERT_FALSE(classes->dataSource().isEmpty());
    shoot("fence-class-list");
    const QVariant classId = classes->dataSource().first().class_id;
    classes->didSelectRow(nullptr, IndexPath{0, 0});
    auto* fences = qobject_cast<FenceListScreen*>(nav->topViewController());
    ASSERT_TRUE(fences);
    ASSERT_TRUE(waitUntil([fences] { return !fences->kit()->isLoading(); }));
    waitForRequests();
    // last() takes the newest request, the one for the class just tapped. Both sides are compared
    // as numbers, so it does not matter whether an id is held as text or as a number.
    EXPECT_EQ(contextsOf(7, 37).last().value("class_id").toLongLong(), classId.toLongLong());
    ASSERT_FALSE(fences->dataSource().isEmpty());
    for (const TerminalRowModel& terminal : fences->dataSource()) {
        // Tests that the optional holds a value, not that there are fences: a terminal without any
        // still needs its own, empty entry.
        EXPECT_TRUE(fences->fencesOf(terminal.imei)) << terminal.imei.toStdString();
    }
}

// A fence row opened over its edit and delete buttons still names its fence whole: the radius
// makes room for the name where the two no longer fit; closed, the row shows both again.
TEST(FenceRowTest, AnOpenRowNamesItsFenceWhole)
{
    // Names of one, three and six characters, from one that leaves plenty of room to one that
    // competes with the radius for the narrowed row.
    for (const char* name : {"家", "少年宫", "阳光实验小学"}) {
        FenceRowCell cell;
        FenceModel fence;
        fence.name = QString::fromUtf8(name);
        fence.radius = 500;
        cell.setModel(fence);
        cell.setRowActions(IndexPath{0, 0}, FenceRowCell::kHeight, &cell, {});
        cell.resize(375, FenceRowCell::kHeight);
        cell.show();
        cell.setOffset(cell.openWidth());
        // An open row leaves the name only the cell's width less the part taken by the buttons, so
        // that is the limit it is measured against. Closed, the limit is the full 375.
        EXPECT_TRUE(testsupport::readsWholeBeside(&cell, cell.width() - cell.openWidth(),
                                                  cell.fenceNameLbl()));
        cell.setOffset(0);
        // isVisibleTo() asks whether the label itself is hidden within the cell. It catches a
        // radius that was put away for the open row and not brought back on closing.
        EXPECT_TRUE(cell.fenceDetailLbl()->isVisibleTo(&cell)) << name;
        EXPECT_TRUE(testsupport::readsWholeBeside(&cell, cell.width(), cell.fenceNameLbl()));
    }
}

TEST(FencePanelTest, RadiusTextsAndTheRadiusList)
{
    FenceSettingView panel(QRect(0, 0, 375, 130));
    // Zero counts as not set and asks for a choice. Below 1000 the text is in metres; from there
    // on it is in whole kilometres with the rest dropped, so 1500 reads the same as 1000.
    const std::pair<float, const char*> radii[] = {
        {0, "半径：请设定"}, {500, "半径：500米"}, {1000, "半径：1公里"}, {1500, "半径：1公里"}};
    for (const auto& [metres, text] : radii) {
        panel.setRadiu(metres);
        EXPECT_EQ(panel.radiuLabel()->text(), QString::fromUtf8(text)) << metres;
    }
    std::vector<std::pair<int, int>> taps;
    panel.passAlarmOrRadiusViewStatusWithBlock(
        [&taps](int kind, int status) { taps.emplace_back(kind, status); });
    panel.radiuViewTaped();
    panel.alarmSwitch()->tapStatus();
    // Kind 1 is the radius row and kind 0 the alarm switch, each with the status after the tap.
    // Comparing the whole vector also pins the order and that each tap reports exactly once.
    EXPECT_EQ(taps, (std::vector<std::pair<int, int>>{{1, 1}, {0, 0}}));
    panel.setFenceName(QString(), 116.5F, 39.9F);
    EXPECT_EQ(panel.fenceNameLabel()->text(), QStringLiteral("围栏名称："));

    QWidget window;
    window.resize(375, 667);
    // The sheet is a child of the window, which deletes it when the test ends.
    auto* sheet = new FenceRadiusSheetView(&window);
    QStringList texts;
    for (const QString& entry : sheet->datas()) {
        texts.append(FenceRadiusSheetView::rowText(entry));
    }
    EXPECT_EQ(texts, QStringList({"50米", "100米", "200米", "500米", "1公里", "2公里", "5公里"}));
    sheet->setChoosedRadius(300);
    // 300 lies between the entries 200 and 500 and is not rounded to either. 500 is the fourth
    // entry, so its row, counted from 0, is 3.
    EXPECT_EQ(sheet->lastTappedRow(), -1) << "a radius not in the list carries no mark";
    sheet->setChoosedRadius(500);
    EXPECT_EQ(sheet->lastTappedRow(), 3);
    QString chosen;
    sheet->passChoosedItemWithBlock([&chosen](const QString& r) { chosen = r; });
    sheet->didSelectRow(sheet->tableView(), IndexPath{0, 4});
    // Row 4 reads "1公里", but the block receives the entry behind it, in metres. A caller gets a
    // number it can use and not the text shown.
    EXPECT_EQ(chosen, QStringLiteral("1000"));
}

} // namespace

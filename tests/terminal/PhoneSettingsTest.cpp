// The phone rules, the family-communication menu, the phone-list editor in its list types, the
// watch partners and the older all-in-one phone screen, against the in-process sandbox.
#include "TerminalTestSupport.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/RefreshControl.h"
#include "platform/UserDefaults.h"
#include "session/FeatureRightsModel.h"
#include "support/HeldReply.h"
#include "support/Lookup.h"
#include "support/ScreenTestEvents.h"
#include "support/UserTyping.h"
#include "terminal/settings/PhoneListEditorScreen.h"
#include "terminal/settings/PhoneListsScreen.h"
#include "terminal/settings/PhoneRules.h"
#include "terminal/settings/StudentCardPhoneListsScreen.h"
#include "terminal/settings/WatchPartnerCell.h"
#include "terminal/settings/WatchPartnerListScreen.h"
#include "ui/ListScreenKit.h"
#include "uicore/ProgressOverlay.h"
#include "write/FreshRead.h"
#include "write/PressJournal.h"
#include "write/WriteExchanges.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <memory>

using testsupport::processEventsFor;
using testsupport::waitUntil;

namespace
{
const QString kCard = QStringLiteral("861000000000002");
const QString kOtherCard = QStringLiteral("861000000000005");

PhoneModel entry(const QString& tel, int sort = 0)
{
    PhoneModel model;
    model.tel = tel;
    if (sort) {
        model.sort = sort;
    }
    return model;
}

TEST(PhoneRulesTest, NumbersSlotsAndTheDuplicateCheck)
{
    for (const auto& [tel, valid] : QList<std::pair<QString, bool>>{{"123", true},
                                                                    {"123456789012", true},
                                                                    {"12", false},
                                                                    {"1234567890123", false},
                                                                    {"138-0013", false},
                                                                    {"138 0013", false},
                                                                    {"+8613800", false},
                                                                    {"", false}}) {
        EXPECT_EQ(PhoneRules::isValidPhone(tel), valid) << tel.toStdString();
    }
    const QList<PhoneModel> rows =
        PhoneRules::keyedSlots({entry("444", 4), entry("222", 2)}, 4, "86", true);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0).tel, QString());
    EXPECT_EQ(rows.at(0).status.toInt(), 1);
    EXPECT_EQ(rows.at(1).tel, QStringLiteral("222"));
    EXPECT_EQ(rows.at(2).sort.toInt(), 3);
    EXPECT_EQ(rows.at(3).tel, QStringLiteral("444"));
    EXPECT_EQ(PhoneRules::padded({}, 10, "86").size(), 10);

    // Empty rows on both sides are no shared number; "-1" is the older screen's add row.
    EXPECT_FALSE(PhoneRules::sharesNumber({entry(""), entry("111")}, {entry(""), entry("-1")}));
    EXPECT_TRUE(PhoneRules::sharesNumber({entry(""), entry("111")}, {entry("111")}));
}

class PhoneSettingsTest : public TerminalFixture
{
protected:
    void SetUp() override
    {
        TerminalFixture::SetUp();
        QFile::remove(StudentCardPhoneListsScreen::editCopyPath());
        logIn("parent", 1);
        auto rights = std::make_shared<FeatureRightsModel>();
        rights->setContext(QVariantList{2, 122});
        BaseUser::shareInstance().setPermissionModel(rights);
    }

    template <class T> T* open(const QString& storyboard, const QString& id, QVariantMap props)
    {
        auto* screen = push<T>(storyboard, id, props);
        EXPECT_TRUE(waitUntil([screen] { return !screen->form()->isLoading(); }));
        waitForRequests();
        return screen;
    }

    PhoneListEditorScreen* openList(int type, const QString& imei = kCard)
    {
        return open<PhoneListEditorScreen>("Main", "CGFamilyCommunicateSettingVC",
                                           {{"imei", imei}, {"typeNumber", type}});
    }

    // Saves the editor; true when it closed.
    bool saveList(PhoneListEditorScreen* screen)
    {
        // A saved editor closes and goes.
        QPointer<PhoneListEditorScreen> editor(screen);
        editor->save();
        waitUntil([&] { return !editor || !editor->saveFlow()->isInFlight(); });
        waitForRequests();
        return waitUntil([&] { return !editor || nav->topViewController() != editor; }, 1000);
    }
};

TEST_F(PhoneSettingsTest, TheMenuFollowsTheProfileAndKeepsHandsFreeOnlyWhenTheServiceSaysSo)
{
    auto* card =
        open<PhoneListsScreen>("Main", "CGMainFamilyCommunicateVC", {{"imei", kCard}, {"type", 1}});
    ASSERT_EQ(card->tableView()->numberOfRows(0), 5);
    EXPECT_EQ(card->countText(0), QStringLiteral("2/4"));
    EXPECT_EQ(card->countText(3), QStringLiteral("0/1"));
    shoot("family-communication");
    card->selectRow(4);
    EXPECT_EQ(nav->topViewController(), card);
    // Counts that could not be loaded are not shown as empty lists.
    UserDefaults::standardUserDefaults().setBool(false, "com.isReachabilityKey");
    card->form()->reload();
    ASSERT_TRUE(waitUntil([&] { return !card->form()->isLoading(); }));
    UserDefaults::standardUserDefaults().setBool(true, "com.isReachabilityKey");
    EXPECT_EQ(card->countText(0), QStringLiteral("未能加载"));
    card->form()->reload();
    ASSERT_TRUE(waitUntil([&] { return !card->form()->isLoading(); }));
    EXPECT_EQ(card->countText(0), QStringLiteral("2/4"));

    ASSERT_TRUE(card->handsFreeSwitch());
    SlidingSwitch* hf = card->handsFreeSwitch();
    ASSERT_FALSE(hf->status());
    const auto keep = server.handler(7, 19);
    server.setHandler(7, 19, [](const QVariantMap&) {
        return sandbox::SandboxServer::textContext(QStringLiteral("1"));
    });
    hf->btnClicked(hf->touchBtn());
    waitForRequests();
    EXPECT_TRUE(waitUntil([&] { return !hf->status(); })) << "1 puts the switch back";
    server.setHandler(7, 19, keep);
    hf->btnClicked(hf->touchBtn());
    waitForRequests();
    EXPECT_TRUE(hf->status()) << "2 keeps it";

    card->selectRow(1);
    auto* white = qobject_cast<PhoneListEditorScreen*>(nav->topViewController());
    ASSERT_TRUE(white);
    EXPECT_EQ(white->type(), 1);
    nav->popToRootViewController(false);

    auto* watch =
        open<PhoneListsScreen>("Main", "CGMainFamilyCommunicateVC", {{"imei", kCard}, {"type", 2}});
    EXPECT_EQ(watch->countText(0), QStringLiteral("1/3"));
    auto* partners =
        open<PhoneListsScreen>("Main", "CGMainFamilyCommunicateVC", {{"imei", kCard}, {"type", 3}});
    EXPECT_EQ(partners->countText(0), QStringLiteral("2/15"));
    partners->selectRow(1);
    EXPECT_TRUE(qobject_cast<WatchPartnerListScreen*>(nav->topViewController()));
    auto* none =
        open<PhoneListsScreen>("Main", "CGMainFamilyCommunicateVC", {{"imei", kCard}, {"type", 4}});
    EXPECT_EQ(none->tableView()->numberOfRows(0), 0);
}

TEST_F(PhoneSettingsTest, FamilyKeysAndTheWhiteListAreSavedAndShownAgain)
{
    PhoneListEditorScreen* family = openList(0);
    ASSERT_EQ(family->dataSource().size(), 4);
    EXPECT_EQ(family->dataSource().at(0).tel, QStringLiteral("13800138001"));
    EXPECT_EQ(family->dataSource().at(1).tel, QString());
    EXPECT_EQ(family->dataSource().at(2).tel, QStringLiteral("13800138003"));
    shoot("family-numbers");

    // The numbers are typed into the rows after a tap, as a parent does.
    const auto telField = [&family](int row) {
        return testsupport::child<QLineEdit*>(family->tableView()->cellForRow(IndexPath{0, row}),
                                              QStringLiteral("telTextField"));
    };
    server.clearRecords();
    testsupport::tapAndRetype(telField(1), "12");
    EXPECT_FALSE(saveList(family));
    EXPECT_TRUE(alertShows(QStringLiteral("电话号码格式错误，请重新输入")));
    EXPECT_TRUE(contextsOf(7, 14).isEmpty());
    AlertPresenter::shareInstance().removeAllObject();
    testsupport::tapAndRetype(telField(1), "13512345678");
    testsupport::tapAndRetype(telField(2), "");
    EXPECT_TRUE(saveList(family));
    const QVariantList sent = contextsOf(7, 14).value(0).value("mt_family").toList();
    ASSERT_EQ(sent.size(), 2) << "empty rows are dropped";

    family = openList(0);
    EXPECT_EQ(family->dataSource().at(1).tel, QStringLiteral("13512345678"));
    EXPECT_EQ(family->dataSource().at(2).tel, QString());

    PhoneListEditorScreen* white = openList(1);
    ASSERT_EQ(white->dataSource().size(), 10);
    white->phoneChanged(5, "075512345");
    EXPECT_TRUE(saveList(white));
    white = openList(1);
    EXPECT_EQ(white->dataSource().at(2).tel, QStringLiteral("075512345"));
}

// A save on a service that holds its answer: back leaves at once; the answer that comes later
// goes with the editor (nothing is said), the save is not sent again, and the menu loads its
// counts again when it shows and once more when the save has ended (its first load was answered
// before the save landed, and showed 2/4 for 3/4). Coming back to the menu does not reload an
// editor.
TEST_F(PhoneSettingsTest, BackLeavesDuringASaveAndTheLateAnswerGoesWithTheEditor)
{
    auto* menu =
        open<PhoneListsScreen>("Main", "CGMainFamilyCommunicateVC", {{"imei", kCard}, {"type", 1}});
    ASSERT_EQ(menu->countText(0), QStringLiteral("2/4"));
    menu->selectRow(0);
    QPointer<PhoneListEditorScreen> editor =
        qobject_cast<PhoneListEditorScreen*>(nav->topViewController());
    ASSERT_TRUE(testsupport::found(editor.data(), "the family-number editor"));
    ASSERT_TRUE(waitUntil([&] { return editor->form()->isLoaded(); }));
    waitForRequests();

    const auto store = server.handler(7, 14);
    auto released = std::make_shared<std::atomic<bool>>(false);
    server.setHandler(7, 14, [store, released](const QVariantMap& request) {
        testsupport::holdUntil(*released);
        return store(request);
    });
    server.clearRecords();
    editor->phoneChanged(1, QStringLiteral("13512345678"));
    editor->pressRight();
    ASSERT_TRUE(waitUntil([&] { return contextsOf(7, 14).size() == 1; }));
    ASSERT_TRUE(editor->saveFlow()->isInFlight());
    Button* back = editor->backBtnItem();
    ASSERT_TRUE(testsupport::found(back, "the editor's back button"));
    EXPECT_TRUE(back->isEnabled());
    screentest::click(back);
    EXPECT_EQ(nav->topViewController(), menu) << "back left at once";
    ASSERT_TRUE(waitUntil([&] { return !contextsOf(7, 49).isEmpty(); }))
        << "the menu loads its counts again";

    released->store(true);
    ASSERT_TRUE(waitUntil([&] { return !editor; }));
    waitForRequests();
    EXPECT_FALSE(testsupport::alertWasShown(QStringLiteral("保存成功"), 300) ||
                 testsupport::alertWasShown(QStringLiteral("保存失败"), 300))
        << "no message about a screen that has gone";
    EXPECT_EQ(nav->topViewController(), menu);
    EXPECT_TRUE(waitUntil([&] { return menu->countText(0) == QStringLiteral("3/4"); }))
        << "the save reached the service, and the menu shows it without being opened again";
    EXPECT_EQ(contextsOf(7, 14).size(), 1) << "and was sent once";

    // The editor loads its list when it opens, not again when it shows again.
    PhoneListEditorScreen* white = openList(1);
    server.clearRecords();
    auto* cover = new ViewController;
    nav->pushViewController(cover, false);
    nav->popViewController(false);
    processEventsFor(50);
    waitForRequests();
    EXPECT_EQ(nav->topViewController(), white);
    EXPECT_TRUE(contextsOf(7, 6).isEmpty() && contextsOf(7, 5).isEmpty() &&
                contextsOf(7, 7).isEmpty() && contextsOf(7, 8).isEmpty());
}

// The watch's white list saved while the service holds the answer: the lost answer is told as of
// unknown outcome (not as a failed save) and the editor stays. Left and opened again while that
// save is still open, the editor shows at once the list the service holds and takes typing; once
// the save has ended the list is read again and shows what was saved; where the user typed
// meanwhile (in another slot), what was typed stays beside it, and saved after, the service keeps
// both: the slot the held save filled is not saved back as it showed before.
TEST_F(PhoneSettingsTest, AnEditorOpenedWhileASaveOfItsListIsOpenShowsTheListAtOnce)
{
    const QString watch = QStringLiteral("860000000000001");
    int number = 0;
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed into before the save ended" : "left as it showed");
        const QString saved = QStringLiteral("W8%1").arg(++number);
        const QString savedTel = QStringLiteral("1380000000%1").arg(number);
        QPointer<PhoneListEditorScreen> white = openList(4, watch);
        const PhoneModel before = white->dataSource().at(2);
        testsupport::HeldReply held(server, 7, 15);
        shortReplyWait(true);
        white->nameChanged(2, saved);
        white->phoneChanged(2, savedTel);
        white->save();
        ASSERT_TRUE(waitUntil([&] { return held.arrived() && !white->saveFlow()->isInFlight(); }));
        shortReplyWait(false);
        EXPECT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
        EXPECT_FALSE(testsupport::alertWasShown(QStringLiteral("保存失败"), 200));
        EXPECT_EQ(nav->topViewController(), white.data()) << "the editor stays with its list";
        AlertPresenter::shareInstance().removeAllObject();

        nav->popViewController(false);
        server.clearRecords();
        white = openList(4, watch);
        ASSERT_TRUE(white->form()->isLoaded()) << "read at once, not after the open save";
        EXPECT_EQ(white->dataSource().at(2).phonename, before.phonename)
            << "what the service holds";
        QLineEdit* name = testsupport::child<QLineEdit*>(
            white->tableView()->cellForRow(IndexPath{0, 3}), QStringLiteral("nameTF"));
        ASSERT_TRUE(name);
        EXPECT_TRUE(white->tableView()->viewport()->isEnabled());
        const QString mine = QStringLiteral("W9%1").arg(number);
        if (typed) {
            testsupport::tapAndRetype(name, mine);
            testsupport::tapAndRetype(
                testsupport::child<QLineEdit*>(white->tableView()->cellForRow(IndexPath{0, 3}),
                                               QStringLiteral("telTF")),
                QStringLiteral("13800000009"));
            EXPECT_EQ(white->dataSource().at(3).phonename, mine) << "the editor takes typing";
        }
        EXPECT_EQ(held.count(), 1);

        held.release();
        ASSERT_TRUE(waitUntil([&] { return contextsOf(7, 6).size() >= 2; }))
            << "the list is read again once the save has ended";
        waitForRequests();
        processEventsFor(100);
        if (!typed) {
            EXPECT_EQ(white->dataSource().at(2).phonename, saved) << "the saved list shows";
            EXPECT_EQ(white->dataSource().at(2).tel, savedTel);
            continue;
        }
        EXPECT_EQ(white->dataSource().at(3).phonename, mine) << "what was typed stays";
        EXPECT_EQ(white->dataSource().at(2).phonename, saved)
            << "the slot the user left shows what was saved";
        EXPECT_EQ(name->text(), mine);
        ASSERT_TRUE(saveList(white));
        white = openList(4, watch);
        EXPECT_EQ(white->dataSource().at(3).phonename, mine) << "and is what the service keeps";
        EXPECT_EQ(white->dataSource().at(2).phonename, saved) << "beside the earlier save";
    }
}

// A list saved, its answer lost, then changed and left unsaved: the late answer that the first
// was saved tells nothing and closes nothing over the newer list. That list saved, its answer
// lost again, and a third typed and saved while the second is still open: the third waits under
// the sign with back free; back asks (the last outcome is unknown), and left, the third still
// goes as it was pressed, once, after the second: the service keeps it. For the family-key
// editor and the card's all-lists screen alike.
TEST_F(PhoneSettingsTest, AListSavedAfterALostAnswerKeepsTheNewerListAlsoWhenTheScreenIsLeft)
{
    struct Row {
        const char* screen;
        std::function<SettingsPage*()> open;
        // The second family key's field, shown.
        std::function<QLineEdit*(SettingsPage*)> field;
        std::function<WriteFlow*(SettingsPage*)> flow;
    };
    const Row rows[] = {
        {"the family-key editor", [this] { return static_cast<SettingsPage*>(openList(0)); },
         [](SettingsPage* page) {
             auto* editor = static_cast<PhoneListEditorScreen*>(page);
             return testsupport::child<QLineEdit*>(editor->tableView()->cellForRow(IndexPath{0, 1}),
                                                   QStringLiteral("telTextField"));
         },
         [](SettingsPage* page) { return static_cast<PhoneListEditorScreen*>(page)->saveFlow(); }},
        {"the card's all-lists screen",
         [this] {
             auto* all = open<StudentCardPhoneListsScreen>(
                 "Main", "PhoneNumberSettingViewController", {{"imei", kCard}});
             all->showOrHideSection(0);
             return static_cast<SettingsPage*>(all);
         },
         [](SettingsPage* page) {
             auto* all = static_cast<StudentCardPhoneListsScreen*>(page);
             return testsupport::child<QLineEdit*>(all->tableView()->cellForRow(IndexPath{0, 1}),
                                                   QStringLiteral("phoneNOTextField"));
         },
         [](SettingsPage* page) {
             return static_cast<StudentCardPhoneListsScreen*>(page)->saveFlow();
         }},
    };
    const auto secondKey = [](const QVariantMap& sent) {
        for (const QVariant& entry : sent.value("mt_family").toList()) {
            if (entry.toMap().value("sort").toInt() == 2) {
                return entry.toMap().value("tel").toString();
            }
        }
        return QString();
    };
    const auto listsOpen = [] {
        return FreshRead::writesOpen(PhoneListEditorScreen::allListsSubject(kCard));
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.screen);
        QPointer<SettingsPage> page = row.open();
        ASSERT_TRUE(page && page->form()->isLoaded());
        WriteFlow* flow = row.flow(page);
        Button* save = testsupport::found(page->rightBtnItem(), "the save button");
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        server.clearRecords();
        {
            testsupport::HeldReply held(server, 7, 14);
            testsupport::tapAndRetype(row.field(page), "13800000011");
            testsupport::tap(save);
            ASSERT_TRUE(waitUntil([&] { return held.arrived() && !flow->isInFlight(); }));
            EXPECT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
            AlertPresenter::shareInstance().removeAllObject();
            testsupport::tapAndRetype(row.field(page), "13800000012");
            held.release();
            ASSERT_TRUE(waitUntil([&] { return !listsOpen(); }));
        }
        testsupport::processEventsFor(200);
        EXPECT_FALSE(testsupport::alertWasShown(QStringLiteral("保存成功"), 300))
            << "no success told over the newer list";
        ASSERT_EQ(nav->topViewController(), page.data()) << "the screen stays with it";
        EXPECT_EQ(row.field(page)->text(), QStringLiteral("13800000012"));

        {
            testsupport::HeldReply held(server, 7, 14);
            testsupport::tap(save);
            ASSERT_TRUE(waitUntil([&] { return held.count() == 1 && !flow->isInFlight(); }));
            EXPECT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
            AlertPresenter::shareInstance().removeAllObject();
            testsupport::tapAndRetype(row.field(page), "13800000013");
            testsupport::tap(save);
            ASSERT_TRUE(waitUntil([&] { return flow->isWaitingForEarlierWrite(); }));
            EXPECT_GE(ProgressOverlay::visibleCount(), 1) << "it waits under the sign";
            Button* back = testsupport::found(page->backBtnItem(), "the back button");
            EXPECT_TRUE(back->isEnabled());
            testsupport::tap(back);
            // It speaks of the third save too, which still goes once the screen is left.
            ASSERT_TRUE(alertShows(QStringLiteral("上次提交未收到答复，可能已经成功。"
                                                  "刚才的提交正在等待上次的结果，退出后也不会取消。"
                                                  "确认退出？")));
            const auto asked = AlertPresenter::shareInstance().alertViews();
            ASSERT_FALSE(asked.isEmpty());
            testsupport::tap(testsupport::child<QWidget*>(asked.last(), "otherButton"));
            ASSERT_TRUE(waitUntil([&] { return nav->topViewController() != page.data(); }));
            testsupport::processEventsFor(100);
            EXPECT_EQ(held.count(), 1) << "the third waits for the second";
            held.release();
            ASSERT_TRUE(waitUntil([&] { return contextsOf(7, 14).size() == 3 && !listsOpen(); }));
        }
        waitForRequests();
        testsupport::processEventsFor(200);
        const QList<QVariantMap> sent = contextsOf(7, 14);
        ASSERT_EQ(sent.size(), 3) << "each press sent once";
        EXPECT_EQ(secondKey(sent.at(0)), QStringLiteral("13800000011"));
        EXPECT_EQ(secondKey(sent.at(1)), QStringLiteral("13800000012"));
        EXPECT_EQ(secondKey(sent.at(2)), QStringLiteral("13800000013"));
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
        AlertPresenter::shareInstance().removeAllObject();
        PhoneListEditorScreen* family = openList(0);
        EXPECT_EQ(family->dataSource().at(1).tel, QStringLiteral("13800000013"))
            << "the service keeps the list saved last";
        nav->popToRootViewController(false);
        waitForRequests();
    }
}

TEST_F(PhoneSettingsTest, WatchListsCheckNamesAndKeepSosApartFromFamilyNumbers)
{
    // Both lists of the watch have empty rows: they are not duplicates of each other.
    PhoneListEditorScreen* sos = openList(5);
    ASSERT_EQ(sos->dataSource().size(), 3);
    EXPECT_TRUE(saveList(sos));

    sos = openList(5);
    sos->phoneChanged(1, "13800138003");
    EXPECT_FALSE(saveList(sos));
    EXPECT_TRUE(alertShows(QStringLiteral("SOS号码不能与亲情号码重复")));

    PhoneListEditorScreen* white = openList(4);
    ASSERT_EQ(white->dataSource().size(), 15);
    // Name and number typed into the row after a tap each.
    auto* row = white->tableView()->cellForRow(IndexPath{0, 3});
    testsupport::tapAndType(testsupport::child<QLineEdit*>(row, QStringLiteral("nameTF")),
                            QStringLiteral("舅舅"));
    EXPECT_FALSE(saveList(white));
    EXPECT_TRUE(alertShows(QStringLiteral("舅舅的手机号未输入")));
    AlertPresenter::shareInstance().removeAllObject();
    testsupport::tapAndType(testsupport::child<QLineEdit*>(row, QStringLiteral("telTF")),
                            "13011112222");
    EXPECT_TRUE(saveList(white));
    QString savedName;
    for (const QVariant& entry : contextsOf(7, 15).value(0).value("mt_white").toList()) {
        if (entry.toMap().value("tel").toString() == QStringLiteral("13011112222")) {
            savedName = entry.toMap().value("phonename").toString();
        }
    }
    EXPECT_EQ(savedName, QStringLiteral("舅舅"));
}

TEST_F(PhoneSettingsTest, AListThatFailedToLoadIsNeverSavedOverTheServicesList)
{
    const auto keep = server.handler(7, 6);
    server.setHandler(7, 6, [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
    PhoneListEditorScreen* white = openList(1);
    EXPECT_FALSE(white->form()->isLoaded());
    server.clearRecords();
    EXPECT_FALSE(saveList(white));
    EXPECT_TRUE(contextsOf(7, 15).isEmpty());
    server.setHandler(7, 6, keep);

    // Pulled down, the list loads again and can then be saved; without network the save says
    // it failed and the editor stays.
    white->tableView()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return white->form()->isLoaded(); }));
    EXPECT_FALSE(white->tableView()->refreshHeader()->isRefreshing());
    white->phoneChanged(0, "075512345");
    UserDefaults::standardUserDefaults().setBool(false, "com.isReachabilityKey");
    EXPECT_FALSE(saveList(white));
    UserDefaults::standardUserDefaults().setBool(true, "com.isReachabilityKey");
    EXPECT_TRUE(alertShows(QStringLiteral("保存失败")));
    EXPECT_TRUE(saveList(white));
}

// The five sections of the older screen are its data: loaded, it shows no empty picture even
// with every section closed. Its save is judged by the reply's own "imei", not by a code.
TEST_F(PhoneSettingsTest, TheOlderScreenShowsItsSectionsAndJudgesItsSaveByTheReplysImei)
{
    auto* screen = open<StudentCardPhoneListsScreen>("Main", "PhoneNumberSettingViewController",
                                                     {{"imei", kCard}});
    ASSERT_TRUE(screen->form()->isLoaded());
    auto* empty = screen->findChild<QWidget*>(QStringLiteral("noDataImageView"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isHidden());
    screen->showOrHideSection(2);
    screen->showOrHideSection(2);
    EXPECT_TRUE(empty->isHidden());

    // A number left malformed is told as its field is left, and each one again at the save.
    screen->showOrHideSection(0);
    auto* field = screen->tableView()->findChild<QLineEdit*>(QStringLiteral("phoneNOTextField"));
    ASSERT_TRUE(field);
    const QString stored = field->text();
    testsupport::tapAndRetype(field, "12");
    testsupport::typeKey(field, Qt::Key_Return);
    EXPECT_TRUE(alertShows(QStringLiteral("电话号码格式错误，请重新输入")));
    AlertPresenter::shareInstance().removeAllObject();
    screen->save();
    EXPECT_TRUE(alertShows(QStringLiteral("电话号码格式错误，请重新输入")));
    AlertPresenter::shareInstance().removeAllObject();
    testsupport::tapAndRetype(field, stored);
    screen->showOrHideSection(0);

    struct Case {
        const char* name;
        QByteArray reply; // empty: no network
        const char* told;
        bool reloads;
    };
    const Case cases[] = {
        {"saved", R"({"command":7,"command2":14,"imei":"861000000000002","context":"1"})",
         "保存成功", true},
        {"no imei, no code read", R"({"command":7,"command2":14,"context":"{\"res\":1}"})",
         "保存成功", true},
        {"empty imei", R"({"command":7,"command2":14,"imei":"","context":"{\"res\":2}"})",
         "保存失败", false},
        // An answer that did not come is told as of unknown outcome, not as a failure; the
        // lists, unchanged since they were read, are read again once that write has ended.
        {"no reply", "not json", "未收到答复，无法确认是否已提交成功", true},
        {"no network", "", "保存失败", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        waitForRequests();
        server.clearRecords();
        const bool offline = c.reply.isEmpty();
        if (offline) {
            UserDefaults::standardUserDefaults().setBool(false, "com.isReachabilityKey");
        } else {
            server.queueReplyText(c.reply);
        }
        screen->save();
        ASSERT_TRUE(waitUntil([&] { return !screen->saveFlow()->isInFlight() && requestsIdle(); }));
        UserDefaults::standardUserDefaults().setBool(true, "com.isReachabilityKey");
        EXPECT_TRUE(alertShows(QString::fromUtf8(c.told)));
        for (const QString& other : {QStringLiteral("保存成功"), QStringLiteral("保存失败")}) {
            if (other != QString::fromUtf8(c.told)) {
                EXPECT_FALSE(testsupport::alertWasShown(other, 200)) << qPrintable(other);
            }
        }
        if (c.reloads) {
            EXPECT_TRUE(waitUntil([&] { return !contextsOf(7, 5).isEmpty(); }));
        } else {
            waitForRequests();
            EXPECT_TRUE(contextsOf(7, 5).isEmpty());
        }
        ASSERT_TRUE(waitUntil([&] { return !screen->form()->isLoading(); }));
        AlertPresenter::shareInstance().removeAllObject();
    }

    // Switches the service gave no state for go out on.
    server.queueReplyText(
        R"({"command":7,"command2":5,"context":"{\"imei\":\"861000000000002\"}"})");
    screen->form()->reload();
    ASSERT_TRUE(waitUntil([&] { return !screen->form()->isLoading(); }));
    server.clearRecords();
    screen->save();
    ASSERT_TRUE(waitUntil([&] { return !contextsOf(7, 14).isEmpty(); }));
    const QVariantMap sent = contextsOf(7, 14).first();
    EXPECT_EQ(sent.value("mt_status_callin").toMap().value("callin").toInt(), 1);
    EXPECT_EQ(sent.value("mt_status_hf").toMap().value("hf").toInt(), 1);
}

TEST_F(PhoneSettingsTest, PartnersAreSavedTogetherAndDeletedOneByOne)
{
    auto* partners =
        open<WatchPartnerListScreen>("Main", "CGPartnerListViewController", {{"imei", kCard}});
    ASSERT_EQ(partners->dataSource().size(), 3);
    shoot("partners");
    const QString refused = partners->dataSource().at(1).friendid;
    const auto accept = server.handler(7, 66);
    server.setHandler(7, 66, [accept, refused](const QVariantMap& r) {
        if (r.value("context").toMap().value("friendid").toString() == refused) {
            return sandbox::SandboxServer::textContext(QStringLiteral("1"));
        }
        return accept(r);
    });
    partners->save();
    EXPECT_TRUE(alertShows(QStringLiteral("1个保存失败")));
    waitForRequests();
    partners->form()->reload();
    ASSERT_TRUE(waitUntil([&] { return !partners->form()->isLoading(); }));
    EXPECT_EQ(partners->dataSource().at(2).relation, QStringLiteral("小伙伴"));

    partners->deleteRow(0);
    EXPECT_TRUE(alertShows(QStringLiteral("删除成功")));
    EXPECT_TRUE(waitUntil([&] { return partners->dataSource().size() == 2; }));
}

// A save of the partners whose answers are lost is told as of unknown outcome, not as partners
// that failed; a save pressed again meanwhile waits for those still open, then goes, and is what
// the service keeps.
TEST_F(PhoneSettingsTest, PartnersWhoseAnswersAreLostAreNotCountedAsFailedAndTheNextSaveWaits)
{
    auto* partners =
        open<WatchPartnerListScreen>("Main", "CGPartnerListViewController", {{"imei", kCard}});
    ASSERT_EQ(partners->dataSource().size(), 3);
    testsupport::HeldReply held(server, 7, 66);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    partners->save();
    ASSERT_TRUE(
        waitUntil([&] { return held.count() == 3 && !partners->saveFlow()->isInFlight(); }));
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
    EXPECT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
    EXPECT_FALSE(testsupport::alertWasShown(QStringLiteral("3个保存失败"), 200));
    AlertPresenter::shareInstance().removeAllObject();

    partners->partnerChanged(0, QStringLiteral("同桌"), 0);
    partners->save();
    ASSERT_TRUE(waitUntil([&] { return partners->saveFlow()->isWaitingForEarlierWrite(); }));
    processEventsFor(100);
    EXPECT_EQ(held.count(), 3) << "nothing more goes while the first save is open";
    held.release();
    ASSERT_TRUE(waitUntil(
        [&] { return contextsOf(7, 66).size() == 6 && !partners->saveFlow()->isInFlight(); }));
    EXPECT_TRUE(alertShows(QStringLiteral("保存成功")));
    waitForRequests();
    partners->form()->reload();
    ASSERT_TRUE(waitUntil([&] { return !partners->form()->isLoading(); }));
    EXPECT_EQ(partners->dataSource().at(0).relation, QStringLiteral("同桌"));
}

// A second 保存 while the partners' save is on its way (its requests show no overlay) is not
// ignored: partners changed since go once that save has ended, as they were pressed, and the
// press shows the save on its way meanwhile; the same press again (a double click) sends nothing
// more. The service keeps the later names.
TEST_F(PhoneSettingsTest, ASavePressedWhileThePartnersSaveIsOnItsWayGoesAfterIt)
{
    auto* partners =
        open<WatchPartnerListScreen>("Main", "CGPartnerListViewController", {{"imei", kCard}});
    ASSERT_EQ(partners->dataSource().size(), 3);
    Button* save = testsupport::found(partners->rightBtnItem(), "the partners' save button");
    server.clearRecords();
    {
        testsupport::HeldReply held(server, 7, 66);
        testsupport::tap(save);
        ASSERT_TRUE(waitUntil([&] { return held.count() == 3; }));
        EXPECT_EQ(ProgressOverlay::visibleCount(), 0) << "the partners' requests show none";
        auto* cell = testsupport::found(
            qobject_cast<WatchPartnerCell*>(partners->tableView()->cellForRow(IndexPath{0, 0})),
            QStringLiteral("the first partner's row"));
        testsupport::tapAndRetype(cell->nameTF(), QStringLiteral("同桌"));
        testsupport::tap(save);
        // The second click of a double click, under the sign that has come up.
        screentest::click(save);
        EXPECT_TRUE(partners->saveFlow()->hasPendingPress());
        EXPECT_GE(ProgressOverlay::visibleCount(), 1) << "the press shows the save on its way";
        testsupport::processEventsFor(100);
        EXPECT_EQ(held.count(), 3) << "nothing more goes while the first save is on its way";
        held.release();
        ASSERT_TRUE(waitUntil(
            [&] { return contextsOf(7, 66).size() == 6 && !partners->saveFlow()->isInFlight(); }));
    }
    EXPECT_TRUE(alertShows(QStringLiteral("保存成功")));
    waitForRequests();
    testsupport::processEventsFor(100);
    EXPECT_EQ(contextsOf(7, 66).size(), 6) << "one save after the first, not two";
    const QList<QVariantMap> sent = contextsOf(7, 66);
    EXPECT_EQ(std::count_if(sent.cbegin(), sent.cend(),
                            [](const QVariantMap& c) {
                                return c.value("relation").toString() == QStringLiteral("同桌");
                            }),
              1)
        << "the second save sent the name typed before it was pressed";
    partners->form()->reload();
    ASSERT_TRUE(
        waitUntil([&] { return partners->form()->isLoaded() && !partners->form()->isLoading(); }));
    EXPECT_EQ(partners->dataSource().at(0).relation, QStringLiteral("同桌"));
}

// A sideways drag that starts on a partner's name, the arrow at its end, or its number opens its
// row (it only selected the text: the fields fill the row), also from the number's clear button;
// one row is open at a time, starting to drag the list closes it even where the list is too
// short to scroll, and a tap on a field still edits the partner.
TEST_F(PhoneSettingsTest, APartnerRowOpensFromADragOnItsFieldsAndATapEdits)
{
    auto* partners =
        open<WatchPartnerListScreen>("Main", "CGPartnerListViewController", {{"imei", kCard}});
    ASSERT_EQ(partners->dataSource().size(), 3);
    const auto cellAt = [&](int row) {
        return testsupport::found(
            qobject_cast<WatchPartnerCell*>(partners->tableView()->cellForRow(IndexPath{0, row})),
            QStringLiteral("partner row %1").arg(row));
    };
    // The name ends in its arrow, shown whole in its 40 x 25 view, and has no clear button.
    {
        QLineEdit* name = cellAt(0)->nameTF();
        auto* arrow = testsupport::child<ImageView*>(name, QStringLiteral("nameArrow"));
        EXPECT_EQ(arrow->size(), QSize(40, 25));
        EXPECT_EQ(arrow->contentMode(), ImageView::ContentMode::AspectFit);
        EXPECT_FALSE(arrow->image().isNull());
        EXPECT_FALSE(name->findChild<QToolButton*>());
        ASSERT_TRUE(waitUntil([&] { return arrow->isVisible(); }));
        EXPECT_EQ(arrow->geometry().right(), name->rect().right());
    }
    enum class On { Field, Arrow, ClearButton };
    struct Start {
        int row;
        bool number;
        On on;
    };
    int lastOpened = -1;
    for (const Start start : {Start{0, false, On::Field}, Start{1, true, On::Field},
                              Start{2, false, On::Arrow}, Start{0, true, On::ClearButton}}) {
        const char* const onNames[] = {"", " arrow", " clear button"};
        SCOPED_TRACE(::testing::Message()
                     << "row " << start.row << (start.number ? " number" : " name")
                     << onNames[int(start.on)]);
        WatchPartnerCell* cell = cellAt(start.row);
        QLineEdit* field = start.number ? cell->telTF() : cell->nameTF();
        QWidget* on = field;
        if (start.on == On::ClearButton) {
            on = testsupport::found(field->findChild<QToolButton*>(),
                                    QStringLiteral("clear button"));
        } else if (start.on == On::Arrow) {
            on = testsupport::child<ImageView*>(field, QStringLiteral("nameArrow"));
        }
        const QString text = field->text();
        QWindow* window = testsupport::activeWindowOf(field);
        const QPoint from = on->mapTo(on->window(), on->rect().center());
        // The load's waiting sign goes first, as a user waits for it.
        ASSERT_TRUE(waitUntil([&] { return on->window()->childAt(from) == on; }));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(window, from - QPoint(20 * step, 0));
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from - QPoint(80, 0));
        EXPECT_TRUE(waitUntil([cell] { return cell->offset() == cell->openWidth(); }))
            << "opened by a drag on its " << on->objectName().toStdString();
        EXPECT_FALSE(field->hasSelectedText());
        EXPECT_FALSE(field->hasFocus()) << "the drag did not start an edit";
        EXPECT_EQ(field->text(), text) << "the drag pressed nothing";
        if (lastOpened >= 0) {
            EXPECT_TRUE(waitUntil([&] { return cellAt(lastOpened)->offset() == 0; }))
                << "one row open at a time";
        }
        lastOpened = start.row;
    }
    shoot("partner-opened-from-a-clear-button");

    // An upward drag on the empty list below the rows: the list cannot scroll and has nothing
    // to pull there, yet the drag closes the open row (and loads nothing).
    {
        TableView* table = partners->tableView();
        WatchPartnerCell* open = cellAt(lastOpened);
        ASSERT_EQ(partners->swipe().openedRow(), lastOpened);
        const QRect last = table->rectForRow(IndexPath{0, 2});
        QWidget* viewport = table->viewport();
        ASSERT_GT(viewport->height() - last.bottom(), 120) << "room below the rows";
        const QPoint below(viewport->width() / 2, last.bottom() + 100);
        ASSERT_EQ(viewport->childAt(below), nullptr);
        QWindow* window = testsupport::activeWindowOf(viewport);
        const QPoint from = viewport->mapTo(viewport->window(), below);
        server.clearRecords();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(window, from - QPoint(0, 15 * step));
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from - QPoint(0, 60));
        EXPECT_TRUE(waitUntil([open] { return open->offset() == 0; }));
        EXPECT_EQ(partners->swipe().openedRow(), -1);
        EXPECT_EQ(table->contentOffset(), 0);
        waitForRequests();
        EXPECT_TRUE(contextsOf(7, 50).isEmpty());
    }

    // The fields fill the rows, so a drag up or down on them is the list's too: it closes the
    // open row, and the field it started on neither edits nor selects.
    {
        partners->swipe().openRow(0);
        WatchPartnerCell* open = cellAt(0);
        ASSERT_TRUE(waitUntil([open] { return open->offset() == open->openWidth(); }));
        QLineEdit* field = cellAt(2)->nameTF();
        QWindow* window = testsupport::activeWindowOf(field);
        const QPoint from = field->mapTo(field->window(), field->rect().center());
        server.clearRecords();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(window, from - QPoint(0, 15 * step));
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from - QPoint(0, 60));
        EXPECT_TRUE(waitUntil([open] { return open->offset() == 0; }));
        EXPECT_EQ(partners->swipe().openedRow(), -1);
        EXPECT_FALSE(field->hasFocus());
        EXPECT_FALSE(field->hasSelectedText());
        waitForRequests();
        EXPECT_TRUE(contextsOf(7, 50).isEmpty());
    }

    WatchPartnerCell* third = cellAt(2);
    const QString before = partners->dataSource().at(2).relation;
    testsupport::tapAndType(third->nameTF(), QStringLiteral("哥"));
    EXPECT_EQ(partners->dataSource().at(2).relation, before + QStringLiteral("哥"));
    EXPECT_EQ(third->offset(), 0);
}

TEST_F(PhoneSettingsTest, TheOlderScreenSavesOnlyWhatItsOwnLoadOfItsTerminalGave)
{
    auto* first = open<StudentCardPhoneListsScreen>("Main", "PhoneNumberSettingViewController",
                                                    {{"imei", kCard}});
    ASSERT_TRUE(first->form()->isLoaded());
    EXPECT_EQ(StudentCardPhoneListsScreen::readEditCopy()->imei, kCard);
    first->showOrHideSection(0);
    first->phoneChanged(0, 1, "13522223333");
    shoot("older-phone-screen");

    // The other card's load fails: its screen must not send the first card's copy.
    const auto keep = server.handler(7, 5);
    server.setHandler(7, 5, [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
    auto* second = open<StudentCardPhoneListsScreen>("Main", "PhoneNumberSettingViewController",
                                                     {{"imei", kOtherCard}});
    server.setHandler(7, 5, keep);
    server.clearRecords();
    second->save();
    waitForRequests();
    EXPECT_TRUE(contextsOf(7, 14).isEmpty());

    // Loaded, it sends its own lists with the service's switches (hands-free off).
    second->form()->reload();
    ASSERT_TRUE(waitUntil([&] { return second->form()->isLoaded(); }));
    second->save();
    ASSERT_TRUE(waitUntil([&] { return !contextsOf(7, 14).isEmpty(); }));
    const QVariantMap sent = contextsOf(7, 14).first();
    EXPECT_EQ(sent.value("imei").toString(), kOtherCard);
    EXPECT_EQ(testsupport::entry(sent.value("mt_status_hf").toMap(), "hf").toInt(), 0);
    EXPECT_EQ(sent.value("mt_family").toList().size(), 2);
    waitForRequests();

    // The first screen's edits were overwritten in the shared copy: it refuses to send.
    server.clearRecords();
    first->save();
    EXPECT_TRUE(alertShows(QStringLiteral("号码数据已失效，请刷新后再保存")));
    EXPECT_TRUE(contextsOf(7, 14).isEmpty());
}
TEST_F(PhoneSettingsTest, TheCardsAllListsSaveGoesInOrderWithTheListEditorsAndTheHandsFreeSwitch)
{
    // Shown again while the editor's save of the white list is held, the all-lists screen, which
    // also writes the white list, shows at once the lists the service holds; once that save has
    // ended it reads them again and shows the editor's number, and its save then keeps it.
    QPointer<StudentCardPhoneListsScreen> all = open<StudentCardPhoneListsScreen>(
        "Main", "PhoneNumberSettingViewController", {{"imei", kCard}});
    QPointer<PhoneListEditorScreen> white = openList(1);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    const auto holds = [](const QList<PhoneModel>& list, const QString& tel) {
        return std::any_of(list.cbegin(), list.cend(),
                           [&tel](const PhoneModel& entry) { return entry.tel == tel; });
    };
    {
        testsupport::HeldReply held(server, 7, 15);
        white->phoneChanged(2, QStringLiteral("13900000003"));
        white->save();
        ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
        server.clearRecords();
        nav->popViewController(false);
        ASSERT_TRUE(waitUntil([&] { return !contextsOf(7, 5).isEmpty(); }));
        waitForRequests();
        processEventsFor(100);
        EXPECT_TRUE(all->form()->isLoaded() && !all->form()->isLoading())
            << "a read while the save is open shows at once";
        EXPECT_FALSE(holds(all->lists()[1], QStringLiteral("13900000003")));
        EXPECT_TRUE(contextsOf(7, 14).isEmpty());
        held.release();
    }
    ASSERT_TRUE(waitUntil([&] { return holds(all->lists()[1], QStringLiteral("13900000003")); }))
        << "read again once the editor's save has ended";
    EXPECT_GE(contextsOf(7, 5).size(), 2);
    waitForRequests();
    AlertPresenter::shareInstance().removeAllObject();
    all->save();
    ASSERT_TRUE(waitUntil([&] { return contextsOf(7, 14).size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !all->saveFlow()->isInFlight(); }));
    waitForRequests();
    QStringList whiteSent;
    for (const QVariant& entry : contextsOf(7, 14).first().value("mt_white").toList()) {
        whiteSent << entry.toMap().value("tel").toString();
    }
    EXPECT_TRUE(whiteSent.contains(QStringLiteral("13900000003")))
        << "the all-lists save does not undo the editor's";
    AlertPresenter::shareInstance().removeAllObject();

    // The hands-free switch pressed while the all-lists save (hands-free off) is held goes
    // after it, and stays on.
    auto* menu =
        open<PhoneListsScreen>("Main", "CGMainFamilyCommunicateVC", {{"imei", kCard}, {"type", 1}});
    ASSERT_TRUE(menu->handsFreeSwitch());
    ASSERT_FALSE(menu->handsFreeSwitch()->status());
    server.clearRecords();
    {
        testsupport::HeldReply held(server, 7, 14);
        all->save();
        ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
        SlidingSwitch* hf = menu->handsFreeSwitch();
        hf->btnClicked(hf->touchBtn());
        processEventsFor(200);
        EXPECT_TRUE(contextsOf(7, 19).isEmpty()) << "the switch waits for the held save";
        held.release();
        ASSERT_TRUE(waitUntil([&] { return contextsOf(7, 19).size() == 1; }));
    }
    waitForRequests();
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
    all->form()->reload();
    ASSERT_TRUE(waitUntil([&] { return !all->form()->isLoading(); }));
    EXPECT_EQ(all->uploadModel().mt_status_hf->hf.toInt(), 1);
}
} // namespace

namespace
{
bool carries(const QVariant& value, const QString& text)
{
    return QJsonDocument::fromVariant(value).toJson().contains(text.toUtf8());
}

// The program ended while the service held a save of a phone list (it takes it later). Started
// again, the list's pages read what the service holds at once and take typing; a save then goes
// at once. Where the held save lands after it, the newer one goes once more, so the service keeps
// the newest; where the page's read already showed the held save landed, that save ends there
// and nothing goes twice.
TEST_F(PhoneSettingsTest, AfterARestartWithASaveHeldTheListsShowAtOnceAndTheNewestIsKept)
{
    const QString watch = QStringLiteral("860000000000001");
    struct Row {
        const char* page;
        int save;
        int read;
        QString imei;
        QString subject;
        // Its read shows that a save landed (the lists come back with new row ids, which tell
        // nothing of it).
        bool readTellsLanded;
        std::function<SettingsPage*()> open;
        std::function<QLineEdit*(SettingsPage*)> field;
        std::function<WriteFlow*(SettingsPage*)> flow;
    };
    const Row rows[] = {
        {"the watch's white list", 15, 6, watch, PhoneListEditorScreen::allListsSubject(watch),
         true, [&] { return static_cast<SettingsPage*>(openList(4, watch)); },
         [](SettingsPage* page) {
             auto* editor = static_cast<PhoneListEditorScreen*>(page);
             return testsupport::child<QLineEdit*>(editor->tableView()->cellForRow(IndexPath{0, 2}),
                                                   QStringLiteral("telTF"));
         },
         [](SettingsPage* page) { return static_cast<PhoneListEditorScreen*>(page)->saveFlow(); }},
        {"the partners", 66, 50, kCard,
         WriteSubject::of(QStringLiteral("terminal"), kCard, QStringLiteral("partners")), true,
         [this] {
             return static_cast<SettingsPage*>(open<WatchPartnerListScreen>(
                 "Main", "CGPartnerListViewController", {{"imei", kCard}}));
         },
         [](SettingsPage* page) {
             auto* list = static_cast<WatchPartnerListScreen*>(page);
             return testsupport::found(
                        qobject_cast<WatchPartnerCell*>(list->tableView()->cellForRow({0, 0})),
                        QStringLiteral("the first partner's row"))
                 ->telTF();
         },
         [](SettingsPage* page) { return static_cast<WatchPartnerListScreen*>(page)->saveFlow(); }},
        {"the card's all-lists screen", 14, 5, kCard, PhoneListEditorScreen::allListsSubject(kCard),
         true,
         [this] {
             auto* all = open<StudentCardPhoneListsScreen>(
                 "Main", "PhoneNumberSettingViewController", {{"imei", kCard}});
             all->showOrHideSection(0);
             return static_cast<SettingsPage*>(all);
         },
         [](SettingsPage* page) {
             auto* all = static_cast<StudentCardPhoneListsScreen*>(page);
             return testsupport::child<QLineEdit*>(all->tableView()->cellForRow(IndexPath{0, 1}),
                                                   QStringLiteral("phoneNOTextField"));
         },
         [](SettingsPage* page) {
             return static_cast<StudentCardPhoneListsScreen*>(page)->saveFlow();
         }},
    };
    int number = 30;
    for (const Row& row : rows) {
        for (const bool landsFirst : {false, true}) {
            SCOPED_TRACE(std::string(row.page) + (landsFirst ? ": lands before the page reads"
                                                             : ": lands after the newer save"));
            const QString older = QStringLiteral("138000000%1").arg(++number);
            const QString newer = QStringLiteral("138000000%1").arg(++number);
            const auto stored = [&] {
                return server.handler(7, row.read)({{"context", QVariantMap{{"imei", row.imei}}}});
            };
            HeldWrite held(server, 7, row.save,
                           [older](const QVariantMap& sent) { return carries(sent, older); });
            QPointer<SettingsPage> page = row.open();
            const QString before = row.field(page)->text();
            testsupport::tapAndRetype(row.field(page), older);
            shortReplyWait(true);
            page->pressRight();
            ASSERT_TRUE(waitUntil([&] { return row.flow(page)->isLastOutcomeUnknown(); }));
            shortReplyWait(false);
            AlertPresenter::shareInstance().removeAllObject();
            nav->popToRootViewController(false);
            // A bound far off: what ends the held save is what the page reads.
            restart(60000);
            if (landsFirst) {
                held.land();
                ASSERT_TRUE(waitUntil([&] { return carries(stored(), older); }));
            }
            server.clearRecords();

            if (row.save == 15) {
                // The menu of the watch's lists shows its counts at once.
                auto* menu = open<PhoneListsScreen>("Main", "CGMainFamilyCommunicateVC",
                                                    {{"imei", watch}, {"type", 3}});
                EXPECT_TRUE(menu->form()->isLoaded());
                EXPECT_TRUE(menu->countText(0).endsWith(QStringLiteral("/15")))
                    << menu->countText(0).toStdString();
            }
            page = row.open();
            ASSERT_TRUE(page && page->form()->isLoaded()) << "read at once";
            shoot(QStringLiteral("restart-%1-%2").arg(row.save).arg(landsFirst));
            QLineEdit* field = row.field(page);
            EXPECT_EQ(field->text(), landsFirst ? older : before) << "what the service holds";
            if (row.readTellsLanded) {
                EXPECT_EQ(WriteExchanges::lastRunTo(row.subject).isEmpty(), landsFirst)
                    << "a read showing the held save ended it";
            }
            testsupport::tapAndRetype(field, newer);
            EXPECT_EQ(field->text(), newer) << "the page takes typing";
            page->pressRight();
            ASSERT_TRUE(waitUntil([&] { return carries(stored(), newer); }))
                << "the newer save goes at once";
            held.land();
            if (!landsFirst) {
                // (The page's own read after the newer save may already show it landed.)
                ASSERT_TRUE(waitUntil([&] { return held.landed() == 1; }))
                    << "the held save lands after it";
                // The page read again shows it landed: the newer save goes once more at once,
                // and the page shows it once that is answered (the card's all-lists screen
                // keeps its own copy of the lists being edited, and is not held to the latter).
                nav->popToRootViewController(false);
                page = row.open();
                ASSERT_TRUE(page);
                if (row.save != 14) {
                    EXPECT_TRUE(waitUntil([&] {
                        try {
                            return page && row.field(page)->text() == newer;
                        } catch (const testsupport::LookupFailed&) {
                            return false; // its rows are being made anew by the read
                        }
                    })) << "the page shows the newer save";
                }
            }
            ASSERT_TRUE(waitUntil(
                [&] { return carries(stored(), newer) && !carries(stored(), older); }, 20000))
                << "the service ends with the newer save";
            if (!landsFirst) {
                int newerSent = 0;
                for (const QVariantMap& sent : contextsOf(7, row.save)) {
                    newerSent += carries(sent, newer);
                }
                EXPECT_EQ(newerSent, 2) << "and once more after the held one";
            }
            AlertPresenter::shareInstance().removeAllObject();
            nav->popToRootViewController(false);
        }
    }
}

// The program ended while the service held a save of the watch's white list; started again, a
// newer list was saved (it goes at once), and the program ended again before the held save
// landed. Started once more with the white list open, the held save lands: the newest list goes
// again as soon as a read of the list shows the held one (reads come about every interval), or,
// where none has come, once the held one can no longer land; the service ends with the newest,
// and the open page reads the list again once that send is answered.
TEST_F(PhoneSettingsTest, AListSavedBetweenTwoQuitsIsWhatTheServiceEndsWith)
{
    const QString watch = QStringLiteral("860000000000001");
    const auto stored = [&] {
        return server.handler(7, 6)({{"context", QVariantMap{{"imei", watch}}}});
    };
    const auto field = [](PhoneListEditorScreen* editor) {
        return testsupport::child<QLineEdit*>(editor->tableView()->cellForRow(IndexPath{0, 2}),
                                              QStringLiteral("telTF"));
    };
    // The program ends: its screens go, and nothing of them hears an answer.
    const auto quit = [this] {
        nav->popToRootViewController(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    int number = 50;
    for (const bool read : {true, false}) {
        SCOPED_TRACE(read ? "a read shows the held save landed" : "the held save's bound passes");
        // No read comes within the test where the bound is what ends the held save.
        PressJournal::setReadIntervalForTesting(read ? 300 : 600000);
        const QString older = QStringLiteral("138000000%1").arg(++number);
        const QString newer = QStringLiteral("138000000%1").arg(++number);
        const auto sentNewer = [&] {
            const QList<QVariantMap> sent = contextsOf(7, 15);
            return std::count_if(sent.cbegin(), sent.cend(),
                                 [&](const QVariantMap& one) { return carries(one, newer); });
        };
        HeldWrite held(server, 7, 15,
                       [older](const QVariantMap& sent) { return carries(sent, older); });
        PhoneListEditorScreen* white = openList(4, watch);
        testsupport::tapAndRetype(field(white), older);
        shortReplyWait(true);
        white->pressRight();
        ASSERT_TRUE(waitUntil([&] { return white->saveFlow()->isLastOutcomeUnknown(); }));
        shortReplyWait(false);
        AlertPresenter::shareInstance().removeAllObject();
        quit();
        restart(60000);
        server.clearRecords();

        white = openList(4, watch);
        testsupport::tapAndRetype(field(white), newer);
        ASSERT_TRUE(saveList(white)) << "the newer list goes at once";
        EXPECT_TRUE(carries(stored(), newer));
        quit();
        PressJournal::restartForTesting();

        white = openList(4, watch);
        ASSERT_TRUE(white->form()->isLoaded());
        EXPECT_EQ(white->dataSource().at(2).tel, newer);
        server.clearRecords();
        held.land();
        ASSERT_TRUE(waitUntil([&] { return held.landed() == 1; }));
        if (!read) {
            processEventsFor(500);
            EXPECT_TRUE(carries(stored(), older)) << "the held save stands until its bound";
            EXPECT_EQ(sentNewer(), 0);
            PressJournal::shared().endLastRunForTesting();
        }
        ASSERT_TRUE(waitUntil([&] {
            return carries(stored(), newer) && !carries(stored(), older);
        })) << "the service ends with the newest";
        EXPECT_EQ(sentNewer(), 1) << "sent once more";
        EXPECT_TRUE(waitUntil([&] { return !contextsOf(7, 6).isEmpty(); }))
            << "the open page reads the list again";
        waitForRequests();
        EXPECT_EQ(white->dataSource().at(2).tel, newer);
        processEventsFor(300);
        EXPECT_EQ(sentNewer(), 1) << "and nothing more goes";
        nav->popToRootViewController(false);
    }
    PressJournal::setReadIntervalForTesting(0);
}
} // namespace

// The contact screens, the pickers, the search and the conversation list against the
// in-process sandbox: first loads with a failing class and its retry, the caches they leave,
// a parent's failed request that is not cached, the action row's actions, the pickers'
// hand-over to the chat and the conversation rows.
#include "messages/ClassParentsTable.h"
#include "messages/ContactCacheCleaner.h"
#include "messages/ContactSearchScreen.h"
#include "messages/ContactsCache.h"
#include "messages/ConversationListScreen.h"
#include "messages/InternalMessageCell.h"
#include "messages/LetterIndexBar.h"
#include "messages/MessagesScenes.h"
#include "messages/ParentContactsScreen.h"
#include "messages/ParentRecipientPickerScreen.h"
#include "messages/ParentsContactsCell.h"
#include "messages/ParentsHeader.h"
#include "messages/PhoneCallCell.h"
#include "messages/TeacherContactsScreen.h"
#include "messages/TeacherRecipientPickerScreen.h"
#include "messages/TeacherSectionsTable.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/PhoneServices.h"
#include "platform/RefreshControl.h"
#include "platform/RowMoveMemory.h"
#include "platform/Storyboard.h"
#include "sandbox/SeedData.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "support/HeldReply.h"
#include "support/Lookup.h"
#include "support/SandboxScreenFixture.h"
#include "support/ScreenTestEvents.h"
#include "support/SeedLogIn.h"
#include "uicore/ProgressOverlay.h"
#include "write/UnsettledWrites.h"

#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

using testsupport::waitUntil;

namespace
{

// The chat screen's stand-in keeps what it is handed as properties.
const QString kChatStub = QStringLiteral("chatStub");

class ContactScreensTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSandbox(2000));
        ContactCacheCleaner::clearContacts();
        registerMessagesScenes();
        Storyboard::registerScene(QStringLiteral("InternalMessage"),
                                  QStringLiteral("InternalMessageChatViewController"), [] {
                                      auto* stub = new ViewController;
                                      stub->setObjectName(kChatStub);
                                      return stub;
                                  });
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }

    void TearDown() override
    {
        Storyboard::registerScene(QStringLiteral("InternalMessage"),
                                  QStringLiteral("InternalMessageChatViewController"), {});
        PhoneServices::setHandlersForTesting({}, {});
        stopSandbox();
        ContactCacheCleaner::clearContacts();
    }

    void logIn(const QString& user)
    {
        ASSERT_TRUE(testsupport::logInSeedAccount(sandbox::SeedData(), user));
        BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});
    }

    template <class T> T* open(const QString& identifier)
    {
        auto* vc = qobject_cast<T*>(Storyboard::instantiate(QStringLiteral("Main"), identifier));
        EXPECT_TRUE(vc);
        nav->pushViewController(vc, false);
        return vc;
    }

    int requestsOf(int command, int command2) const
    {
        int n = 0;
        for (const auto& r : server.receivedRequests()) {
            n += r.json.value("command").toInt() == command &&
                 r.json.value("command2").toInt() == command2;
        }
        return n;
    }

    QList<QVariantMap> contextsOf(int command, int command2) const
    {
        QList<QVariantMap> out;
        for (const auto& r : server.receivedRequests()) {
            if (r.json.value("command").toInt() == command &&
                r.json.value("command2").toInt() == command2) {
                out.append(r.json.value("context").toMap());
            }
        }
        return out;
    }

    QString alertText() const
    {
        const auto alerts = AlertPresenter::shareInstance().alertViews();
        return alerts.isEmpty() ? QString() : alerts.last()->text();
    }

    // Saves what a screen looks like when LUMAPOST_SCREENSHOTS names a folder.
    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("LUMAPOST_SCREENSHOTS");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            window.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        }
    }

    ViewController* chat() const
    {
        ViewController* top = nav->topViewController();
        return top && top->objectName() == kChatStub ? top : nullptr;
    }

    // The cell of a row, scrolled into view first: only rows in view have cells.
    static TableViewCell* cellAt(TableView* table, const IndexPath& path)
    {
        table->scrollToRow(path, TableView::ScrollPosition::Middle, false);
        return table->cellForRow(path);
    }

    static void clickRow(TableView* table, const IndexPath& path)
    {
        table->scrollToRow(path, TableView::ScrollPosition::Top, false);
        const QRect r = table->rectForRow(path).translated(0, -table->contentOffset());
        screentest::click(table->viewport(), r.center());
    }

    AppWindow window;
    NavigationController* nav = nullptr;
};

TEST_F(ContactScreensTest, TeacherFirstLoadReportsTheFailedClassAndAPullRetriesOnlyIt)
{
    logIn(QStringLiteral("teacher"));
    // The service drops the first request for the parents of 二年级(1)班 (class 201). Handlers
    // run on the server's threads.
    const auto parentsOfClass = server.handler(11, 2);
    auto dropped = std::make_shared<std::atomic<bool>>(false);
    server.setHandler(11, 2, [parentsOfClass, dropped](const QVariantMap& request) {
        const bool ofClass201 = request.value("context").toMap().value("class_id").toInt() == 201;
        return ofClass201 && !dropped->exchange(true) ? sandbox::SandboxServer::noReply()
                                                      : parentsOfClass(request);
    });
    auto* vc = open<TeacherContactsScreen>(TeacherContactsScreen::kIdentifier);
    ClassParentsTable* parents = vc->parentsTable();
    ASSERT_TRUE(waitUntil([&] { return alertText().contains(QStringLiteral("个班")); }));
    EXPECT_EQ(alertText(), QStringLiteral("有1个班的联系人拉取失败，请下拉刷新"));
    ASSERT_TRUE(waitUntil([&] { return parents->numberOfSections() == 2; }));
    EXPECT_EQ(requestsOf(7, 2), 1);
    EXPECT_EQ(requestsOf(11, 2), 2);
    // Every class starts collapsed; the failed class (二年级) has no parents yet.
    EXPECT_EQ(parents->numberOfRows(0), 0);
    EXPECT_TRUE(parents->parents().at(1).isEmpty());
    EXPECT_EQ(ContactsCache::readErrorClassInfoList(), QList<int>({1}));
    const qsizetype firstClass = parents->parents().at(0).size();
    ASSERT_GT(firstClass, 0);
    // The teachers page is there as well, in letter sections.
    ASSERT_TRUE(waitUntil([&] { return !vc->teacherTable()->sections().isEmpty(); }));
    AlertPresenter::shareInstance().removeAllObject();

    server.clearRecords();
    vc->parentContactsRefreshData();
    ASSERT_TRUE(waitUntil([&] { return !parents->parents().at(1).isEmpty(); }));
    waitForRequests();
    ASSERT_EQ(contextsOf(11, 2).size(), 1);
    EXPECT_EQ(contextsOf(11, 2).first().value("class_id").toInt(), 201);
    EXPECT_EQ(requestsOf(7, 2), 0);
    EXPECT_FALSE(ContactsCache::readErrorClassInfoList());
    EXPECT_EQ(alertText(), QString());
    // The dropped request left no progress overlay behind.
    EXPECT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 0; }));

    // Expanding a class shows its parents; a tap opens the action row under the parent.
    parents->showOrHideSection(0);
    EXPECT_EQ(parents->numberOfRows(0), firstClass);
    clickRow(parents, {0, 0});
    EXPECT_EQ(parents->numberOfRows(0), firstClass + 1);
    EXPECT_TRUE(qobject_cast<PhoneCallCell*>(parents->cellForRow({0, 1})));
    shoot(QStringLiteral("teacher_contacts_parents"));
    // Collapsing forgets the action row; opening again starts without it.
    parents->showOrHideSection(0);
    EXPECT_FALSE(parents->actionRows().openRow());
    parents->showOrHideSection(0);
    EXPECT_EQ(parents->numberOfRows(0), firstClass);

    // A second opening is served by the cache files alone.
    nav->popViewController(false);
    server.clearRecords();
    auto* again = open<TeacherContactsScreen>(TeacherContactsScreen::kIdentifier);
    ASSERT_TRUE(waitUntil([&] { return again->parentsTable()->numberOfSections() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !again->teacherTable()->sections().isEmpty(); }));
    // The classes show their counts first; the parents are read in once the page has painted.
    ASSERT_TRUE(waitUntil([&] { return again->parentsTable()->hasParents(); }));
    EXPECT_EQ(again->parentsTable()->parents().at(0).size(), firstClass);
    again->parentsTable()->showOrHideSection(0);
    EXPECT_EQ(again->parentsTable()->numberOfRows(0), firstClass);
    EXPECT_TRUE(server.receivedRequests().isEmpty());
    again->segmentSelected(1);
    shoot(QStringLiteral("teacher_contacts_teachers"));
}

TEST_F(ContactScreensTest, ActionRowCallsTextsAndOpensTheChat)
{
    logIn(QStringLiteral("parent"));
    QStringList opened;
    PhoneServices::setHandlersForTesting([&](const QString& url) { opened.append(url); },
                                         [] { return false; });
    auto* vc = open<ParentContactsScreen>(ParentContactsScreen::kIdentifier);
    TeacherSectionsTable* table = vc->teacherTable();
    ASSERT_TRUE(waitUntil([&] { return table->tableView()->numberOfSections() > 3; }));
    shoot(QStringLiteral("parent_contacts"));
    // Find the teacher whose number is not published and one whose number is.
    IndexPath hidden{-1, -1};
    IndexPath shown{-1, -1};
    for (int s = 0; s < table->sections().size(); ++s) {
        for (int r = 0; r < table->sections().at(s).size(); ++r) {
            (table->sections().at(s).at(r).tel == PhoneCallCell::kUnpublished ? hidden
                                                                              : shown) = {s, r};
        }
    }
    ASSERT_GE(hidden.section, 0);
    ASSERT_GE(shown.section, 0);

    clickRow(table->tableView(), shown);
    auto* row =
        qobject_cast<PhoneCallCell*>(cellAt(table->tableView(), {shown.section, shown.row + 1}));
    ASSERT_TRUE(row);
    const TeacherContactsInfo teacher = table->sections().at(shown.section).at(shown.row);
    row->callBtn()->click();
    EXPECT_EQ(opened, QStringList({QStringLiteral("telprompt://") + teacher.tel}));
    row->messageBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return !alertText().isEmpty(); }));
    EXPECT_EQ(alertText(), QStringLiteral("设备没有短信功能"));
    AlertPresenter::shareInstance().removeAllObject();
    row->letterBtn()->click();
    ASSERT_TRUE(chat());
    const QVariantMap model = chat()->property("internalMessageModel").toMap();
    EXPECT_EQ(testsupport::entry(model, "get_type").toInt(), 0);
    EXPECT_EQ(model.value("uid_get").toLongLong(), teacher.uid.toLongLong());
    EXPECT_EQ(testsupport::entry(model, "uid_child_get").toInt(), 0);
    EXPECT_EQ(model.value("to_uid_name").toString(), teacher.real_name);
    EXPECT_EQ(model.value("uid_send").toLongLong(), 1002);
    nav->popViewController(false);

    // An unpublished number can be messaged, not called or texted.
    clickRow(table->tableView(), hidden);
    const IndexPath open = *table->actionRows().openRow();
    row = qobject_cast<PhoneCallCell*>(cellAt(table->tableView(), open));
    ASSERT_TRUE(row);
    opened.clear();
    row->callBtn()->click();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !alertText().isEmpty(); }));
    EXPECT_EQ(alertText(), QStringLiteral("号码未公开"));
    row->letterBtn()->click();
    EXPECT_TRUE(chat());
}

TEST_F(ContactScreensTest, AParentsFailedRequestIsNotCachedAndTheNextOpeningAsksAgain)
{
    logIn(QStringLiteral("parent"));
    server.setHandler(11, 1, [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
    auto* vc = open<ParentContactsScreen>(ParentContactsScreen::kIdentifier);
    ASSERT_TRUE(waitUntil([&] { return requestsOf(11, 1) == 1 && requestsIdle(); }));
    ASSERT_TRUE(waitUntil(
        [&] { return !vc->teacherTable()->tableView()->refreshHeader()->isRefreshing(); }));
    EXPECT_EQ(vc->teacherTable()->tableView()->numberOfSections(), 0);
    EXPECT_FALSE(
        ContactsCache::readTeacherSections(ContactsCache::kParentGetTeacherContactsBackup));
    nav->popViewController(false);
    AlertPresenter::shareInstance().removeAllObject();

    // The picker shares the file: it asks as well, and a success is stored for both.
    sandbox::registerSeedHandlers(server);
    auto* picker = open<ParentRecipientPickerScreen>(ParentRecipientPickerScreen::kIdentifier);
    ASSERT_TRUE(waitUntil([&] { return requestsOf(11, 1) == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !picker->teacherTableView()->sections().isEmpty(); }));
    const QVariantMap context = contextsOf(11, 1).last();
    EXPECT_EQ(context.value("pagesize").toInt(), 1000);
    EXPECT_EQ(testsupport::entry(context, "pageindex").toInt(), 0);
    EXPECT_EQ(context.value("student_id").toInt(), 2001);
    const auto stored =
        ContactsCache::readTeacherSections(ContactsCache::kParentGetTeacherContactsBackup);
    ASSERT_TRUE(stored);
    EXPECT_EQ(ContactsCache::readNaviLetters()->size(), stored->size());
}

TEST_F(ContactScreensTest, SearchFindsByPinyinOrNameAndKeepsOneActionRow)
{
    logIn(QStringLiteral("teacher"));
    auto* vc = open<TeacherContactsScreen>(TeacherContactsScreen::kIdentifier);
    ASSERT_TRUE(waitUntil([&] { return !vc->teacherTable()->sections().isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return vc->parentsTable()->numberOfSections() == 2; }));
    AlertPresenter::shareInstance().removeAllObject();
    vc->segmentSelected(1);
    vc->navBarButtonItemAction(vc->rightBtnItem());
    auto* search = qobject_cast<ContactSearchScreen*>(nav->topViewController());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->showType(), 0);

    struct Case {
        const char* text;
        QStringList found;
    } const cases[] = {
        {"zhugeliang", {QStringLiteral("诸葛亮")}},
        {"ZHUGELIANG", {}},
        {"欧阳", {QStringLiteral("欧阳明")}},
        {"Kev", {QStringLiteral("Kevin")}},
    };
    for (const Case& c : cases) {
        search->searchBar()->setText(QString::fromUtf8(c.text));
        QStringList found;
        for (int i = 0; i < search->resultCount(); ++i) {
            found.append(search->nameAt(i));
        }
        EXPECT_EQ(found, c.found) << c.text;
    }
    search->searchBar()->setText(QStringLiteral("a"));
    ASSERT_GE(search->resultCount(), 5);
    clickRow(search->tableView(), {0, 0});
    EXPECT_EQ(search->phoneCallCellPath(), IndexPath({0, 1}));
    clickRow(search->tableView(), {0, 4});
    EXPECT_EQ(search->phoneCallCellPath(), IndexPath({0, 4}));
    shoot(QStringLiteral("contact_search"));
    search->searchBar()->setText(QStringLiteral("ai"));
    EXPECT_FALSE(search->phoneCallCellPath());
    search->searchBar()->setText(QString());
    EXPECT_EQ(search->resultCount(), 0);

    // On the parents page the search looks for the children.
    nav->popViewController(false);
    vc->segmentSelected(0);
    vc->navBarButtonItemAction(vc->rightBtnItem());
    search = qobject_cast<ContactSearchScreen*>(nav->topViewController());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->showType(), 2);
    // 张伟 is the parent of 张小明 and of 张小红, one child in each class: a row for each.
    search->searchBar()->setText(QStringLiteral("张小"));
    ASSERT_EQ(search->resultCount(), 2);
    EXPECT_EQ(search->nameAt(0), QStringLiteral("张伟"));
    EXPECT_EQ(search->nameAt(1), QStringLiteral("张伟"));
    search->searchBar()->setText(QStringLiteral("张小红"));
    ASSERT_EQ(search->resultCount(), 1);
    EXPECT_EQ(search->nameAt(0), QStringLiteral("张伟"));
}

TEST_F(ContactScreensTest, TeacherPickerHandsTheChosenContactsToTheChat)
{
    logIn(QStringLiteral("teacher"));
    auto* picker = open<TeacherRecipientPickerScreen>(TeacherRecipientPickerScreen::kIdentifier);
    ClassParentsTable* parents = picker->parentsTableView();
    ASSERT_TRUE(waitUntil([&] { return parents->numberOfSections() == 2 && requestsIdle(); }));
    AlertPresenter::shareInstance().removeAllObject();

    picker->navBarButtonItemAction(picker->rightBtnItem());
    ASSERT_TRUE(waitUntil([&] { return !alertText().isEmpty(); }));
    EXPECT_EQ(alertText(), QStringLiteral("请至少选择一位联系人"));
    AlertPresenter::shareInstance().removeAllObject();

    // One parent: a single chat with the parent and the child.
    parents->showOrHideSection(0);
    auto* cell = qobject_cast<ParentsContactsCell*>(parents->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    cell->selectedBtn()->click();
    const ParentContactsInfoModel first = parents->parents().at(0).at(0);
    picker->navBarButtonItemAction(picker->rightBtnItem());
    ASSERT_TRUE(chat());
    QVariantMap model = chat()->property("internalMessageModel").toMap();
    EXPECT_EQ(model.value("get_type").toInt(), 1);
    EXPECT_EQ(model.value("gen_id").toLongLong(), first.gen_id.toLongLong());
    EXPECT_EQ(model.value("to_uid_child_name").toString(), first.child_name);
    nav->popViewController(false);

    // Checking every parent of the class one by one checks the class; clearing one clears it.
    const qsizetype n = parents->parents().at(0).size();
    for (int r = 1; r < n; ++r) {
        parents->scrollToRow({0, r}, TableView::ScrollPosition::Top, false);
        qobject_cast<ParentsContactsCell*>(parents->cellForRow({0, r}))->selectedBtn()->click();
    }
    EXPECT_TRUE(parents->selectedSections().contains(0));
    parents->scrollToRow({0, 0}, TableView::ScrollPosition::Top, false);
    qobject_cast<ParentsContactsCell*>(parents->cellForRow({0, 0}))->selectedBtn()->click();
    EXPECT_FALSE(parents->selectedSections().contains(0));

    // The second class, never expanded, chosen whole; and one teacher: a group send of all.
    parents->showOrHideSection(0);
    auto* header = parents->findChild<PickerClassHeaderView*>(QStringLiteral("classHeader1"));
    ASSERT_TRUE(header);
    header->selectedBtn()->click();
    EXPECT_TRUE(parents->isCollapsed(1));
    picker->segmentSelected(1);
    TeacherSectionsTable* teachers = picker->teacherTableView();
    ASSERT_TRUE(waitUntil([&] { return teachers->tableView()->numberOfSections() > 0; }));
    shoot(QStringLiteral("teacher_picker_teachers"));
    qobject_cast<ParentsContactsCell*>(teachers->tableView()->cellForRow({0, 0}))
        ->selectedBtn()
        ->click();
    picker->navBarButtonItemAction(picker->rightBtnItem());
    ASSERT_TRUE(chat());
    EXPECT_EQ(chat()->property("chatType").toInt(), 1);
    EXPECT_EQ(chat()->property("teacherContactsArr").toList().size(), 1);
    EXPECT_EQ(chat()->property("parentContactsArr").toList().size(),
              (n - 1) + parents->parents().at(1).size());
}

TEST_F(ContactScreensTest, ConversationListShowsTerminalsFirstAndOpensTheChat)
{
    logIn(QStringLiteral("parent"));
    auto* vc = qobject_cast<ConversationListScreen*>(Storyboard::instantiate(
        ConversationListScreen::kStoryboard, ConversationListScreen::kIdentifier));
    ASSERT_TRUE(vc);
    nav->pushViewController(vc, false);
    ASSERT_TRUE(waitUntil([&] { return vc->page() == 1; }));
    const auto context = contextsOf(12, 1).last();
    EXPECT_EQ(context.value("is_imei").toInt(), 1);
    EXPECT_EQ(context.value("status").toInt(), 2);
    // Everything: the terminals and the conversations, read or not.
    vc->segmentSelected(0);
    ASSERT_TRUE(waitUntil([&] { return contextsOf(12, 1).size() == 2 && vc->page() == 1; }));
    const auto& rows = vc->dataSource();
    ASSERT_GE(rows.size(), 3);
    EXPECT_TRUE(std::holds_alternative<ChatTerminalModel>(rows.at(0)));
    auto* terminal = qobject_cast<InternalMessageCell*>(vc->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(terminal);
    EXPECT_TRUE(terminal->postionLbl()->text().startsWith(QStringLiteral("手表：")));
    // The terminals the parent holds come first (its terminal list gives four).
    const int firstConversation =
        int(std::count_if(rows.cbegin(), rows.cend(), [](const auto& row) {
            return std::holds_alternative<ChatTerminalModel>(row);
        }));
    EXPECT_EQ(firstConversation, 4);
    auto* cell =
        qobject_cast<InternalMessageCell*>(vc->tableView()->cellForRow({0, firstConversation}));
    ASSERT_TRUE(cell && cell->model());
    EXPECT_EQ(cell->postionLbl()->text(), QStringLiteral("教师"));
    // The conversation's time is its chat's last message, the teacher's of half an hour ago.
    EXPECT_EQ(cell->timeLbl()->text(), QDateTime::currentDateTime().addSecs(-30 * 60).toString(
                                           QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(cell->statusIconName(), QStringLiteral("InternalMessage_new-message-icon"));
    shoot(QStringLiteral("conversation_list"));

    clickRow(vc->tableView(), {0, firstConversation});
    ASSERT_TRUE(chat());
    EXPECT_EQ(chat()->property("internalMessageModel").toMap().value("to_uid_name").toString(),
              cell->nameLbl()->text());
    nav->popViewController(false);
    // Coming back asks again; "发消息" opens the parent's picker.
    ASSERT_TRUE(waitUntil([&] { return contextsOf(12, 1).size() == 3; }));
    vc->navBarButtonItemAction(vc->rightBtnItem());
    EXPECT_TRUE(qobject_cast<ParentRecipientPickerScreen*>(nav->topViewController()));
}

// Every page asks for every conversation; the unread and read pages show the conversations
// whose mark says so, "全部" everything, the terminals with an IMEI first. A page chosen shows
// its rows at once, also when its load fails.
TEST_F(ContactScreensTest, ConversationPagesShowTheirRowsAndDropTerminalsWithoutImei)
{
    logIn(QStringLiteral("teacher"));
    auto failNext = std::make_shared<std::atomic<bool>>(false);
    server.setHandler(12, 1, [failNext](const QVariantMap&) {
        if (failNext->exchange(false)) {
            return sandbox::SandboxServer::noReply();
        }
        QVariantList conversations;
        for (int i = 0; i < 3; ++i) {
            conversations.append(QVariantMap{{"uid_get", 50 + i},
                                             {"get_type", i == 0 ? 0 : 1},
                                             {"to_uid_name", QString("n%1").arg(i)},
                                             {"to_uid_child_name", "child"},
                                             {"last_mes_time", "2024-09-01"},
                                             {"status", i == 1 ? 1 : 0}});
        }
        return QVariantMap{
            {"messageGetListEntity", conversations},
            {"voiceGetListEntity",
             QVariantList{QVariantMap{{"imei", ""}}, QVariantMap{{"bind_child_name", "x"}},
                          QVariantMap{{"imei", "86"}, {"bind_child_name", "小明"}}}}};
    });
    auto* vc = qobject_cast<ConversationListScreen*>(Storyboard::instantiate(
        ConversationListScreen::kStoryboard, ConversationListScreen::kIdentifier));
    nav->pushViewController(vc, false);
    ASSERT_TRUE(waitUntil([&] { return vc->page() == 1 && requestsIdle(); }));
    EXPECT_EQ(testsupport::entry(contextsOf(12, 1).last(), "is_imei").toInt(), 0);

    auto names = [&] {
        QStringList shown;
        for (const ConversationListScreen::Row& row : vc->dataSource()) {
            if (const auto* m = std::get_if<InternalMessageModel>(&row)) {
                shown << m->to_uid_name;
            } else {
                shown << QStringLiteral("terminal ") + std::get<ChatTerminalModel>(row).imei;
            }
        }
        return shown;
    };
    // The list opens on the unread page.
    EXPECT_EQ(vc->listType(), 0);
    EXPECT_EQ(names(), QStringList{"n1"});
    struct Page {
        int segment;
        QStringList rows;
    };
    const Page pages[] = {{0, {"terminal 86", "n0", "n1", "n2"}},
                          {2, {"n0", "n2"}},
                          {1, {"n1"}},
                          {0, {"terminal 86", "n0", "n1", "n2"}}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.segment);
        const qsizetype asked = contextsOf(12, 1).size();
        vc->segmentSelected(page.segment);
        ASSERT_TRUE(
            waitUntil([&] { return contextsOf(12, 1).size() == asked + 1 && requestsIdle(); }));
        EXPECT_EQ(contextsOf(12, 1).last().value("status").toInt(), 2);
        EXPECT_EQ(names(), page.rows);
        EXPECT_EQ(vc->tableView()->numberOfRows(0), page.rows.size());
    }
    auto* teacher = qobject_cast<InternalMessageCell*>(vc->tableView()->cellForRow({0, 1}));
    ASSERT_TRUE(teacher);
    EXPECT_EQ(teacher->postionLbl()->text(), QStringLiteral("教师")); // even with a child's name
    EXPECT_EQ(teacher->timeLbl()->text(), QStringLiteral("2024-09-01"));
    EXPECT_EQ(teacher->statusIconName(), QStringLiteral("InternalMessage_old-message-icon"));
    auto* unread = qobject_cast<InternalMessageCell*>(vc->tableView()->cellForRow({0, 2}));
    ASSERT_TRUE(unread);
    EXPECT_EQ(unread->statusIconName(), QStringLiteral("InternalMessage_new-message-icon"));

    // A page chosen while the service does not answer shows its own rows out of the last list.
    failNext->store(true);
    vc->segmentSelected(2);
    EXPECT_EQ(names(), (QStringList{"n0", "n2"}));
    ASSERT_TRUE(waitUntil(requestsIdle));
    EXPECT_EQ(names(), (QStringList{"n0", "n2"}));
}

// A message of unknown outcome ends while the list shows and the service is silent: the list's
// quiet load shows its refresh header over the rows the user is looking at, and takes it away when
// the answer comes; each time the rows jump by the header's height. A tap aimed at a row as they
// jump opens no other row's chat; once the rows have stood a moment, a tap opens the chat it is
// aimed at.
TEST_F(ContactScreensTest, ATapAimedAtAConversationAsTheRowsJumpOpensNoOtherChat)
{
    logIn(QStringLiteral("teacher"));
    auto* vc = qobject_cast<ConversationListScreen*>(Storyboard::instantiate(
        ConversationListScreen::kStoryboard, ConversationListScreen::kIdentifier));
    ASSERT_TRUE(vc);
    nav->pushViewController(vc, false);
    // The list's moves are timed on the test's clock from the start.
    TableView* table = vc->tableView();
    qint64 now = 1000;
    table->setMoveClock([&now] { return now; });
    ASSERT_TRUE(waitUntil([&] { return vc->page() == 1 && requestsIdle(); }));
    vc->segmentSelected(0);
    ASSERT_TRUE(waitUntil([&] { return requestsIdle() && vc->dataSource().size() >= 3; }));
    const auto nameOf = [&](int row) {
        return std::get<InternalMessageModel>(vc->dataSource().at(row)).to_uid_name;
    };
    // A tap where the finger comes down, on whatever lies there, sent at once.
    const auto tapAt = [&](const QPoint& point) {
        QWidget* viewport = table->viewport();
        QWidget* on = viewport->childAt(point);
        on = on ? on : viewport;
        const QPoint pos = on->mapFrom(viewport, point);
        screentest::mouse(on, QEvent::MouseButtonPress, pos, Qt::LeftButton);
        screentest::mouse(on, QEvent::MouseButtonRelease, pos, Qt::NoButton);
    };
    const auto centerOf = [&](int row) {
        return table->rectForRow({0, row}).translated(0, -table->contentOffset()).center();
    };
    const auto opened = [&] {
        return chat() ? chat()
                            ->property("internalMessageModel")
                            .toMap()
                            .value("to_uid_name")
                            .toString()
                      : QString();
    };
    const QString aimedAt = nameOf(1);
    struct Jump {
        const char* what;
        std::function<void()> move;
    };
    std::optional<testsupport::HeldReply> lists;
    const Jump jumps[] = {
        {"the header comes",
         [&] {
             lists.emplace(server, 12, 1);
             UnsettledWrites::ended();
             ASSERT_TRUE(waitUntil([&] { return lists->arrived(); }));
             ASSERT_TRUE(table->refreshHeader()->isRefreshing());
         }},
        {"the header goes",
         [&] {
             lists->release();
             ASSERT_TRUE(waitUntil(
                 [&] { return !table->refreshHeader()->isRefreshing() && requestsIdle(); }));
         }},
    };
    for (const Jump& jump : jumps) {
        SCOPED_TRACE(jump.what);
        now += RowMoveMemory::kMomentMs * 2; // the rows have stood in sight a while
        const QPoint aim = centerOf(1);
        ASSERT_NO_FATAL_FAILURE(jump.move());
        ASSERT_NE(centerOf(1), aim) << "the rows jump";
        // The tap comes once the jump is on screen, not while the rows still stand where they
        // stood (a tap then lands on what the user sees and aims at).
        ASSERT_TRUE(waitUntil([&] {
            const TableViewCell* cell = table->cellForRow({0, 1});
            return cell && cell->geometry().center() == centerOf(1);
        })) << "the row shows where it went";
        tapAt(aim);
        EXPECT_FALSE(chat()) << "opened " << opened().toStdString();
        if (chat()) {
            nav->popViewController(false);
        }
    }
    now += RowMoveMemory::kMomentMs * 2;
    ASSERT_EQ(nameOf(1), aimedAt);
    tapAt(centerOf(1));
    ASSERT_TRUE(chat());
    EXPECT_EQ(opened(), aimedAt);
}

// The sandbox gives the parent's and the teacher's lists conversations of both kinds, so that
// each page has rows to show.
TEST_F(ContactScreensTest, SandboxConversationsAreBothUnreadAndRead)
{
    struct Who {
        const char* user;
        int identity;
    };
    for (const Who& who : {Who{"teacher", 0}, Who{"parent", 0}, Who{"parent", 1}}) {
        SCOPED_TRACE(std::string(who.user) + " " + std::to_string(who.identity));
        logIn(QString::fromLatin1(who.user));
        BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, who.identity});
        auto* vc = qobject_cast<ConversationListScreen*>(Storyboard::instantiate(
            ConversationListScreen::kStoryboard, ConversationListScreen::kIdentifier));
        nav->pushViewController(vc, false);
        ASSERT_TRUE(waitUntil([&] { return vc->page() == 1 && requestsIdle(); }));
        EXPECT_FALSE(vc->dataSource().isEmpty()) << "unread";
        vc->segmentSelected(2);
        EXPECT_FALSE(vc->dataSource().isEmpty()) << "read";
        ASSERT_TRUE(waitUntil(requestsIdle));
        nav->popViewController(false);
    }
}

} // namespace

// A letter of the index brings its section's heading to the top, not only its first teacher.
TEST(TeacherSectionsTableTest, ALetterOfTheIndexShowsItsHeadingAtTheTop)
{
    TeacherSections sections;
    for (int s = 0; s < 6; ++s) {
        QList<TeacherContactsInfo> section;
        for (int r = 0; r < 3; ++r) {
            TeacherContactsInfo teacher;
            teacher.real_name = QStringLiteral("老师%1%2").arg(s).arg(r);
            teacher.tel = QStringLiteral("1350000000%1").arg(r);
            section.append(teacher);
        }
        sections.append(section);
    }
    TeacherSectionsTable table(QStringLiteral("teachers"));
    table.resize(375, 400);
    table.show();
    table.setSections(sections, {"A", "B", "C", "D", "E", "F"});
    LetterIndexBar* bar = testsupport::found(table.indexBar(), QStringLiteral("the letter index"));
    ASSERT_TRUE(bar->isVisible());
    const int row = std::min(16, bar->height() / 6);
    const int top = (bar->height() - 6 * row) / 2;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      QPoint(bar->width() / 2, top + 3 * row + row / 2));
    TableView* list = table.tableView();
    EXPECT_EQ(list->contentOffset(),
              list->rectForRow({3, 0}).top() - TeacherSectionsTable::kHeaderHeight);
}

// The teachers' page shows teachers alone, also right after the parents' page was used: a
// class opened, a parent's action row opened and its call tapped (an unpublished number), the
// window resized and painted through a buffer while the parents show (as an overlay fading in
// or out paints it), a pull on the parents that lands while the teachers show. Whatever a
// point of the page shows belongs to the teachers' table, every row and letter header of it
// paints, and no parent row is in sight.
TEST_F(ContactScreensTest, TheTeachersPageShowsNoRowOfTheParentsPage)
{
    logIn(QStringLiteral("teacher"));
    auto* vc = open<TeacherContactsScreen>(TeacherContactsScreen::kIdentifier);
    ClassParentsTable* parents = vc->parentsTable();
    ASSERT_TRUE(waitUntil([&] {
        return parents->numberOfSections() == 2 && !vc->teacherTable()->sections().isEmpty() &&
               requestsIdle();
    }));
    AlertPresenter::shareInstance().removeAllObject();
    auto* header = parents->findChild<ParentsHeader*>(QStringLiteral("classHeader0"));
    ASSERT_TRUE(header);
    screentest::click(header->clickBtn());
    int unpublished = -1;
    for (int r = 0; r < parents->displayLists().at(0).size(); ++r) {
        if (parents->displayLists().at(0).at(r).tel == PhoneCallCell::kUnpublished) {
            unpublished = r;
        }
    }
    ASSERT_GE(unpublished, 0);
    clickRow(parents, {0, unpublished});
    auto* row = qobject_cast<PhoneCallCell*>(cellAt(parents, {0, unpublished + 1}));
    ASSERT_TRUE(row);
    screentest::click(row->callBtn());
    ASSERT_TRUE(waitUntil([&] { return alertText() == QStringLiteral("号码未公开"); }));
    AlertPresenter::shareInstance().removeAllObject();
    // The hidden teachers' list takes the new size while the window is painted through a buffer;
    // rows and headers that come into its view in that moment must paint later all the same.
    const QSize before = vc->size();
    window.resize(375, 760);
    ASSERT_TRUE(waitUntil([&] { return vc->size() != before; }));
    window.grab();

    Button* teachersSegment = nullptr;
    for (Button* b : vc->segment()->findChildren<Button*>()) {
        if (b->titleForState(Button::ControlState::Normal) == QStringLiteral("老师")) {
            teachersSegment = b;
        }
    }
    ASSERT_TRUE(teachersSegment);
    // The parents load again as the teachers' page is chosen; their answer lands under it.
    vc->parentContactsRefreshData();
    screentest::click(teachersSegment);
    waitForRequests();
    QCoreApplication::processEvents();

    EXPECT_FALSE(parents->isVisible());
    ASSERT_TRUE(vc->teacherTable()->isVisible());
    const QRect page = vc->teacherTable()->geometry();
    for (int y = page.top() + 10; y < page.bottom(); y += 40) {
        const QPoint at(page.center().x(), y);
        QWidget* shown = vc->childAt(at);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(vc->teacherTable()->isAncestorOf(shown))
            << "at " << y << ": " << shown->metaObject()->className();
    }
    for (const ParentsContactsCell* cell : vc->findChildren<ParentsContactsCell*>()) {
        EXPECT_FALSE(cell->isVisible() && !cell->hasTeacherContact())
            << cell->nameLbl()->text().toStdString();
    }
    // A row that cannot paint leaves the parents' rows drawn where it stands.
    TableView* teachers = vc->teacherTable()->tableView();
    EXPECT_GT(teachers->visibleCells().size(), 6);
    for (const QWidget* shown :
         teachers->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (shown->isVisible()) {
            EXPECT_TRUE(shown->updatesEnabled())
                << shown->metaObject()->className() << " at " << shown->y();
        }
    }
}

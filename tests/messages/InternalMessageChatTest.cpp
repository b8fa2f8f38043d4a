// The chat screen against the in-process sandbox: paging older pages without repeating the
// boundary message, opening from a push (and from a push of a message gone), texts and
// pictures sent and seen by the other side, the send states with their failures and the
// user's resend, texts on their way that leave the chat free and queue in order, sends whose
// answer was lost and that nothing sends twice (also the same text typed again after a restart
// while the last run's send may land), a text waiting behind a held one kept over quits, group
// sends that reach each person once, voice bubbles (drawn whole, with their seconds beside the
// speaker) and playback, the input bar that typing does not move, the list that keeps its newest
// message above the picture panel and ends on a sent picture, a drag of a list too short to
// scroll that puts the panel away, a bubble that offers copying only to a press held still, a
// picture picked by a tap in the program's own album, which refuses one too large in the
// chat's own words, and a picture whose chat closed while it uploaded, sent once it is up.
#include "common/TerminalVoiceFiles.h"
#include "messages/ChatPictureSend.h"
#include "messages/ChatScreen.h"
#include "messages/ConversationListScreen.h"
#include "messages/InternalMessageRequests.h"
#include "messages/MessageCell.h"
#include "messages/MessagesScenes.h"
#include "messages/VoicePlayer.h"
#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/KeyboardMonitor.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/RefreshControl.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "sandbox/SeedData.h"
#include "session/BaseUser.h"
#include "session/UserBaseInfo.h"
#include "session/UserIdentity.h"
#include "support/AlertTexts.h"
#include "support/HeldReply.h"
#include "support/HeldUploadReply.h"
#include "support/Lookup.h"
#include "support/RestartedRun.h"
#include "support/SandboxScreenFixture.h"
#include "support/ScreenTestEvents.h"
#include "support/SeedLogIn.h"
#include "support/TestSupport.h"
#include "support/UserTyping.h"
#include "ui/AlbumGridRowCell.h"
#include "ui/AlbumGridScreen.h"
#include "ui/AlbumListScreen.h"
#include "ui/AlbumPicker.h"
#include "ui/AlbumThumbnailView.h"
#include "ui/CopyButton.h"
#include "ui/PhotoBrowser.h"
#include "ui/SendStateButton.h"
#include "uicore/AlertPresenter.h"
#include "uicore/ProgressOverlay.h"
#include "write/WriteExchanges.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>

using testsupport::waitUntil;

namespace
{

// Up now or shown since the test began: a notice that closes by itself can be gone before a
// slow run looks.
bool alertShown(const QString& message)
{
    return testsupport::alertWasShown(message);
}

InternalMessageModel conversation(qint64 own, int ownType, qint64 other, int otherType,
                                  qint64 otherChild, const QString& name)
{
    InternalMessageModel m;
    m.uid_send = own;
    m.send_type = ownType;
    m.uid_get = other;
    m.get_type = otherType;
    m.uid_child_get = otherChild;
    m.gen_id = otherType == 1 ? other : 0;
    m.to_uid_name = name;
    m.pager = 1;
    m.last_mes_time = QStringLiteral("2020-01-01");
    return m;
}

class InternalMessageChatTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSandbox(300));
        registerMessagesScenes();
        Connector::setWebHost(QStringLiteral("127.0.0.1:%1").arg(server.httpPort()));
    }

    void TearDown() override
    {
        waitForRequests();
        delete window;
        window = nullptr;
        stopSandbox();
    }

    static void logIn(const QString& name)
    {
        const auto account = testsupport::logInSeedAccount(seed, name);
        ASSERT_TRUE(account.has_value());
        BaseUser& session = BaseUser::shareInstance();
        session.setBaseInfo(UserBaseInfo::fromDictionary(seed.baseInfo(account->userId)));
        session.setSelectedIndexPath(IndexPath{0, 0});
    }

    ChatScreen* open(std::function<void(ChatScreen*)> configure)
    {
        delete window;
        auto* chat = static_cast<ChatScreen*>(
            Storyboard::instantiate(ChatScreen::kStoryboard, ChatScreen::kIdentifier));
        configure(chat);
        nav = new NavigationController(new ViewController);
        nav->pushViewController(chat, false);
        window = new AppWindow;
        window->setRootViewController(nav);
        window->show();
        Application::sharedApplication().setKeyWindow(window);
        return chat;
    }

    ChatScreen* openConversation(const InternalMessageModel& model)
    {
        return open([model](ChatScreen* c) { c->setInternalMessageModel(model); });
    }

    QList<QVariantMap> contextsOf(int command2) const
    {
        QList<QVariantMap> contexts;
        for (const sandbox::RecordedRequest& request : server.receivedRequests()) {
            if (request.json.value("command").toInt() == 12 &&
                request.json.value("command2").toInt() == command2) {
                contexts.append(request.json.value("context").toMap());
            }
        }
        return contexts;
    }

    // Sends of `text` that reached the service.
    int sends(const QString& text) const
    {
        int n = 0;
        for (const QVariantMap& context : contextsOf(5)) {
            n += context.value("context") == text;
        }
        return n;
    }

    static bool hasStoredText(ChatScreen* chat, const QString& text)
    {
        for (const MessageFrame& f : chat->rows()) {
            if (f.messageDetail() && f.sendState() == 0 && f.messageDetail()->context == text &&
                f.messageDetail()->rawSendtime().contains('T')) {
                return true;
            }
        }
        return false;
    }

    static void type(ChatScreen* chat, const QString& text)
    {
        chat->inputTextView()->setPlainText(text);
    }

    // Rows of this text, and how many of them carry the failed mark.
    static int rowsOf(ChatScreen* chat, const QString& text, bool failedOnly = false)
    {
        int n = 0;
        for (const MessageFrame& f : chat->rows()) {
            n += f.messageDetail() && f.messageDetail()->context == text &&
                 (!failedOnly || f.sendState() == SendStateButton::Failed);
        }
        return n;
    }

    // The last row whole, between the top of the list and the input bar.
    static bool lastRowInSight(ChatScreen* chat)
    {
        TableViewCell* cell =
            chat->tableView()->cellForRow(IndexPath{0, int(chat->rows().size()) - 1});
        if (!cell || !cell->isVisible()) {
            return false;
        }
        const QRect shown(cell->mapTo(chat, QPoint()), cell->size());
        return shown.top() >= chat->tableView()->y() && shown.bottom() < chat->bottomToolBar()->y();
    }

    // A real click on the failed mark of the last row.
    static void tapLastRowsMark(ChatScreen* chat)
    {
        const IndexPath last{0, int(chat->rows().size()) - 1};
        chat->tableView()->scrollToRow(last, TableView::ScrollPosition::Bottom, false);
        auto* cell = static_cast<MessageCell*>(chat->tableView()->cellForRow(last));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(cell->statusBtn()->isVisible());
        screentest::click(cell->statusBtn());
    }

    // A real click on a button of the alert up with this text.
    static bool tapAlertButton(const QString& text, const QString& button)
    {
        for (AlertView* alert : AlertPresenter::shareInstance().alertViews()) {
            if (alert->text() != text) {
                continue;
            }
            for (QAbstractButton* b : alert->buttons()) {
                if (b->text() == button) {
                    screentest::click(b);
                    return true;
                }
            }
        }
        return false;
    }

    // The program starts again: its open writes are known only as the profile remembers them,
    // their bound boundMs from now (answered: when that bound passes).
    static qint64 restart(qint64 boundMs)
    {
        const qint64 until = QDateTime::currentMSecsSinceEpoch() + boundMs;
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        QVariantList entries =
            defaults.objectForKey(QStringLiteral("lumapost.openWrites")).toList();
        for (QVariant& entry : entries) {
            QVariantMap map = entry.toMap();
            map.insert(QStringLiteral("until"), until);
            entry = map;
        }
        defaults.setObject(entries, QStringLiteral("lumapost.openWrites"));
        PressJournal::restartForTesting();
        return until;
    }

    // Saves the window as a picture when LUMAPOST_SCREENSHOTS names a folder.
    static void shot(QWidget* w, const QString& name)
    {
        const QString dir = qEnvironmentVariable("LUMAPOST_SCREENSHOTS");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            // Once passing notices have gone and the list has come to rest.
            waitUntil([] { return AlertPresenter::shareInstance().alertViews().isEmpty(); }, 3000);
            testsupport::processEventsFor(500);
            w->window()->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        }
    }

    static inline const sandbox::SeedData seed;
    AppWindow* window = nullptr;
    NavigationController* nav = nullptr;
};

InternalMessageModel teacherToLongConversation()
{
    return conversation(1001, 0, 1005, 1, 2004, QStringLiteral("赵家长"));
}

InternalMessageModel teacherToParent()
{
    return conversation(1001, 0, 1002, 1, 2001, QStringLiteral("张伟"));
}

} // namespace

TEST_F(InternalMessageChatTest, OlderPagesGoOnTopWithoutRepeatingTheBoundaryMessage)
{
    logIn("teacher");
    auto* chat = openConversation(teacherToLongConversation());
    ASSERT_TRUE(waitUntil([&] { return chat->rows().size() == 10; }));
    EXPECT_EQ(chat->title(), "赵家长");
    TableView* table = chat->tableView();
    ASSERT_TRUE(waitUntil([&] {
        return table->indexPathsForVisibleRows().contains(IndexPath{0, 9});
    }));
    const QString newest = chat->rows().back().messageDetail()->context;

    for (int page = 0; page < 2; ++page) {
        const size_t before = chat->rows().size();
        const QString top = chat->rows().front().messageDetail()->context;
        table->refreshHeader()->beginRefreshing();
        ASSERT_TRUE(waitUntil([&] { return chat->rows().size() > before; }));
        // The service's page repeats the message the bound was taken from: 9 new rows.
        EXPECT_EQ(chat->rows().size(), before + 9);
        EXPECT_EQ(chat->rows()[9].messageDetail()->context, top);
        EXPECT_TRUE(chat->rows().front().messageDetail()->showTime);
    }
    EXPECT_EQ(chat->rows().back().messageDetail()->context, newest);

    QSet<QPair<qint64, qint64>> ids;
    QString previous;
    for (const MessageFrame& f : chat->rows()) {
        const MessageDetailModel& m = *f.messageDetail();
        EXPECT_FALSE(ids.contains({m.send_id, m.get_id}));
        ids.insert({m.send_id, m.get_id});
        EXPECT_LT(previous, m.rawSendtime());
        previous = m.rawSendtime();
    }
    const QList<QVariantMap> pages = contextsOf(2);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0].value("begintime"), "2020-08-31 12:11:22");
    EXPECT_EQ(pages[0].value("uid_get").toLongLong(), 1001);
    EXPECT_EQ(pages[0].value("uid_send").toLongLong(), 1005);
    EXPECT_EQ(pages[0].value("isforward").toInt(), 1);
    EXPECT_EQ(pages[0].value("pagesize").toInt(), 10);
}

TEST_F(InternalMessageChatTest, NewestMessageStaysInSightAsThePicturePanelOpensAndCloses)
{
    logIn("teacher");
    auto* chat = openConversation(teacherToLongConversation());
    ASSERT_TRUE(waitUntil([&] { return chat->rows().size() == 10 && requestsIdle(); }));
    TableView* table = chat->tableView();
    const IndexPath newest{0, 9};
    // Whole, between the top of the list and the input bar.
    const auto newestInSight = [&] {
        TableViewCell* cell = table->cellForRow(newest);
        if (!cell || !cell->isVisible()) {
            return false;
        }
        const QRect shown(cell->mapTo(chat, QPoint()), cell->size());
        return shown.top() >= table->y() && shown.bottom() < chat->bottomToolBar()->y();
    };
    ASSERT_TRUE(waitUntil(newestInSight));
    const int barTop = chat->bottomToolBar()->y();

    screentest::click(chat->plusBtn());
    ASSERT_TRUE(chat->functionToolBar()->isVisible());
    EXPECT_EQ(chat->bottomToolBar()->y(), barTop - ChatScreen::kFunctionBarHeight);
    EXPECT_TRUE(newestInSight());
    testsupport::saveGrab(window, "chat-plus-panel");

    screentest::click(chat->plusBtn());
    EXPECT_EQ(chat->bottomToolBar()->y(), barTop);
    EXPECT_TRUE(newestInSight());

    // With animations on, the bars and the list slide there and back instead of jumping.
    ViewController::setAnimationsEnabled(true);
    struct AnimationsOff {
        ~AnimationsOff() { ViewController::setAnimationsEnabled(false); }
    } animationsOff;
    screentest::click(chat->plusBtn());
    EXPECT_GT(chat->bottomToolBar()->y(), barTop - ChatScreen::kFunctionBarHeight)
        << "the bar starts where it was";
    EXPECT_TRUE(waitUntil(
        [&] { return chat->bottomToolBar()->y() == barTop - ChatScreen::kFunctionBarHeight; }));
    EXPECT_TRUE(newestInSight());
    screentest::click(chat->plusBtn());
    EXPECT_TRUE(waitUntil([&] { return chat->bottomToolBar()->y() == barTop; }));
    EXPECT_TRUE(newestInSight());
}

// A group send starts with no rows: its list is too short to scroll, and a drag of it still
// puts the picture panel and the keyboard away.
TEST_F(InternalMessageChatTest, ADragOfAListTooShortToScrollPutsThePicturePanelAway)
{
    logIn("teacher");
    auto* chat = open([](ChatScreen* c) {
        c->setChatType(1);
        c->setTeacherContactsArr({QVariantMap{{"uid", 1003}, {"real_name", "李明"}}});
    });
    const int barTop = chat->bottomToolBar()->y();
    screentest::click(chat->inputTextView()->viewport());
    chat->inputTextView()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return chat->inputTextView()->hasFocus(); }));
    screentest::click(chat->plusBtn());
    ASSERT_TRUE(chat->plusBtn()->isSelected());
    ASSERT_EQ(chat->bottomToolBar()->y(), barTop - ChatScreen::kFunctionBarHeight);

    QWidget* list = chat->tableView()->viewport();
    screentest::drag(list, list->rect().center(), QPoint(0, 80));
    EXPECT_FALSE(chat->plusBtn()->isSelected());
    EXPECT_EQ(chat->bottomToolBar()->y(), barTop);
    EXPECT_EQ(chat->tableView()->height(), barTop);
    EXPECT_FALSE(chat->inputTextView()->hasFocus());
}

// A press on a bubble that turns into a drag of the list scrolls it and offers nothing to copy;
// a press held still offers it after a second.
TEST_F(InternalMessageChatTest, ADragThatStartsOnABubbleOpensNoCopyMenu)
{
    logIn("teacher");
    auto* chat = openConversation(teacherToLongConversation());
    ASSERT_TRUE(waitUntil([&] { return chat->rows().size() == 10 && requestsIdle(); }));
    TableView* table = chat->tableView();
    const auto bubbleOf = [&](int row) {
        auto* cell = static_cast<MessageCell*>(table->cellForRow(IndexPath{0, row}));
        return cell && cell->type() == MessageCell::Text ? cell->contentBtn() : nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return bubbleOf(9) && lastRowInSight(chat); }));
    QPointer<CopyButton> dragged = bubbleOf(9);
    const int offset = table->contentOffset();
    ASSERT_GT(offset, 120);
    // The pointer goes down the screen while the bubble, under the grab, moves with the list.
    const QPoint from = dragged->mapToGlobal(dragged->rect().center());
    const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(dragged->mapFromGlobal(global)), QPointF(global),
                          Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(dragged, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        send(QEvent::MouseMove, from + QPoint(0, 30 * step), Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, from + QPoint(0, 120), Qt::NoButton);
    EXPECT_LT(table->contentOffset(), offset) << "the list took the drag";

    // A press held still on a bubble in sight: its menu comes a second after the press, by
    // when the drag's would have come.
    CopyButton* held = nullptr;
    for (const IndexPath& p : table->indexPathsForVisibleRows()) {
        CopyButton* b = bubbleOf(p.row);
        if (b && b != dragged &&
            table->viewport()->rect().contains(b->mapTo(table->viewport(), b->rect().center()))) {
            held = b;
        }
    }
    ASSERT_NE(held, nullptr);
    screentest::press(held, held->rect().center());
    ASSERT_TRUE(waitUntil([&] { return held->copyMenu() && held->copyMenu()->isVisible(); }));
    screentest::release(held, held->rect().center());
    held->copyMenu()->close();
    ASSERT_TRUE(dragged);
    EXPECT_FALSE(dragged->copyMenu() && dragged->copyMenu()->isVisible());
    EXPECT_EQ(dragged->copyMenu(), nullptr) << "no menu was ever made for the dragged bubble";
}

TEST_F(InternalMessageChatTest, PushOpensTheConversationOfTheMessage)
{
    logIn("teacher");
    std::optional<qint64> received;
    ConversationPageParamModel p;
    p.uid_get = 1001;
    p.uid_send = 1002;
    p.pagesize = 10;
    p.isforward = 1;
    p.begintime = QStringLiteral("2020-08-31 12:11:22");
    InternalMessageRequests::getMessageDetailWithParam(
        nullptr, p, [&](const Result<ConversationPageModel>& r) {
            for (const MessageDetailModel& m : r.value->messageGetDetialEntityResult) {
                if (m.get_id != 0) {
                    received = m.get_id;
                }
            }
        });
    ASSERT_TRUE(waitUntil([&] { return received.has_value(); }));

    auto* chat = open([&](ChatScreen* c) { c->setUserinfo({{"original_id", *received}}); });
    ASSERT_TRUE(waitUntil([&] { return !chat->rows().empty(); }));
    EXPECT_EQ(chat->title(), "张伟");
    EXPECT_EQ(chat->internalMessageModel().uid_get, 1002);
    EXPECT_EQ(chat->internalMessageModel().uid_send, 1001);
    EXPECT_EQ(chat->internalMessageModel().gen_id, 1002);
    EXPECT_EQ(chat->internalMessageModel().uid_child_get, 2001);
}

TEST_F(InternalMessageChatTest, SentTextIsShownFromTheServiceAndReachesTheOtherSide)
{
    logIn("teacher");
    auto* chat = openConversation(teacherToParent());
    ASSERT_TRUE(waitUntil([&] { return !chat->rows().empty(); }));
    waitForRequests();

    type(chat, QStringLiteral("   "));
    screentest::click(chat->sendBtn());
    const QString text = QStringLiteral(" 明天见 ");
    type(chat, text);
    screentest::click(chat->sendBtn());
    ASSERT_TRUE(waitUntil([&] { return hasStoredText(chat, text); }));
    EXPECT_TRUE(chat->inputTextView()->toPlainText().isEmpty());
    EXPECT_EQ(chat->rows().back().messageDetail()->context, text);
    EXPECT_NE(chat->rows().back().messageDetail()->send_id, 0);

    const QList<QVariantMap> sends = contextsOf(5);
    ASSERT_EQ(sends.size(), 1); // blanks only are not sent
    EXPECT_EQ(sends[0].value("context"), text);
    EXPECT_EQ(sends[0].value("uids_genearch"), "1002");
    EXPECT_EQ(sends[0].value("gen_id").toLongLong(), 1002);
    EXPECT_EQ(sends[0].value("receiver_child_id").toLongLong(), 2001);
    EXPECT_EQ(sends[0].value("uids_student"), "");
    EXPECT_EQ(sends[0].value("picurls"), "");

    // The teacher's conversation list now starts with this parent, at the message's time.
    waitForRequests();
    auto* list = qobject_cast<ConversationListScreen*>(Storyboard::instantiate(
        ConversationListScreen::kStoryboard, ConversationListScreen::kIdentifier));
    ASSERT_TRUE(list);
    nav->pushViewController(list, false);
    ASSERT_TRUE(waitUntil([&] { return list->page() == 1; }));
    list->segmentSelected(0); // the teacher has read it: every conversation
    ASSERT_FALSE(list->dataSource().isEmpty());
    const auto* first = std::get_if<InternalMessageModel>(&list->dataSource().first());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->uid_get, 1002);
    EXPECT_TRUE(first->last_mes_time.startsWith(
        QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))))
        << first->last_mes_time.toStdString();
    // A few conversations fit the screen: there is no empty space below them to scroll into.
    ASSERT_LT(list->dataSource().size(), 6);
    EXPECT_EQ(list->tableView()->verticalScrollBar()->maximum(), 0);

    waitForRequests();
    logIn("parent");
    auto* other = openConversation(conversation(1002, 1, 1001, 0, 0, QStringLiteral("王丽")));
    ASSERT_TRUE(waitUntil([&] { return hasStoredText(other, text); }));
    EXPECT_EQ(other->rows().back().messageDetail()->send_id, 0);
}

TEST_F(InternalMessageChatTest, RefusedTextLeavesTheInputAndIsSentAgainOnlyByItsMark)
{
    logIn("teacher");
    auto* chat = openConversation(conversation(1001, 0, 1003, 0, 0, QStringLiteral("李明")));
    ASSERT_TRUE(waitUntil([&] { return !chat->rows().empty() && requestsIdle(); }));
    server.setHandler(12, 5, [](const QVariantMap&) { return QVariantMap{{"res", 0}}; });
    const QString draft = QStringLiteral("会议改到四点");
    type(chat, draft);
    screentest::click(chat->sendBtn());
    EXPECT_TRUE(alertShown(QStringLiteral("发送失败")));
    ASSERT_TRUE(waitUntil([&] { return rowsOf(chat, draft, true) == 1 && requestsIdle(); }));
    // The text is in its row now, with the mark that sends it again.
    EXPECT_TRUE(chat->inputTextView()->toPlainText().isEmpty());
    EXPECT_EQ(contextsOf(5).size(), 1);

    // Refused, it was surely not stored: the mark sends it again at once.
    server.setHandler(12, 5, [](const QVariantMap&) { return QVariantMap{{"res", 77}}; });
    tapLastRowsMark(chat);
    ASSERT_TRUE(waitUntil([&] { return rowsOf(chat, draft, true) == 0 && requestsIdle(); }));
    EXPECT_EQ(contextsOf(5).size(), 2);
    EXPECT_EQ(contextsOf(5).back().value("context"), draft);
}

// A message the service holds past the reply wait and stores only later: its row stays on its
// way, with no mark and no word of failure, while the service may still answer; the same text
// sent again meanwhile sends nothing (a page read before it landed would miss it, and the
// message would go twice); and the late answer settles the row, also for a group send, which
// has no conversation to look in. Sent once either way.
TEST_F(InternalMessageChatTest, ARowHeldPastItsReplyWaitIsSettledByItsLateAnswer)
{
    logIn("teacher");
    const QVariantList parents{QVariantMap{{"gen_id", 50001}, {"genearch_name", "甲"}},
                               QVariantMap{{"gen_id", 50002}, {"genearch_name", "乙"}}};
    struct Case {
        const char* name;
        bool group;
        bool sentAgain;
    };
    const Case cases[] = {{"the same text sent again while held", false, true},
                          {"left alone", false, false},
                          {"a group send left alone", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChatScreen* chat = nullptr;
        if (c.group) {
            chat = open([&](ChatScreen* g) {
                g->setChatType(1);
                g->setParentContactsArr(parents);
            });
        } else {
            chat = openConversation(teacherToParent());
            ASSERT_TRUE(waitUntil([&] { return !chat->rows().empty() && requestsIdle(); }));
        }
        const QString draft = QStringLiteral("明天带水彩笔（%1）").arg(c.name);
        testsupport::HeldReply store(server, 12, 5);
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        type(chat, draft);
        screentest::click(chat->sendBtn());
        ASSERT_TRUE(waitUntil([&] { return store.arrived(); }));
        // Past its reply wait, and past the page read after it.
        testsupport::processEventsFor(2500);
        ASSERT_TRUE(waitUntil([&] { return requestsIdle(); }));
        EXPECT_EQ(rowsOf(chat, draft), 1);
        EXPECT_EQ(rowsOf(chat, draft, true), 0) << "on its way while the service may answer";
        EXPECT_FALSE(alertShown(QStringLiteral("发送失败")));
        EXPECT_TRUE(chat->inputTextView()->toPlainText().isEmpty()) << "its row shows it";
        if (c.sentAgain) {
            type(chat, draft);
            screentest::click(chat->sendBtn());
            testsupport::processEventsFor(300);
            EXPECT_EQ(store.count(), 1) << "nothing more goes while it is held";
            EXPECT_EQ(rowsOf(chat, draft), 1);
        }
        store.release();
        if (c.group) {
            // No conversation to reload: the row itself turns sent.
            ASSERT_TRUE(waitUntil([&] {
                return !chat->rows().empty() && chat->rows().back().sendState() == 0 &&
                       requestsIdle();
            }));
            EXPECT_TRUE(chat->inputTextView()->toPlainText().isEmpty());
        } else {
            ASSERT_TRUE(waitUntil([&] { return hasStoredText(chat, draft) && requestsIdle(); }));
        }
        EXPECT_TRUE(waitUntil([&] { return rowsOf(chat, draft) == 1; }));
        EXPECT_EQ(rowsOf(chat, draft, true), 0);
        EXPECT_EQ(sends(draft), 1);
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
    }
}

// A text sent and left by back while the service holds it goes on: the chat opened again shows
// it on its way, never as failed, and once it lands, once, in its place; whether it lands
// within its reply wait or after it. A second text sent meanwhile goes only after the first
// ended, so the conversation reads as it was written.
TEST_F(InternalMessageChatTest, ATextLeftWhileHeldShowsOnItsWayInTheChatOpenedAgain)
{
    logIn("teacher");
    struct Case {
        const char* name;
        int replyWaitMs;
    };
    for (const Case& c : {Case{"lands within its wait", gateframes::kDefaultReplyTimeoutMs},
                          Case{"lands after its wait", 1500}}) {
        SCOPED_TRACE(c.name);
        server.clearRecords();
        QPointer<ChatScreen> chat = openConversation(teacherToParent());
        ASSERT_TRUE(waitUntil([&] { return !chat->rows().empty() && requestsIdle(); }));
        const QString first = QStringLiteral("周五家长会（%1）").arg(c.name);
        const QString second = QStringLiteral("请准时到（%1）").arg(c.name);
        testsupport::HeldReply store(server, 12, 5);
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, c.replyWaitMs);
        type(chat, first);
        screentest::click(chat->sendBtn());
        ASSERT_TRUE(waitUntil([&] { return store.count() == 1; }));
        type(chat, second);
        screentest::click(chat->sendBtn());
        testsupport::processEventsFor(300);
        EXPECT_EQ(store.count(), 1) << "the second waits for the first";
        screentest::click(chat->backBtnItem());
        ASSERT_TRUE(waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return chat.isNull();
        }));
        testsupport::processEventsFor(c.replyWaitMs < 5000 ? 2000 : 0);

        auto* again = openConversation(teacherToParent());
        ASSERT_TRUE(waitUntil([&] {
            return rowsOf(again, first) == 1 && again->rows().size() > 2 &&
                   !again->tableView()->refreshHeader()->isRefreshing();
        }));
        EXPECT_EQ(rowsOf(again, first, true), 0) << "on its way, not failed";
        EXPECT_EQ(rowsOf(again, second), 1);
        store.release();
        ASSERT_TRUE(waitUntil([&] {
            return hasStoredText(again, first) && hasStoredText(again, second) && requestsIdle();
        }));
        EXPECT_EQ(rowsOf(again, first), 1);
        EXPECT_EQ(rowsOf(again, second), 1);
        EXPECT_FALSE(alertShown(QStringLiteral("发送失败")));
        ASSERT_EQ(contextsOf(5).size(), 2);
        EXPECT_EQ(contextsOf(5).at(0).value("context"), first);
        EXPECT_EQ(contextsOf(5).at(1).value("context"), second);
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
    }
}

// A send whose answer was lost may have been stored: nothing sends it a second time unasked,
// and nothing tells it failed unless the service, asked, does not hold it. A single chat's text
// leaves the input for its row; the row goes once a page brings the service's copy; where the
// service could not be asked it is told as of unknown outcome, and a tap on its mark or the
// same text typed and sent again looks it up first. A group send is told as of unknown outcome,
// and its text sent again asks the user first.
TEST_F(InternalMessageChatTest, ASendAfterALostAnswerSendsNothingTwice)
{
    logIn("teacher");
    const auto store = server.handler(12, 5);
    const auto page = server.handler(12, 2);
    struct Case {
        const char* name;
        bool stored;
        // Whether the newer page loaded after the lost answer is answered.
        bool pageAnswers;
        // Where the row keeps its mark, the user taps it (else types the text again).
        bool tapsMark;
        // Sends of the text in all.
        int sends;
        // What the user is told after the lost answer, when anything.
        QString told;
    };
    const QString failed = QStringLiteral("发送失败");
    const QString unknown = WriteFlow::unknownOutcomeText();
    const Case cases[] = {
        {"stored, seen in the newer page", true, true, false, 1, {}},
        {"stored, the newer page lost too, mark tapped", true, false, true, 1, unknown},
        {"stored, the newer page lost too, typed again", true, false, false, 1, unknown},
        {"not stored, typed again", false, true, false, 2, failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* chat = openConversation(teacherToParent());
        ASSERT_TRUE(waitUntil([&] { return !chat->rows().empty() && requestsIdle(); }));
        const QString draft = QStringLiteral("下午三点接孩子（%1）").arg(c.name);
        server.setHandler(12, 5, [store, stored = c.stored](const QVariantMap& r) {
            if (stored) {
                store(r);
            }
            return sandbox::SandboxServer::noReply();
        });
        if (!c.pageAnswers) {
            server.setHandler(12, 2,
                              [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
        }
        type(chat, draft);
        screentest::click(chat->sendBtn());
        ASSERT_TRUE(waitUntil([&] { return contextsOf(2).size() >= 2 && requestsIdle(); }));
        server.setHandler(12, 5, store);
        server.setHandler(12, 2, page);
        if (c.told.isEmpty()) {
            EXPECT_FALSE(alertShown(failed));
            EXPECT_FALSE(alertShown(unknown));
        } else {
            EXPECT_TRUE(alertShown(c.told));
        }
        EXPECT_TRUE(chat->inputTextView()->toPlainText().isEmpty());
        if (c.stored && c.pageAnswers) {
            // The page holds the message: the marked row has made way for the service's copy.
            EXPECT_EQ(rowsOf(chat, draft), 1);
            EXPECT_TRUE(hasStoredText(chat, draft));
        } else {
            ASSERT_EQ(rowsOf(chat, draft, true), 1);
            // Looked up before it goes again.
            if (c.tapsMark) {
                ASSERT_NO_FATAL_FAILURE(tapLastRowsMark(chat));
            } else {
                type(chat, draft);
                screentest::click(chat->sendBtn());
            }
            ASSERT_TRUE(waitUntil([&] { return hasStoredText(chat, draft) && requestsIdle(); }));
            EXPECT_EQ(rowsOf(chat, draft), 1);
            EXPECT_TRUE(chat->inputTextView()->toPlainText().isEmpty());
        }
        EXPECT_EQ(sends(draft), c.sends);
    }

    // A group send: the text typed and sent again asks, and "取消" sends nothing.
    const QVariantList parents{QVariantMap{{"gen_id", 50001}, {"genearch_name", "甲"}},
                               QVariantMap{{"gen_id", 50002}, {"genearch_name", "乙"}}};
    auto* group = open([&](ChatScreen* c) {
        c->setChatType(1);
        c->setParentContactsArr(parents);
    });
    const QString notice = QStringLiteral("明早八点校门口集合");
    server.setHandler(12, 5, [store](const QVariantMap& r) {
        store(r);
        return sandbox::SandboxServer::noReply();
    });
    type(group, notice);
    screentest::click(group->sendBtn());
    EXPECT_TRUE(waitUntil([&] { return alertShown(unknown); }));
    ASSERT_TRUE(waitUntil([&] { return rowsOf(group, notice, true) == 1 && requestsIdle(); }));
    server.setHandler(12, 5, store);
    EXPECT_TRUE(group->inputTextView()->toPlainText().isEmpty()) << "its row shows it";
    const QString question = QStringLiteral("上次提交未收到答复，可能已经成功。确定再次提交吗？");
    for (const QString& button : {QStringLiteral("取消"), QStringLiteral("再次提交")}) {
        SCOPED_TRACE(button.toStdString());
        type(group, notice);
        screentest::click(group->sendBtn());
        ASSERT_TRUE(waitUntil([&] { return tapAlertButton(question, button); }));
        waitForRequests();
        EXPECT_EQ(sends(notice), button == QStringLiteral("取消") ? 1 : 2);
    }
    ASSERT_TRUE(waitUntil([&] { return group->inputTextView()->toPlainText().isEmpty(); }));
    ASSERT_EQ(group->rows().size(), 1u) << "the same row went again";
    EXPECT_EQ(group->rows()[0].sendState(), 0);
}

// The program ends while the service holds a text's send; after the restart the chat shows the
// service's messages at once, and that text again, on its way, never failed, saying why, while
// another text goes at once; the same text typed again is that row. Taken by the service
// meanwhile, it is found and shown once; never taken, it gets its mark once that send's bound has
// passed, and goes then only where it was typed again. Taken before the chat opened, the chat
// shows it, and the same text typed again is a message of its own.
TEST_F(InternalMessageChatTest, AfterARestartTheLastRunsHeldTextShowsOnItsWay)
{
    logIn("teacher");
    const auto store = server.handler(12, 5);
    const QString checking = QStringLiteral("正在确认上次退出前发出的这条消息是否已送达");
    enum class Lands { WhileItWaits, Never, BeforeTheChatOpens };
    struct Case {
        const char* name;
        Lands lands;
        qint64 boundMs; // how long after the restart the held send may still land
        bool typedAgain;
        int sends; // sends of the text in all
        int shown; // its messages stored in the chat at the end
    };
    const Case cases[] = {
        {"the service takes the held send", Lands::WhileItWaits, 60000, true, 1, 1},
        {"the held send never lands", Lands::Never, 2500, true, 2, 1},
        {"the held send never lands, nor is typed again", Lands::Never, 2500, false, 1, 0},
        {"the held send landed before the chat opened", Lands::BeforeTheChatOpens, 60000, true, 2,
         2},
    };
    WriteFlow::setLastRunLookUpIntervalForTesting(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString draft = QStringLiteral("放学后留下打扫（%1）").arg(c.name);
        const QString other = QStringLiteral("记得带扫帚（%1）").arg(c.name);
        // The service holds the first send of the text, then stores it or drops it.
        auto release = std::make_shared<std::atomic<bool>>(false);
        auto held = std::make_shared<std::atomic<int>>(0);
        auto stored = std::make_shared<std::atomic<bool>>(false);
        auto arrivals = std::make_shared<QList<qint64>>();
        auto lock = std::make_shared<std::mutex>();
        server.setHandler(12, 5, [=, lands = c.lands](const QVariantMap& r) {
            if (r.value("context").toMap().value("context") == draft) {
                {
                    const std::lock_guard<std::mutex> guard(*lock);
                    arrivals->append(QDateTime::currentMSecsSinceEpoch());
                }
                if (++*held == 1) {
                    testsupport::holdUntil(*release, 60000);
                    if (lands == Lands::Never) {
                        return sandbox::SandboxServer::noReply();
                    }
                    const QVariantMap reply = store(r);
                    stored->store(true);
                    return reply;
                }
            }
            return store(r);
        });
        auto* chat = openConversation(teacherToParent());
        ASSERT_TRUE(waitUntil([&] { return !chat->rows().empty() && requestsIdle(); }));
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        testsupport::tapAndType(chat->inputTextView(), draft);
        screentest::click(chat->sendBtn());
        ASSERT_TRUE(waitUntil([&] { return held->load() == 1; }));
        testsupport::processEventsFor(2000); // past its reply wait
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);

        // The program ends with the send held, and starts again.
        delete window;
        window = nullptr;
        delete ChatOutbox::of(ChatScreen::subjectOf(teacherToParent()));
        const qint64 boundEnds = restart(c.boundMs);
        if (c.lands == Lands::BeforeTheChatOpens) {
            release->store(true);
            ASSERT_TRUE(waitUntil([&] { return stored->load(); }));
        }

        chat = openConversation(teacherToParent());
        ASSERT_TRUE(waitUntil([&] { return !chat->rows().empty() && requestsIdle(); }))
            << "the chat reads at once";
        ASSERT_TRUE(waitUntil([&] { return rowsOf(chat, draft) == 1; }))
            << "the held text shows, or what the service took";
        EXPECT_EQ(rowsOf(chat, draft, true), 0) << "on its way, not failed";
        if (c.typedAgain) {
            testsupport::tapAndType(chat->inputTextView(), draft);
            screentest::click(chat->sendBtn());
        }
        if (c.lands == Lands::BeforeTheChatOpens) {
            // Shown, the last run's send has landed: this is another message, and it goes.
            EXPECT_FALSE(testsupport::alertWasShown(checking, 500));
            ASSERT_TRUE(waitUntil([&] { return rowsOf(chat, draft) == 2 && requestsIdle(); }));
        } else {
            EXPECT_TRUE(alertShown(checking)) << "says why it waits";
            EXPECT_EQ(rowsOf(chat, draft), 1);
            EXPECT_EQ(rowsOf(chat, draft, true), 0) << "on its way, not failed";
            EXPECT_TRUE(chat->inputTextView()->toPlainText().isEmpty()) << "its row shows it";
            testsupport::tapAndType(chat->inputTextView(), other);
            screentest::click(chat->sendBtn());
            ASSERT_TRUE(waitUntil([&] { return hasStoredText(chat, other) && requestsIdle(); }))
                << "another text goes at once";
            EXPECT_EQ(rowsOf(chat, draft, true), 0);
            EXPECT_EQ(sends(draft), 1) << "nothing more goes while the held send may land";
            shot(chat, "chat-after-restart-on-its-way");
            if (c.lands == Lands::WhileItWaits) {
                release->store(true);
            }
        }
        if (c.shown == 0) {
            ASSERT_TRUE(waitUntil([&] { return rowsOf(chat, draft, true) == 1 && requestsIdle(); },
                                  int(c.boundMs) + 15000))
                << "marked once the held send can no longer land";
            testsupport::processEventsFor(300);
            EXPECT_EQ(sends(draft), c.sends) << "and only a tap sends it";
            EXPECT_FALSE(hasStoredText(chat, draft));
            release->store(true);
            server.setHandler(12, 5, store);
            continue;
        }
        ASSERT_TRUE(waitUntil(
            [&] {
                return hasStoredText(chat, draft) && rowsOf(chat, draft) == c.shown &&
                       requestsIdle();
            },
            int(c.boundMs) + 15000));
        EXPECT_EQ(sends(draft), c.sends);
        EXPECT_EQ(rowsOf(chat, draft, true), 0);
        {
            const std::lock_guard<std::mutex> guard(*lock);
            for (const qint64 at : arrivals->mid(1)) {
                if (c.lands != Lands::BeforeTheChatOpens) {
                    EXPECT_GE(at, boundEnds) << "sent again only once the held send could not land";
                }
            }
        }
        EXPECT_FALSE(WriteExchanges::lastRunTo(ChatScreen::subjectOf(teacherToParent())).isOpen());
        release->store(true);
        server.setHandler(12, 5, store);
    }
    WriteFlow::setLastRunLookUpIntervalForTesting(0);
    PressJournal::restartForTesting();
}

// A group text whose send the service holds as the program ends shows again in its chat after
// the restart, on its way, while that send may land. A group send has nothing to look it up by:
// once it can no longer land, what became of it is unknown, and it is told so, never as failed;
// its mark then asks before it sends the text again.
TEST_F(InternalMessageChatTest, AGroupTextHeldOverARestartShowsOnItsWayThenAsOfUnknownOutcome)
{
    logIn("teacher");
    const QVariantList parents{QVariantMap{{"gen_id", 50001}, {"genearch_name", "甲"}},
                               QVariantMap{{"gen_id", 50002}, {"genearch_name", "乙"}}};
    const auto openGroup = [&] {
        return open([&](ChatScreen* c) {
            c->setChatType(1);
            c->setParentContactsArr(parents);
        });
    };
    const QString text = QStringLiteral("明天的家长会改到下午");
    const QString sendAgain = QStringLiteral("上次提交未收到答复，可能已经成功。确定再次提交吗？");
    testsupport::HeldReply held(server, 12, 5);
    auto* chat = openGroup();
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    type(chat, text);
    screentest::click(chat->sendBtn());
    ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
    testsupport::processEventsFor(2000); // past its reply wait
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);

    // The program ends with the send held, and starts again.
    delete window;
    window = nullptr;
    delete ChatOutbox::of(ChatScreen::groupSubjectOf(parents, {}));
    restart(2500);
    chat = openGroup();
    ASSERT_TRUE(waitUntil([&] { return rowsOf(chat, text) == 1; })) << "the held text shows";
    EXPECT_EQ(chat->rows().back().sendState(), SendStateButton::Sending) << "on its way";
    EXPECT_FALSE(testsupport::alertWasShown(sendAgain, 300)) << "nothing is asked yet";

    ASSERT_TRUE(waitUntil([&] { return rowsOf(chat, text, true) == 1; }, 15000))
        << "its mark once the held send can no longer land";
    EXPECT_TRUE(alertShown(WriteFlow::unknownOutcomeText()));
    EXPECT_FALSE(testsupport::alertWasShown(QStringLiteral("发送失败"), 0));
    EXPECT_EQ(held.count(), 1) << "nothing goes by itself";
    AlertPresenter::shareInstance().removeAllObject();

    held.release();
    ASSERT_NO_FATAL_FAILURE(tapLastRowsMark(chat));
    ASSERT_TRUE(waitUntil([&] { return tapAlertButton(sendAgain, QStringLiteral("再次提交")); }));
    ASSERT_TRUE(waitUntil([&] { return chat->rows().back().sendState() == 0 && requestsIdle(); }));
    EXPECT_EQ(held.count(), 2);
    EXPECT_EQ(rowsOf(chat, text), 1);
    PressJournal::restartForTesting();
}

// A text pressed while an earlier one's answer is held waits behind it with no overlay over
// the chat: it leaves the input at once and shows on its way, and neither the second click of a
// double click nor the same text typed and pressed again sends it once more. A double click on a
// text that goes at once sends it once too. In a group send, whose one send reaches every
// receiver, as in a single chat.
TEST_F(InternalMessageChatTest, ATextPressedAgainWhileQueuedOrOnItsWayGoesOnce)
{
    logIn("teacher");
    struct Case {
        const char* name;
        bool group;
        // An earlier text of the chat, whose answer the service holds past the reply wait.
        bool heldBefore;
        // A double click; else a press, the text typed again and a second press.
        bool doubleClick;
    };
    const Case cases[] = {
        {"double click, nothing before", false, false, true},
        {"double click behind a held text", false, true, true},
        {"pressed again behind a held text", false, true, false},
        {"group: double click behind a held text", true, true, true},
        {"group: pressed again behind a held text", true, true, false},
    };
    const QVariantList parents{QVariantMap{{"gen_id", 50001}, {"genearch_name", "甲"}},
                               QVariantMap{{"gen_id", 50002}, {"genearch_name", "乙"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChatScreen* chat = c.group ? open([&](ChatScreen* s) {
            s->setChatType(1);
            s->setParentContactsArr(parents);
        })
                                   : openConversation(teacherToParent());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(
            waitUntil([&] { return (c.group || !chat->rows().empty()) && requestsIdle(); }));
        const QString first = QStringLiteral("先发的一条（%1）").arg(c.name);
        const QString text = QStringLiteral("后发的一条（%1）").arg(c.name);
        std::optional<testsupport::HeldReply> held;
        if (c.heldBefore) {
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
            held.emplace(server, 12, 5);
            testsupport::tapAndRetype(chat->inputTextView(), first);
            screentest::click(chat->sendBtn());
            // Given up after its reply wait, the send stays on its way: no overlay holds the chat.
            ASSERT_TRUE(waitUntil([&] {
                testsupport::processEventsFor(20);
                const RefreshControl* newer = chat->tableView()->refreshFooter();
                return held->count() == 1 && ProgressOverlay::visibleCount() == 0 &&
                       (!newer || !newer->isRefreshing());
            }));
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                                 gateframes::kDefaultReplyTimeoutMs);
        }
        testsupport::tapAndRetype(chat->inputTextView(), text);
        if (c.doubleClick) {
            QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                               chat->sendBtn()->mapTo(window, chat->sendBtn()->rect().center()));
        } else {
            screentest::click(chat->sendBtn());
            EXPECT_TRUE(chat->inputTextView()->toPlainText().isEmpty()) << "left in the input";
            testsupport::tapAndRetype(chat->inputTextView(), text);
            screentest::click(chat->sendBtn());
        }
        if (c.heldBefore) {
            // Waiting behind the held text: out of the input, on its way in the chat.
            EXPECT_TRUE(chat->inputTextView()->toPlainText().isEmpty());
            EXPECT_EQ(rowsOf(chat, text), 1);
            EXPECT_EQ(sends(text), 0);
            held->release();
        }
        ASSERT_TRUE(waitUntil([&] {
            for (const MessageFrame& f : chat->rows()) {
                if (f.messageDetail() && f.messageDetail()->context == text && f.sendState() == 0) {
                    return requestsIdle();
                }
            }
            return false;
        }));
        testsupport::processEventsFor(200);
        ASSERT_TRUE(waitUntil(requestsIdle));
        EXPECT_EQ(sends(text), 1);
        EXPECT_EQ(sends(first), c.heldBefore ? 1 : 0);
        EXPECT_EQ(rowsOf(chat, text), 1);
        held.reset();
    }
}

// While a text's answer is held within its reply wait, nothing holds the chat: the text leaves
// the input as it is pressed and shows in its row on its way, what the user types next starts
// in an empty input, and a second text pressed meanwhile waits behind the first. When the answer
// comes the first row is sent, or keeps the failed mark; the second goes after it either way,
// each once and in the order pressed.
TEST_F(InternalMessageChatTest, ATextOnItsWayLeavesTheChatFreeAndTheNextQueuesBehindIt)
{
    logIn("teacher");
    const auto store = server.handler(12, 5);
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the first is refused" : "the first is stored");
        server.clearRecords();
        const QString first = QStringLiteral("下周一交作业本（%1）").arg(int(refused));
        const QString second = QStringLiteral("别忘了签字（%1）").arg(int(refused));
        server.setHandler(12, 5, [store, first, refused](const QVariantMap& r) {
            if (refused && r.value("context").toMap().value("context") == first) {
                return QVariantMap{{"res", 0}};
            }
            return store(r);
        });
        auto* chat = openConversation(teacherToParent());
        ASSERT_TRUE(waitUntil([&] { return !chat->rows().empty() && requestsIdle(); }));
        std::optional<testsupport::HeldReply> held;
        held.emplace(server, 12, 5);
        testsupport::tapAndType(chat->inputTextView(), first);
        screentest::click(chat->sendBtn());
        EXPECT_TRUE(chat->inputTextView()->toPlainText().isEmpty()) << "left in the input";
        ASSERT_TRUE(waitUntil([&] { return held->count() == 1; }));
        testsupport::processEventsFor(300);
        EXPECT_EQ(ProgressOverlay::visibleCount(), 0) << "an overlay holds the chat";
        ASSERT_EQ(rowsOf(chat, first), 1);
        EXPECT_EQ(chat->rows().back().sendState(), SendStateButton::Sending);

        // Typed with the keyboard while the first is on its way: a text of its own.
        testsupport::tapAndType(chat->inputTextView(), second);
        EXPECT_EQ(chat->inputTextView()->toPlainText(), second);
        screentest::click(chat->sendBtn());
        EXPECT_TRUE(chat->inputTextView()->toPlainText().isEmpty());
        ASSERT_EQ(rowsOf(chat, second), 1);
        EXPECT_EQ(chat->rows().back().sendState(), SendStateButton::Sending);
        testsupport::processEventsFor(300);
        EXPECT_EQ(held->count(), 1) << "the second waits behind the first";
        EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
        if (!refused) {
            shot(chat, "chat-texts-on-their-way");
        }

        held.reset(); // the service answers
        ASSERT_TRUE(waitUntil([&] { return hasStoredText(chat, second) && requestsIdle(); }));
        if (refused) {
            EXPECT_EQ(rowsOf(chat, first, true), 1) << "the failed mark, which sends it again";
            EXPECT_TRUE(alertShown(QStringLiteral("发送失败")));
        } else {
            EXPECT_TRUE(hasStoredText(chat, first));
            EXPECT_EQ(rowsOf(chat, first), 1);
        }
        EXPECT_EQ(rowsOf(chat, second), 1);
        ASSERT_EQ(contextsOf(5).size(), 2);
        EXPECT_EQ(contextsOf(5).at(0).value("context"), first);
        EXPECT_EQ(contextsOf(5).at(1).value("context"), second);
        AlertPresenter::shareInstance().removeAllObject();
    }
    server.setHandler(12, 5, store);
}

// A text waiting behind one whose answer the service holds is kept over a quit, also over a
// second quit before the held one lands: the chat opened after the restart shows both on their
// way, and the waiting one goes once the held one is seen landed, after it, once.
TEST_F(InternalMessageChatTest, ATextWaitingBehindAHeldOneOutlivesAQuitAndGoesInItsTurn)
{
    logIn("teacher");
    const QString subject = ChatScreen::subjectOf(teacherToParent());
    WriteFlow::setLastRunLookUpIntervalForTesting(300);
    for (const int quits : {1, 2}) {
        SCOPED_TRACE(quits == 1 ? "one quit" : "a second quit before the held one lands");
        server.clearRecords();
        const QString first = QStringLiteral("明天春游（%1）").arg(quits);
        const QString second = QStringLiteral("带好午饭（%1）").arg(quits);
        testsupport::HeldReply held(server, 12, 5);
        auto* chat = openConversation(teacherToParent());
        ASSERT_TRUE(waitUntil([&] { return !chat->rows().empty() && requestsIdle(); }));
        testsupport::tapAndType(chat->inputTextView(), first);
        screentest::click(chat->sendBtn());
        ASSERT_TRUE(waitUntil([&] { return held.count() == 1; }));
        testsupport::tapAndType(chat->inputTextView(), second);
        screentest::click(chat->sendBtn());
        ASSERT_EQ(rowsOf(chat, second), 1);

        for (int quit = 0; quit < quits; ++quit) {
            // The program ends with the first held and the second waiting, and starts again.
            delete window;
            window = nullptr;
            delete ChatOutbox::of(subject);
            testsupport::restartWithOpenWrites(60000);
            chat = openConversation(teacherToParent());
            ASSERT_TRUE(waitUntil([&] {
                return rowsOf(chat, first) == 1 && rowsOf(chat, second) == 1;
            })) << "both show again";
            EXPECT_EQ(rowsOf(chat, first, true) + rowsOf(chat, second, true), 0)
                << "on their way, not failed";
            EXPECT_EQ(chat->rows().back().messageDetail()->context, second) << "in their order";
            EXPECT_EQ(chat->rows().back().sendState(), SendStateButton::Sending);
            testsupport::processEventsFor(500);
            EXPECT_EQ(held.count(), 1) << "the second waits for the held one";
        }

        held.release();
        ASSERT_TRUE(waitUntil([&] {
            return hasStoredText(chat, first) && hasStoredText(chat, second) && requestsIdle();
        }));
        testsupport::processEventsFor(500);
        ASSERT_TRUE(waitUntil(requestsIdle));
        EXPECT_EQ(rowsOf(chat, first), 1);
        EXPECT_EQ(rowsOf(chat, second), 1);
        ASSERT_EQ(contextsOf(5).size(), 2) << "each sent once";
        EXPECT_EQ(contextsOf(5).at(0).value("context"), first);
        EXPECT_EQ(contextsOf(5).at(1).value("context"), second);
        EXPECT_TRUE(PressJournal::shared().lastRunWaiting(subject).isEmpty());
    }
    WriteFlow::setLastRunLookUpIntervalForTesting(0);
    PressJournal::restartForTesting();
}

// The walk back from a send whose answer was lost, while the service is silent: the chat's
// newer page and the conversation list's loads wait under no overlay, so the chat, and the
// list's rows and segments, stay usable. The list opens under the overlay, comes back from a
// chat under its own header only, and loads again, twice, once the send lands late.
TEST_F(InternalMessageChatTest, LoadsAfterALostSendHoldNeitherTheChatNorTheList)
{
    logIn("parent");
    testsupport::HeldReply lists(server, 12, 1);
    const auto overlays = [] {
        testsupport::processEventsFor(100);
        return ProgressOverlay::visibleCount();
    };

    delete window;
    auto* list = qobject_cast<ConversationListScreen*>(Storyboard::instantiate(
        ConversationListScreen::kStoryboard, ConversationListScreen::kIdentifier));
    ASSERT_TRUE(list);
    nav = new NavigationController(new ViewController);
    nav->pushViewController(list, false);
    window = new AppWindow;
    window->setRootViewController(nav);
    window->show();
    Application::sharedApplication().setKeyWindow(window);
    ASSERT_TRUE(waitUntil([&] { return lists.count() == 1; }));
    EXPECT_EQ(overlays(), 1) << "the list's first load holds the screen";
    lists.release();
    ASSERT_TRUE(waitUntil([&] { return list->page() == 1 && requestsIdle(); }));
    int teacherRow = -1;
    for (int i = 0; i < list->dataSource().size() && teacherRow < 0; ++i) {
        const auto* m = std::get_if<InternalMessageModel>(&list->dataSource().at(i));
        teacherRow = m && m->to_uid_name == QStringLiteral("王丽") ? i : -1;
    }
    ASSERT_GE(teacherRow, 0);
    list->didSelectRow(list->tableView(), IndexPath{0, teacherRow});
    auto* chat = qobject_cast<ChatScreen*>(nav->topViewController());
    ASSERT_TRUE(chat);
    ASSERT_TRUE(waitUntil([&] { return !chat->rows().empty() && requestsIdle(); }));

    // The send is held past its reply wait; the page after it waits too.
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    testsupport::HeldReply store(server, 12, 5);
    testsupport::HeldReply pages(server, 12, 2);
    const QString text = QStringLiteral("明天几点到校？");
    testsupport::tapAndRetype(chat->inputTextView(), text);
    screentest::click(chat->sendBtn());
    ASSERT_TRUE(waitUntil([&] { return pages.count() == 1; }));
    // On its way while the service may still answer: nothing is told failed.
    EXPECT_FALSE(alertShown(QStringLiteral("发送失败")));
    EXPECT_EQ(rowsOf(chat, text), 1);
    EXPECT_EQ(rowsOf(chat, text, true), 0);
    EXPECT_EQ(overlays(), 0) << "the newer page holds the chat";
    pages.release();
    ASSERT_TRUE(waitUntil([&] { return !chat->tableView()->refreshFooter()->isRefreshing(); }));
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);

    lists.hold();
    screentest::click(chat->backBtnItem());
    ASSERT_EQ(nav->topViewController(), list);
    ASSERT_TRUE(waitUntil([&] { return lists.count() == 2; }));
    EXPECT_EQ(overlays(), 0) << "the list's load holds the list";
    EXPECT_TRUE(list->tableView()->refreshHeader()->isRefreshing());
    // The send lands late: the list loads in place of the load on its way, and once more after
    // the first answer, which may be older than the send.
    store.release();
    ASSERT_TRUE(waitUntil([&] { return lists.count() == 3; }));
    EXPECT_EQ(overlays(), 0);
    lists.release();
    ASSERT_TRUE(waitUntil([&] { return lists.count() == 4 && requestsIdle(); }));
    EXPECT_EQ(overlays(), 0);
    EXPECT_FALSE(list->tableView()->refreshHeader()->isRefreshing());
    EXPECT_EQ(list->page(), 1);
    // What the list shows now holds the message that landed, among every conversation: the
    // parent has read this one.
    list->segmentSelected(0);
    bool sentToday = false;
    for (const ConversationListScreen::Row& row : list->dataSource()) {
        const auto* m = std::get_if<InternalMessageModel>(&row);
        sentToday = sentToday || (m && m->to_uid_name == QStringLiteral("王丽") &&
                                  m->last_mes_time.startsWith(
                                      QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    }
    EXPECT_TRUE(sentToday);
    waitUntil(requestsIdle);
}

TEST_F(InternalMessageChatTest, NewerPageOfAnEmptyConversationFindsTheJustSentMessage)
{
    logIn("teacher");
    // A parent of the school the teacher has never written to.
    auto* chat = openConversation(conversation(1001, 0, 50001, 1, 20001, QStringLiteral("家长")));
    ASSERT_TRUE(waitUntil([&] { return contextsOf(2).size() == 1 && requestsIdle(); }));
    EXPECT_TRUE(chat->rows().empty());

    type(chat, QStringLiteral("您好"));
    screentest::click(chat->sendBtn());
    ASSERT_TRUE(waitUntil([&] { return hasStoredText(chat, QStringLiteral("您好")); }));
    const QVariantMap newer = contextsOf(2).back();
    EXPECT_EQ(testsupport::entry(newer, "isforward").toInt(), 0);
    EXPECT_EQ(newer.value("pagesize").toInt(), 20);
    const QDateTime bound =
        QDateTime::fromString(newer.value("begintime").toString(), "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(bound.isValid());
    EXPECT_LT(std::abs(bound.secsTo(QDateTime::currentDateTime())), 60);
}

TEST_F(InternalMessageChatTest, PictureIsCheckedUploadedAndSentWithoutTouchingTheDraft)
{
    logIn("teacher");
    auto* chat = openConversation(teacherToParent());
    ASSERT_TRUE(waitUntil([&] { return !chat->rows().empty(); }));
    waitForRequests();
    type(chat, QStringLiteral("写了一半"));

    QTemporaryDir dir;
    const QString big = dir.filePath("big.png");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(7 * 1024 * 1024, 'x'));
    }
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    chat->didPickImage(QUrl::fromLocalFile(big), image);
    EXPECT_TRUE(alertShown(QStringLiteral("只能发送6M以下图片")));
    const auto uploads = [this] {
        int n = 0;
        for (const sandbox::RecordedHttpRequest& r : server.receivedHttpRequests()) {
            n += r.method == "POST" && r.path.contains("FileUpload") ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(uploads(), 0);

    const QString small = dir.filePath("small.png");
    ASSERT_TRUE(image.save(small));
    const size_t before = chat->rows().size();
    chat->didPickImage(QUrl::fromLocalFile(small), image);
    ASSERT_TRUE(waitUntil([&] {
        return chat->rows().size() == before + 1 && chat->rows().back().sendState() == 0 &&
               chat->rows().back().messageDetail()->rawSendtime().contains('T');
    }));
    EXPECT_EQ(uploads(), 1);
    const QList<QVariantMap> sends = contextsOf(5);
    ASSERT_EQ(sends.size(), 1);
    EXPECT_TRUE(sends[0].value("picurls").toString().startsWith("http://127.0.0.1"));
    EXPECT_EQ(sends[0].value("context"), "");
    EXPECT_FALSE(sends[0].contains("gen_id"));
    EXPECT_TRUE(chat->rows().back().messageDetail()->isPicture());
    EXPECT_EQ(chat->inputTextView()->toPlainText(), "写了一半");

    // A tap on the new picture opens the viewer on it, among every picture of the chat.
    const int last = int(chat->rows().size()) - 1;
    chat->tableView()->scrollToRow(IndexPath{0, last}, TableView::ScrollPosition::Bottom, false);
    auto* cell = static_cast<MessageCell*>(chat->tableView()->cellForRow(IndexPath{0, last}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->type(), MessageCell::Picture);
    cell->contentBtn()->click();
    auto* browser = qobject_cast<PhotoBrowser*>(nav->topViewController());
    ASSERT_NE(browser, nullptr);
    int pictures = 0;
    for (const MessageFrame& f : chat->rows()) {
        pictures += f.messageDetail()->isPicture() ? 1 : 0;
    }
    EXPECT_EQ(browser->numberOfPhotos(), pictures);
    EXPECT_EQ(browser->currentIndex(), pictures - 1);
}

// The upload of a picture holds the chat's send; the user leaves by back while it is on its
// way, the service silent. Once the picture is up, its message follows with the address, once.
TEST_F(InternalMessageChatTest, APictureLeftByBackIsSentOnceItHasUploaded)
{
    logIn("teacher");
    struct Case {
        const char* what;
        int chatType;
    };
    for (const Case& c : {Case{"a single chat", 0}, Case{"a group send", 1}}) {
        SCOPED_TRACE(c.what);
        server.clearRecords();
        testsupport::HeldUploadReply web;
        Connector::setWebHost(web.host());
        QPointer<ChatScreen> chat = open([&](ChatScreen* s) {
            s->setInternalMessageModel(teacherToParent());
            s->setChatType(c.chatType);
            s->setParentContactsArr({QVariantMap{{"gen_id", 1002}, {"genearch_name", "张伟"}}});
        });
        ASSERT_TRUE(waitUntil([&] { return requestsIdle(); }));
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkMagenta);
        chat->didPickImage(QUrl(), image);
        ASSERT_TRUE(waitUntil([&] { return web.waiting() == 1; }));
        chat->navBarButtonItemAction(chat->backBtnItem());
        ASSERT_TRUE(waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return chat.isNull();
        }));

        const QString url = QStringLiteral("http://127.0.0.1:%1/files/left-%2.jpg")
                                .arg(server.httpPort())
                                .arg(c.chatType);
        web.answer(R"({"Status":1,"Message":")" + url.toUtf8() + R"(;thumbnail"})");
        ASSERT_TRUE(waitUntil([&] { return contextsOf(5).size() == 1 && requestsIdle(); }));
        const QVariantMap send = contextsOf(5).constFirst();
        EXPECT_EQ(send.value("picurls"), url);
        EXPECT_EQ(send.value("context"), "");
        EXPECT_EQ(send.value("uids_genearch"), "1002"); // the chat's receiver, either way
        EXPECT_FALSE(alertShown(ChatPictureSend::failedMessage()));
        if (c.chatType == 0) {
            // Opened again, the chat shows the picture from the service.
            auto* again = openConversation(teacherToParent());
            ASSERT_TRUE(waitUntil([&] {
                for (const MessageFrame& f : again->rows()) {
                    if (f.messageDetail() && f.messageDetail()->isPicture() &&
                        f.messageDetail()->picurls()->contains(url)) {
                        return requestsIdle();
                    }
                }
                return false;
            }));
        }
    }
}

TEST_F(InternalMessageChatTest, GroupTextGoesToEveryReceiverAndStaysOnTheUsersSide)
{
    logIn("teacher");
    const QVariantList parents{QVariantMap{{"gen_id", 50001}, {"genearch_name", "甲"}},
                               QVariantMap{{"gen_id", 50002}, {"genearch_name", "乙"}},
                               QVariantMap{{"gen_id", 50003}, {"genearch_name", "丙"}}};
    const QVariantList teachers{QVariantMap{{"uid", 1003}, {"real_name", "李明"}}};
    auto* chat = open([&](ChatScreen* c) {
        c->setChatType(1);
        c->setParentContactsArr(parents);
        c->setTeacherContactsArr(teachers);
    });
    EXPECT_EQ(chat->title(), "甲、乙、丙等4人");
    EXPECT_EQ(ChatScreen::groupTitle({}, teachers.mid(0, 1)), "李明");
    type(chat, QStringLiteral("周五开家长会"));
    screentest::click(chat->sendBtn());
    EXPECT_TRUE(chat->inputTextView()->toPlainText().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return requestsIdle() && chat->rows().size() == 1u; }));
    ASSERT_TRUE(waitUntil([&] { return chat->rows()[0].sendState() == 0; }));
    EXPECT_FALSE(chat->rows()[0].messageDetail()->showTime);
    EXPECT_NE(chat->rows()[0].messageDetail()->send_id, 0);
    EXPECT_TRUE(contextsOf(2).isEmpty());
    const QVariantMap send = contextsOf(5).value(0);
    EXPECT_EQ(send.value("uids_genearch"), "50001,50002,50003");
    EXPECT_EQ(send.value("uids_teacher"), "1003");
    EXPECT_EQ(testsupport::entry(send, "receiver_child_id").toInt(), 0);
    EXPECT_EQ(send.value("uid").toLongLong(), 1001);
}

TEST_F(InternalMessageChatTest, AParentOfTwoChosenChildrenGetsAGroupMessageOnceAndCountsOnce)
{
    logIn("teacher");
    // The contact picker lists a parent once per child: 张伟 is in both chosen classes.
    const QVariantList parents{
        QVariantMap{{"gen_id", 1002}, {"genearch_name", "张伟"}, {"child_name", "张小明"}},
        QVariantMap{{"gen_id", 1005}, {"genearch_name", "赵家长"}},
        QVariantMap{{"gen_id", 1002}, {"genearch_name", "张伟"}, {"child_name", "张小红"}},
        QVariantMap{{"gen_id", 50001}, {"genearch_name", "陈秀英"}}};
    const QVariantList teachers{QVariantMap{{"uid", 1003}, {"real_name", "李明"}}};
    auto* chat = open([&](ChatScreen* c) {
        c->setChatType(1);
        c->setParentContactsArr(parents);
        c->setTeacherContactsArr(teachers);
    });
    EXPECT_EQ(chat->title(), "张伟、赵家长、陈秀英等4人");
    // Too long for the bar: shortened at its end, the count of people kept.
    const QString shown = nav->navigationBar()->titleLabel()->text();
    EXPECT_TRUE(shown.startsWith("张伟、") && shown.endsWith("…等4人")) << shown.toStdString();

    const QString text = QStringLiteral("明天春游，请带好水杯");
    type(chat, text);
    screentest::click(chat->sendBtn());
    EXPECT_TRUE(chat->inputTextView()->toPlainText().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !contextsOf(5).isEmpty(); }));
    const QVariantMap send = contextsOf(5).value(0);
    EXPECT_EQ(send.value("uids_genearch"), "1002,1005,50001");
    EXPECT_EQ(send.value("uids_teacher"), "1003");

    // The parent's own conversation with the teacher holds the message once.
    waitForRequests();
    logIn("parent");
    auto* own = openConversation(conversation(1002, 1, 1001, 0, 0, QStringLiteral("王老师")));
    ASSERT_TRUE(waitUntil([&] { return !own->rows().empty() && requestsIdle(); }));
    int copies = 0;
    for (const MessageFrame& f : own->rows()) {
        copies += f.messageDetail() && f.messageDetail()->context == text ? 1 : 0;
    }
    EXPECT_EQ(copies, 1);
}

TEST_F(InternalMessageChatTest, VoiceBubbleDownloadsConvertsAndPlays)
{
    logIn("teacher");
    auto* chat = open([](ChatScreen* c) { c->setChatType(1); });
    TerminalVoiceMessageModel voice;
    voice.url = QStringLiteral("http://127.0.0.1:%1/files/sample.amr").arg(server.httpPort());
    voice.imei = QStringLiteral("860000000000001");
    voice.uid = 2001;
    voice.state = SendStateButton::Failed;
    MessageFrame frame;
    frame.setVoiceModel(voice); // not local yet: 80 wide, download started
    EXPECT_DOUBLE_EQ(frame.contentBtnF().width(), 80);
    ASSERT_TRUE(waitUntil(
        [&] { return TerminalVoiceFiles::getAutioDurationWitlUrl(voice.url, voice.imei) > 0.9; }));
    frame.setVoiceModel(voice);
    EXPECT_DOUBLE_EQ(frame.contentBtnF().width(), 90);

    MessageCell cell;
    cell.setDelegate(chat);
    cell.setMessageFrame(frame);
    EXPECT_EQ(cell.type(), MessageCell::Voice);
    EXPECT_EQ(cell.contentBtn()->currentTitle(), "1'");
    EXPECT_TRUE(cell.statusBtn()->isVisibleTo(&cell));
    cell.contentBtn()->click();
    EXPECT_TRUE(cell.isAnimating());
    EXPECT_TRUE(chat->voicePlayer()->lastStartedFile().endsWith(".wav"));
    EXPECT_TRUE(QFile::exists(chat->voicePlayer()->lastStartedFile()));
    chat->voicePlayer()->stop();
    EXPECT_FALSE(cell.isAnimating());
}

namespace
{

// Where a picture's pixels lie, and how many of them there are.
struct Drawn {
    QRect box;
    int count = 0;
};

template <class Test> Drawn drawnWhere(const QImage& image, const QRect& within, Test test)
{
    Drawn drawn;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (test(image.pixelColor(x, y))) {
                drawn.box |= QRect(x, y, 1, 1);
                ++drawn.count;
            }
        }
    }
    return drawn;
}

// A speaker picture drawn whole: enough of it to see, none of it run into the edges.
void expectWholeSpeaker(const QPixmap& speaker)
{
    const QImage image = speaker.toImage();
    const Drawn drawn =
        drawnWhere(image, image.rect(), [](const QColor& c) { return c.alpha() > 40; });
    EXPECT_GE(drawn.count, 25);
    EXPECT_TRUE(image.rect().adjusted(1, 1, -1, -1).contains(drawn.box));
}

} // namespace

TEST_F(InternalMessageChatTest, VoiceBubblesDrawTheirSpeakerWholeWithTheSecondsBesideIt)
{
    logIn("teacher");
    auto* chat = open([](ChatScreen* c) { c->setChatType(1); });
    TerminalVoiceMessageModel voice;
    voice.url = QStringLiteral("http://127.0.0.1:%1/files/sample.amr").arg(server.httpPort());
    voice.imei = QStringLiteral("860000000000001");
    MessageFrame download;
    download.setVoiceModel(voice); // the layout starts the download
    ASSERT_TRUE(waitUntil(
        [&] { return TerminalVoiceFiles::getAutioDurationWitlUrl(voice.url, voice.imei) > 0.9; }));

    const qint64 ownUid = BaseUser::shareInstance().userIdentity()->uid().toLongLong();
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "own bubble" : "the other side's bubble");
        voice.uid = own ? ownUid : 2001;
        MessageFrame frame;
        frame.setVoiceModel(voice);
        MessageCell cell;
        cell.resize(375, int(frame.cellHeight()));
        cell.setDelegate(chat);
        cell.setMessageFrame(frame);
        CopyButton* bubble = cell.contentBtn();
        ASSERT_EQ(bubble->currentTitle(), "1'");
        const QPixmap still = bubble->imageForState(Button::ControlState::Normal);
        expectWholeSpeaker(still);

        // As drawn in the bubble: all of the speaker, inside the bubble's padding, at the
        // end beside the head picture; the seconds right next to it, towards the middle.
        const QImage shown = bubble->grab().toImage();
        testsupport::saveGrab(bubble, own ? "voice-bubble-own" : "voice-bubble-other");
        const QImage stillImage = still.toImage();
        const QColor ink =
            stillImage.pixelColor(drawnWhere(stillImage, stillImage.rect(), [](const QColor& c) {
                                      return c.alpha() == 255;
                                  }).box.center());
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                       std::abs(a.blue() - b.blue()) <
                   60;
        };
        const QRect inner = shown.rect().adjusted(8, 8, -8, -8);
        const Drawn speaker =
            drawnWhere(shown, shown.rect(), [&](const QColor& c) { return near(c, ink); });
        const Drawn ownPixels = drawnWhere(stillImage, stillImage.rect(), [&](const QColor& c) {
            return c.alpha() > 200 && near(c, ink);
        });
        EXPECT_GE(speaker.count, ownPixels.count * 8 / 10);
        EXPECT_TRUE(inner.contains(speaker.box));
        const Drawn seconds = drawnWhere(shown, inner, [](const QColor& c) {
            return qGray(c.rgb()) < 90 && c.hslSaturation() < 60;
        });
        ASSERT_GT(seconds.count, 0);
        if (own) {
            EXPECT_GT(speaker.box.left(), shown.width() / 2);
            EXPECT_LT(seconds.box.right(), speaker.box.left());
            EXPECT_GE(seconds.box.right(), speaker.box.left() - 10);
        } else {
            EXPECT_LT(speaker.box.right(), shown.width() / 2);
            EXPECT_GT(seconds.box.left(), speaker.box.right());
            EXPECT_LE(seconds.box.left(), speaker.box.right() + 12);
        }

        // Every frame of the animation is drawn whole too.
        bubble->click();
        ASSERT_TRUE(cell.isAnimating());
        QList<QImage> frames{stillImage};
        ASSERT_TRUE(waitUntil([&] {
            const QImage now = bubble->imageForState(Button::ControlState::Normal).toImage();
            if (!frames.contains(now)) {
                frames.append(now);
                expectWholeSpeaker(QPixmap::fromImage(now));
            }
            return frames.size() >= 3;
        }));
        chat->voicePlayer()->stop();
        EXPECT_FALSE(cell.isAnimating());
    }
}

TEST_F(InternalMessageChatTest, TypingMovesNoBarOnADesktopAndAFailedSendEmptiesTheInput)
{
    // Followed as after any form screen was opened; a desktop shows no input panel.
    KeyboardMonitor::shared().start();
    logIn("parent");
    // A teacher this parent has never written to: an empty chat.
    auto* chat = openConversation(conversation(1002, 1, 50009, 0, 0, QStringLiteral("新老师")));
    ASSERT_TRUE(waitUntil([&] { return contextsOf(2).size() == 1 && requestsIdle(); }));
    const auto bottomOf = [](const QWidget* w) { return w->geometry().bottom() + 1; };
    const QPoint sendAt = chat->sendBtn()->mapTo(window, QPoint());

    screentest::click(chat->inputTextView()->viewport());
    chat->inputTextView()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return chat->inputTextView()->hasFocus(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(KeyboardMonitor::shared().isKeyboardVisible());
    EXPECT_EQ(bottomOf(chat->bottomToolBar()), chat->height());
    EXPECT_EQ(chat->sendBtn()->mapTo(window, QPoint()), sendAt);

    // The album panel opens right below the bar and reaches the window's bottom.
    screentest::click(chat->plusBtn());
    EXPECT_EQ(bottomOf(chat->bottomToolBar()), chat->functionToolBar()->y());
    EXPECT_EQ(bottomOf(chat->functionToolBar()), chat->height());
    screentest::click(chat->plusBtn());
    EXPECT_EQ(bottomOf(chat->bottomToolBar()), chat->height());

    // Three lines grow the bar upwards; 发送 stays on its bottom line.
    type(chat, QStringLiteral("第一行\n第二行\n第三行"));
    EXPECT_GT(chat->bottomToolBarHeight(), ChatScreen::kInputBarHeight);
    EXPECT_EQ(chat->sendBtn()->mapTo(window, QPoint()), sendAt);

    // A failed send leaves the text in its row and the bar as it was before typing.
    server.setHandler(12, 5, [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
    screentest::click(chat->sendBtn());
    ASSERT_TRUE(waitUntil([&] {
        return !chat->rows().empty() && chat->rows().back().sendState() == SendStateButton::Failed;
    }));
    EXPECT_TRUE(chat->inputTextView()->toPlainText().isEmpty());
    EXPECT_EQ(chat->bottomToolBarHeight(), ChatScreen::kInputBarHeight);
    EXPECT_EQ(bottomOf(chat->bottomToolBar()), chat->height());
    chat->inputTextView()->clearFocus();
}

TEST_F(InternalMessageChatTest, PushOfAMessageTheServiceDoesNotHaveSaysSo)
{
    logIn("teacher");
    auto* chat = open([](ChatScreen* c) { c->setUserinfo({{"original_id", 987654321}}); });
    EXPECT_TRUE(alertShown(QStringLiteral("该消息不存在或已被删除")));
    waitForRequests();
    EXPECT_TRUE(chat->rows().empty());
    // No conversation to page.
    EXPECT_TRUE(contextsOf(2).isEmpty());
}

TEST_F(InternalMessageChatTest, AlbumIsTheProgramsOwnAndItsPictureIsSent)
{
    QTemporaryDir pictures;
    qputenv("LUMAPOST_PICTURES", pictures.path().toUtf8());
    QDir(pictures.path()).mkpath("Album");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QDir(pictures.path()).filePath("Album/p.png")));
    // A real picture made past 6 MB by bytes after its end, which readers ignore.
    ASSERT_TRUE(image.save(QDir(pictures.path()).filePath("Album/big.png")));
    {
        QFile big(QDir(pictures.path()).filePath("Album/big.png"));
        ASSERT_TRUE(big.open(QIODevice::Append));
        big.write(QByteArray(6 * 1024 * 1024, '\0'));
    }

    logIn("teacher");
    auto* chat = openConversation(teacherToParent());
    ASSERT_TRUE(waitUntil([&] { return !chat->rows().empty() && requestsIdle(); }));
    screentest::click(chat->plusBtn());
    auto* album = chat->functionToolBar()->findChild<QAbstractButton*>("albumBtn");
    ASSERT_NE(album, nullptr);
    screentest::click(album);
    auto* picker = window->findChild<AlbumPicker*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(window->findChild<QFileDialog*>(), nullptr);
    auto* groups = qobject_cast<AlbumListScreen*>(picker->viewControllers()[0]);
    groups->reloadGroups();
    groups->openGroup(0);
    auto* grid = qobject_cast<AlbumGridScreen*>(picker->topViewController());
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(waitUntil([&] { return grid->unFirst; }));
    ASSERT_EQ(grid->assets.size(), 2);
    // A tap on the thumbnail goes through the album's checks (format, size) as a user's does.
    grid->tableView()->scrollToRow({0, 0}, TableView::ScrollPosition::Top, false);
    auto* row = testsupport::found(
        qobject_cast<AlbumGridRowCell*>(grid->tableView()->cellForRow({0, 0})), "album row");
    const auto thumbnailOf = [&](const QString& name) {
        for (AlbumThumbnailView* view : row->assetViews()) {
            if (view->asset().fileName() == name) {
                return view;
            }
        }
        return static_cast<AlbumThumbnailView*>(nullptr);
    };
    screentest::click(testsupport::found(thumbnailOf("p.png"), "thumbnail p.png"));
    ASSERT_EQ(grid->indexPathsForSelectedItems.size(), 1);
    EXPECT_TRUE(AlertPresenter::shareInstance().alertViews().isEmpty());
    // The chat's own words for a picture too large to send; the album stays open.
    screentest::click(testsupport::found(thumbnailOf("big.png"), "thumbnail big.png"));
    EXPECT_TRUE(alertShown(QStringLiteral("只能发送6M以下图片")));
    EXPECT_EQ(grid->indexPathsForSelectedItems.size(), 1);
    EXPECT_EQ(picker->topViewController(), grid);
    const size_t before = chat->rows().size();
    auto* finish = picker->navigationBar()->findChild<QToolButton*>("finishButton");
    ASSERT_NE(finish, nullptr);
    screentest::click(finish);
    ASSERT_TRUE(waitUntil([&] {
        return chat->rows().size() == before + 1 && chat->rows().back().sendState() == 0 &&
               chat->rows().back().messageDetail()->isPicture();
    }));
    EXPECT_TRUE(contextsOf(5).value(0).value("picurls").toString().startsWith("http://"));
    qunsetenv("LUMAPOST_PICTURES");
}

// 相册 -> a picture -> 完成 with animations on: the function bar slides back while the picture
// goes, and the list still ends on the sent picture.
TEST_F(InternalMessageChatTest, APictureSentFromTheAlbumEndsTheListOnIt)
{
    QTemporaryDir pictures;
    qputenv("LUMAPOST_PICTURES", pictures.path().toUtf8());
    struct Unset {
        ~Unset() { qunsetenv("LUMAPOST_PICTURES"); }
    } unset;
    QDir(pictures.path()).mkpath("Album");
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    ASSERT_TRUE(image.save(QDir(pictures.path()).filePath("Album/p.png")));

    logIn("teacher");
    auto* chat = openConversation(teacherToLongConversation());
    ASSERT_TRUE(waitUntil([&] { return chat->rows().size() == 10 && requestsIdle(); }));
    ASSERT_TRUE(waitUntil([&] { return lastRowInSight(chat); }));
    const int barTop = chat->bottomToolBar()->y();
    ViewController::setAnimationsEnabled(true);
    struct AnimationsOff {
        ~AnimationsOff() { ViewController::setAnimationsEnabled(false); }
    } animationsOff;
    screentest::click(chat->plusBtn());
    ASSERT_TRUE(waitUntil(
        [&] { return chat->bottomToolBar()->y() == barTop - ChatScreen::kFunctionBarHeight; }));
    screentest::click(testsupport::found(
        chat->functionToolBar()->findChild<QAbstractButton*>("albumBtn"), "相册"));
    auto* picker = testsupport::found(window->findChild<AlbumPicker*>(), "album picker");
    auto* groups = qobject_cast<AlbumListScreen*>(picker->viewControllers()[0]);
    groups->reloadGroups();
    groups->openGroup(0);
    auto* grid = qobject_cast<AlbumGridScreen*>(picker->topViewController());
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(waitUntil([&] { return grid->unFirst; }));
    grid->tableView()->scrollToRow({0, 0}, TableView::ScrollPosition::Top, false);
    auto* row = testsupport::found(
        qobject_cast<AlbumGridRowCell*>(grid->tableView()->cellForRow({0, 0})), "album row");
    ASSERT_FALSE(row->assetViews().isEmpty());
    screentest::click(row->assetViews().first());
    screentest::click(testsupport::found(
        picker->navigationBar()->findChild<QToolButton*>("finishButton"), "完成"));

    ASSERT_TRUE(waitUntil([&] {
        return chat->rows().size() == 11 && chat->rows().back().messageDetail()->isPicture() &&
               chat->rows().back().messageDetail()->rawSendtime().contains('T') && requestsIdle() &&
               chat->bottomToolBar()->y() == barTop;
    }));
    EXPECT_TRUE(waitUntil([&] { return lastRowInSight(chat); }));
    testsupport::saveGrab(window, "chat-picture-sent");
}

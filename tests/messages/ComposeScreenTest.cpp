// The compose screen and its choosers against the in-process sandbox, as the seed teacher
// (classes 101 and 201, custom groups 31 to 33).
#include "messages/ComposeScreen.h"
#include "messages/ComposeActivityClassChooserScreen.h"
#include "messages/ComposeClassChooserScreen.h"
#include "messages/ComposeKinds.h"
#include "messages/ComposeScenes.h"
#include "messages/GradeCheckHeaderView.h"
#include "messages/MessagesScenes.h"
#include "messages/NoticeListScreen.h"
#include "messages/NoticePublishScreen.h"
#include "messages/NoticeRequests.h"
#include "messages/NoticeSession.h"
#include "messages/NotificationListView.h"
#include "messages/SubjectChooserScreen.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "net/Request.h"
#include "platform/ActionSheet.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "session/HomeworkListsHolder.h"
#include "session/SelectionMarks.h"
#include "session/TeacherSharedSelections.h"
#include "support/AlertTexts.h"
#include "support/GradeHeaderTurn.h"
#include "support/HeldReply.h"
#include "support/Lookup.h"
#include "support/LostAnswers.h"
#include "support/RestartedRun.h"
#include "support/SandboxScreenFixture.h"
#include "support/ScreenTestEvents.h"
#include "support/UserTyping.h"
#include "support/WriteMessages.h"
#include "ui/AlbumGridScreen.h"
#include "ui/AlbumListScreen.h"
#include "ui/AlbumPicker.h"
#include "ui/DataButton.h"
#include "ui/PictureStripView.h"

#include <QDir>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <atomic>
#include <memory>

using testsupport::waitUntil;

namespace
{

// Drives the compose screen, its choosers and the older notice publisher on a navigation stack,
// and checks both what the forms hold and what the sandbox service received or stored. The fixture
// starts the sandbox and logs the teacher in; a test then opens a form, fills it by chooser or
// directly, presses the right bar item and waits for the top screen to change. Later tests hold or
// drop answers and act out restarts. They change shared settings (reply timeout, clock offset,
// look-up and journal intervals), which have to be put back because they outlive the test.
class ComposeScreenTest : public SandboxScreenFixture
{
protected:
    // The shared teacher and homework lists are emptied before the login, so that classes chosen
    // in an earlier test cannot turn up in this one's forms. The window becomes the key window
    // once it has its root and is shown.
    void SetUp() override
    {
        // A fatal assertion inside startSandbox leaves just that function. The wrapper makes SetUp
        // stop too, so nothing below runs without a service.
        ASSERT_NO_FATAL_FAILURE(startSandbox(2000));
        registerMessagesScenes();
        HomeworkListsHolder::deleDatasource_all();
        resetTeacherLists();
        ASSERT_TRUE(noticesession::logInAs(sandbox::SeedData(), QStringLiteral("teacher"), 0));
        // The stack starts on a plain controller, so a form that closes itself has something to go
        // back to. Tests read "top() is no longer the form" as "it closed".
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }

    // The lists are shared singletons that outlive the fixture, so they are emptied here as well
    // as in SetUp.
    void TearDown() override
    {
        resetTeacherLists();
        HomeworkListsHolder::deleDatasource_all();
        stopSandbox();
    }

    // Goes through propertyKeys() and sets nil by key, so a list added to those keys is reset
    // without a change here.
    static void resetTeacherLists()
    {
        auto& info = TeacherSharedSelections::shareInstance();
        for (const QString& key : TeacherSharedSelections::propertyKeys()) {
            info.setNilValueForKey(key);
        }
    }

    // Type 0 opens the activity form, 1 homework and 2 a notice, as the titles checked below show.
    // publishType 0 writes a new one; 1 together with mesId opens a stored notice for editing.
    ComposeScreen* openCompose(int type, int publishType = 0, int mesId = 0)
    {
        auto* vc = qobject_cast<ComposeScreen*>(
            Storyboard::instantiate(ComposeScreen::storyboardName(), ComposeScreen::identifier()));
        // The properties are set before the push, so the screen already knows its kind and notice
        // when it comes on.
        vc->setProperty("controllerType", type);
        vc->setProperty("publishType", publishType);
        vc->setProperty("mes_id", mesId);
        nav->pushViewController(vc, false);
        return vc;
    }

    ViewController* top() const { return nav->topViewController(); }

    // The notices the teacher sent, newest first (10/9 as the notice list asks for them).
    QVariantList ownNotices()
    {
        // Asks the service directly instead of reading a list screen, so a check on what was
        // stored does not depend on that screen having reloaded. One page of ten rows is fetched.
        QVariantList rows;
        bool done = false;
        const auto identity = BaseUser::shareInstance().userIdentity();
        Request::send(nullptr,
                      Request::make(10, 9,
                                    {{"uid", identity->uid()},
                                     {"school_id", identity->school_id()},
                                     {"user_type", 0},
                                     {"pageindex", 0},
                                     {"pagesize", 10},
                                     {"index", 0},
                                     {"size", 10}}),
                      [&](const Reply& reply) {
                          const QVariant c = reply.context();
                          rows = c.toList();
                          // The rows come either as the context itself or as a list inside a
                          // context map. For a map, toList() gives nothing and the map's values
                          // are searched for a list; a context with neither leaves the result
                          // empty.
                          if (rows.isEmpty()) {
                              for (const QVariant& v : c.toMap()) {
                                  if (v.typeId() == QMetaType::QVariantList) {
                                      rows = v.toList();
                                  }
                              }
                          }
                          done = true;
                      });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return rows;
    }

    // The stored notice as the edit fetch returns it.
    NotificationDetailsModel storedNotice(const QString& id)
    {
        // The fetch's success flag is not looked at here, so it is the caller's comparison of the
        // returned fields that shows whether the notice was read.
        NotificationDetailsModel model;
        bool done = false;
        NoticeRequests::notification_networkWithEdit(nullptr, id,
                                                     [&](bool, const NotificationDetailsModel& m) {
                                                         model = m;
                                                         done = true;
                                                     });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return model;
    }

    // Publishes a notice of the teacher to classIds and answers its id.
    QString publishNotice(const QString& classIds, const QString& title,
                          const QString& plan = QStringLiteral("2030-01-01 08:00:00"))
    {
        // The publish callback gives a WriteResult and no id is taken from it, so the id is found
        // afterwards by title among the teacher's own notices. A test must therefore use a title
        // of its own: with two alike, the newest would be answered. No match gives an empty
        // string, which callers assert against.
        bool ok = false;
        bool done = false;
        NoticeRequests::notification_networkByPublishWith_isModifyNotification(
            nullptr, false, QString(), QStringLiteral("内容"), classIds, QStringLiteral("31,"),
            false, plan, QString(), true, title, [&](const WriteResult& r) {
                ok = r.isDone();
                done = true;
            });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        EXPECT_TRUE(ok);
        for (const QVariant& row : ownNotices()) {
            const QVariantMap m = row.toMap();
            if (m.value("message_type_name").toString() == title) {
                return m.value("id").toString();
            }
        }
        return {};
    }

    // Text as an input method commits it (how Chinese is typed).
    // A tap into the text box and the text typed, as a user does.
    static void type(QWidget* field, const QString& text) { testsupport::tapAndType(field, text); }

    // Looks once, without waiting, and compares the whole text with both the alert's name and its
    // text. Callers that expect an alert to come up wrap this in waitUntil.
    static bool alertShows(const QString& message)
    {
        for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
            if (item->name() == message || item->text() == message) {
                return true;
            }
        }
        return false;
    }

    // The index counts the alert's buttons from 0; in the two-button questions here 0 is "取消". It
    // returns straight after the click, because the click may take the alert out of the list being
    // walked.
    static void tapAlertButton(const QString& message, int index)
    {
        for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
            if (item->name() == message || item->text() == message) {
                item->buttons().at(index)->click();
                return;
            }
        }
        ADD_FAILURE() << "no alert " << message.toStdString();
    }

    void tapRow(TableView* table, const IndexPath& p)
    {
        table->scrollToRow(p, TableView::ScrollPosition::Middle, false);
        QApplication::processEvents();
        TableViewCell* cell = table->cellForRow(p);
        ASSERT_TRUE(cell);
        screentest::click(cell);
    }

    AppWindow window;
    NavigationController* nav = nullptr;
};

// Goes the whole way a teacher does: classes and recipients through their choosers, texts, a
// picture, the sensitive-word question, the publish, and then the stored notice read back from the
// service.
TEST_F(ComposeScreenTest, PublishesANoticeToTwoClassesWithAPictureAfterTheSensitiveWordPrompt)
{
    // Pictures go over HTTP to the web host, so that host has to be the sandbox's own HTTP port
    // before anything is published.
    Connector::setWebHost(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
    auto* vc = openCompose(2);
    EXPECT_EQ(vc->navigationItem()->title(), "发布通知");
    EXPECT_EQ(vc->filterArrays(), (QStringList{"选择班级", "选择通知对象", "预计发布时间"}));

    // Classes through the chooser: both grades' classes checked through "全部年级".
    vc->changeClass();
    auto* classes = qobject_cast<ComposeClassChooserScreen*>(top());
    ASSERT_TRUE(classes);
    // The chooser builds its table header once its classes have loaded, so the header is what to
    // wait for before touching the list.
    ASSERT_TRUE(waitUntil([&] { return classes->tableHeader() != nullptr; }));
    EXPECT_EQ(classes->mainDataSource().size(), 2);
    screentest::click(classes->tableHeader()->selectArea());
    EXPECT_TRUE(classes->allClassHasSelected());
    classes->navBarButtonItemAction(classes->rightBtnItem());
    ASSERT_EQ(top(), vc);
    // A single blank is the form's way of saying that every class is chosen: it holds no id,
    // unlike "101,201", which names two. The stored notice is checked for the same blank at the
    // end.
    EXPECT_EQ(vc->chooseGradeId(), " ");
    EXPECT_EQ(vc->filterArrays().at(0), "一年级 (1)班,二年级 (1)班");

    // Recipients: parents and the first custom group.
    vc->ActivityJumpObject();
    auto* who = qobject_cast<SubjectChooserScreen*>(top());
    ASSERT_TRUE(who);
    ASSERT_TRUE(waitUntil([&] { return who->network_finish(); }));
    QApplication::processEvents();
    ASSERT_TRUE(who->headerButton(300) && who->grid());
    screentest::click(who->headerButton(300));
    // The grid has one button for each of the groups 31 to 33, so the button at 0 is group 31 and
    // the form must hold "31,".
    ASSERT_EQ(who->grid()->buttons().size(), 3);
    who->grid()->pressButton(who->grid()->buttons().at(0));
    who->navBarButtonItemAction(who->rightBtnItem());
    ASSERT_EQ(top(), vc);
    // Getter type 2 goes with the parents being ticked. A choice of groups alone gives 0, as the
    // refused-activity test shows.
    EXPECT_EQ(vc->getterType(), 2);
    EXPECT_EQ(vc->saveChooseCustomGroups(), "31,");
    EXPECT_EQ(vc->filterArrays().at(1), "家长 家委会");

    QApplication::processEvents();
    ASSERT_TRUE(vc->titleField() && vc->contextView());
    type(vc->titleField(), QStringLiteral("春游通知"));
    type(vc->contextView(), QStringLiteral("群里有人发代开发票广告，请勿理会"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The picture is handed straight to the form's picture strip, without the album.
    // saveChooseImages() then shows that the form will send it.
    vc->addimage()->setImageData({QVariant::fromValue(picture)});
    ASSERT_EQ(vc->saveChooseImages().size(), 1);

    // A listed word asks first; "确定" defuses it and sends nothing.
    server.clearRecords();
    vc->navBarButtonItemAction(vc->rightBtnItem());
    ASSERT_TRUE(waitUntil([] { return alertShows("您输入的内容中存在敏感字，是否处理？"); }));
    tapAlertButton("您输入的内容中存在敏感字，是否处理？", 1);
    // A blank goes in after each character of the listed word, so 代开发票 becomes "代 开 发 票 " and no
    // longer matches. That is why the next press is not stopped by the same question.
    EXPECT_EQ(vc->saveInputContext(), "群里有人发代 开 发 票 广告，请勿理会");
    // The records were cleared just before the press, so an empty list shows that no picture went
    // up while the question was open.
    EXPECT_TRUE(server.receivedHttpRequests().isEmpty());

    vc->navBarButtonItemAction(vc->rightBtnItem());
    // This publish includes a picture upload, so it gets a longer wait than the plain ones.
    ASSERT_TRUE(waitUntil([&] { return top() != vc; }, 8000));

    const QVariantList own = ownNotices();
    ASSERT_FALSE(own.isEmpty());
    const QVariantMap newest = own.first().toMap();
    EXPECT_EQ(newest.value("message_type_name").toString(), "春游通知");
    const NotificationDetailsModel stored = storedNotice(newest.value("id").toString());
    EXPECT_EQ(stored.class_ids, " "); // every class of the teacher
    EXPECT_EQ(stored.group_ids, "31,");
    // Empty parts are skipped, so a comma after the last address is not counted as a second
    // picture.
    EXPECT_EQ(stored.mes_pic.split(',', Qt::SkipEmptyParts).size(), 1);
}

// Covers the hand-over between the two screens: the list opens the form for a new notice, and once
// the form closes the list shows the teacher's own notices with the new one on top.
TEST_F(ComposeScreenTest, TheNoticeListOpensTheComposeScreenAndShowsThePublishedNoticeFirst)
{
    auto* list = qobject_cast<NoticeListScreen*>(Storyboard::instantiate(
        QStringLiteral("Notification"), QStringLiteral("NotificationViewController")));
    nav->pushViewController(list, false);
    // With an empty id the list opens the form for a new notice, which the publishType of 0 below
    // confirms.
    list->goPublishNotification(QString());
    auto* vc = qobject_cast<ComposeScreen*>(top());
    ASSERT_TRUE(vc);
    EXPECT_EQ(vc->controllerType(), 2);
    EXPECT_EQ(vc->publishType(), 0);

    // Calls the class chooser's delegate method directly, with no chooser, to put class 101 into
    // the form. Many tests below use this shortcut when the chooser itself is not what they check.
    vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                   QStringLiteral("101"), {});
    // No group ids and true for the parents: the parents alone receive the notice.
    vc->takeRecipients(QString(), QStringLiteral("请选择通知对象"), true);
    QApplication::processEvents();
    type(vc->titleField(), QStringLiteral("列表里发布的通知"));
    type(vc->contextView(), QStringLiteral("正文"));
    vc->navBarButtonItemAction(vc->rightBtnItem());
    ASSERT_TRUE(waitUntil([&] { return top() == list; }));

    // The list turns to "sent by me" and reloads it.
    EXPECT_EQ(list->changeSwitch()->currentIndex(), 3);
    NotificationListView* mine = list->page(3);
    ASSERT_TRUE(mine);
    // Rows alone would not prove the reload, as they could date from before the publish. Waiting
    // for idle requests as well makes sure the reloaded rows are the ones compared.
    ASSERT_TRUE(waitUntil([mine] { return !mine->listData().isEmpty() && requestsIdle(); }));
    EXPECT_EQ(mine->listData().first().message_type_name, "列表里发布的通知");
}

struct EditCase {
    const char* storedClassIds;
    const char* shownIds; // what the screen then holds and would send
};

// Publishes a notice for each stored class text and opens it for editing, to check which classes
// the form would send back if nothing were changed.
TEST_F(ComposeScreenTest, EditingKeepsAStoredClassAndReadsOnlyAnEmptyListAsEveryClass)
{
    // "101," keeps its comma and stays one class. "," holds no id at all, so it is shown as the
    // teacher's own classes, 101 and 201, written out.
    const EditCase cases[] = {{"101,", "101,"}, {"201", "201"}, {",", "101,201"}};
    for (const auto& c : cases) {
        const QString id = publishNotice(QString::fromUtf8(c.storedClassIds),
                                         QStringLiteral("编辑%1").arg(c.storedClassIds));
        ASSERT_FALSE(id.isEmpty());
        auto* vc = openCompose(2, 1, id.toInt());
        // The stored notice arrives after the form is already on screen, so the ids are waited for
        // rather than read at once.
        ASSERT_TRUE(waitUntil([&] { return vc->chooseGradeId() == c.shownIds; }))
            << c.storedClassIds << " shows " << vc->chooseGradeId().toStdString();
        EXPECT_EQ(vc->saveChooseCustomGroups(), "31,");
        // The blank after the last name belongs to the expected text: names made from stored ids
        // end with one, as CustomGroupModel::namesForIds shows, whereas the chooser's own text has
        // none.
        EXPECT_EQ(vc->filterArrays().at(1), "家长 家委会 ");
        nav->popViewController(false);
        QApplication::processEvents();
    }
}

// Guards against a narrowed edit still going to the wider audience: a notice stored for 101 and
// 201 is cut down to 101, and the stored class list must then name 101 alone.
TEST_F(ComposeScreenTest, AChangeDownToOneClassReachesOnlyThatClass)
{
    const QString id = publishNotice(QStringLiteral("101,201"), QStringLiteral("两班通知"));
    auto* vc = openCompose(2, 1, id.toInt());
    // The second class's name in the row shows that the stored classes have arrived. Opening the
    // chooser earlier would start it from an empty choice.
    ASSERT_TRUE(waitUntil([&] { return vc->filterArrays().at(0).contains("二年级"); }));
    EXPECT_EQ(vc->saveInputTitle(), "两班通知");

    vc->changeClass();
    auto* classes = qobject_cast<ComposeClassChooserScreen*>(top());
    ASSERT_TRUE(classes);
    ASSERT_TRUE(waitUntil([&] { return classes->rowArray().size() == 2; }));
    // Both rows come in ticked from the stored notice, so a tap on the second takes class 201 out
    // and leaves 101.
    classes->tapRow(classes->rowArray().at(1));
    classes->navBarButtonItemAction(classes->rightBtnItem());
    ASSERT_EQ(top(), vc);
    EXPECT_EQ(vc->chooseGradeId(), "101");

    vc->navBarButtonItemAction(vc->rightBtnItem());
    ASSERT_TRUE(waitUntil([&] { return top() != vc; }));
    // Read back from the service, so this covers what was sent as well as what the form showed.
    EXPECT_EQ(storedNotice(id).class_ids, "101");
}

// An edit that changes only the text keeps a notice planned for later at its time; one whose
// time has passed goes out now.
TEST_F(ComposeScreenTest, AnEditKeepsAPlanStillAheadAndTakesNowForOneThatHasPassed)
{
    for (const bool ahead : {true, false}) {
        const QString plan =
            ahead ? QStringLiteral("2030-01-01 08:00:00") : QStringLiteral("2020-01-01 08:00:00");
        SCOPED_TRACE(plan.toStdString());
        // The year in the title keeps the two rounds apart; publishNotice finds its notice by
        // title.
        const QString title = QStringLiteral("计划中的通知") + plan.left(4);
        const QString id = publishNotice(QStringLiteral("101"), title, plan);
        ASSERT_FALSE(id.isEmpty());
        auto* vc = openCompose(2, 1, id.toInt());
        // Title, class and idle requests together mean that the preload has ended. A reply that
        // came later could write the stored text over the one set below.
        ASSERT_TRUE(waitUntil([&] {
            return vc->saveInputTitle() == title && vc->chooseGradeId() == "101" && requestsIdle();
        }));
        if (ahead) {
            EXPECT_EQ(vc->filterArrays().at(2), plan);
        }
        vc->setInputContext(QStringLiteral("只改了一个字"));
        server.clearRecords();
        vc->navBarButtonItemAction(vc->rightBtnItem());
        ASSERT_TRUE(waitUntil([&] { return top() != vc; }));
        waitForRequests();
        // Command 10/5 is a notice change. The plan time is taken from the request itself, since
        // that is what the form decided to send.
        QString sent;
        for (const auto& r : server.receivedRequests()) {
            if (r.json.value("command").toInt() == 10 && r.json.value("command2").toInt() == 5) {
                sent = r.json.value("context").toMap().value("plan_time").toString();
            }
        }
        if (ahead) {
            EXPECT_EQ(sent, plan);
        } else {
            // For a passed plan the exact second cannot be known, so the sent time may lie up to
            // three minutes from now, to either side. Validity is checked first, because an
            // unreadable time has no meaningful distance.
            const QDateTime t = QDateTime::fromString(sent, "yyyy-MM-dd HH:mm:ss");
            EXPECT_TRUE(t.isValid() && qAbs(t.secsTo(QDateTime::currentDateTime())) < 180)
                << sent.toStdString();
        }
    }
}

// "完成" in the album with nothing chosen leaves the form as it was: the picture area under the
// add button keeps its height and the rows below it stay where they were. Removing the last
// picture chosen brings the form back to the same.
TEST_F(ComposeScreenTest, AnEmptyAlbumChoiceLeavesTheFormAsItWas)
{
    // Builds a picture library of one album with one image, and the environment variable points
    // the album screens at it. The folder is removed when the test ends.
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    ASSERT_TRUE(QDir(pictures.path()).mkpath("Album"));
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QDir(pictures.path()).filePath("Album/a.png")));
    qputenv("LUMAPOST_PICTURES", pictures.path().toUtf8());
    // With animations off the layout has its final place after one round of events, so the
    // rectangles can be compared exactly.
    ViewController::setAnimationsEnabled(false);

    auto* vc = openCompose(1);
    QApplication::processEvents();
    // Measures the class row in the screen's coordinates. The row lies below the picture area, so
    // a change in that area's height moves it. The cell is looked up anew each time in case the
    // table has made it again.
    const auto classRow = [vc] {
        auto* row = testsupport::child<TableViewCell*>(vc->tableView(), "choiceRow0");
        return QRect(row->mapTo(vc, QPoint(0, 0)), row->size());
    };
    const QRect before = classRow();
    // The album's one picture, chosen or not, and "完成".
    const auto choose = [&](bool picture) {
        // The sheet and picker of an earlier choice are gone by now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        screentest::click(testsupport::child<QAbstractButton*>(vc->tableView(), "cameraButton"));
        // Button 0 of the sheet leads to the album picker, which the next line expects to find.
        testsupport::child<ActionSheet*>(&window)->dismissWithClickedButtonIndex(0, false);
        AlbumPicker* picker = testsupport::found(vc->addimage()->assetPicker(), "album picker");
        auto* albums = testsupport::found(
            qobject_cast<AlbumListScreen*>(picker->viewControllers()[0]), "album list");
        albums->reloadGroups();
        albums->openGroup(0);
        auto* grid = testsupport::found(qobject_cast<AlbumGridScreen*>(picker->topViewController()),
                                        "album grid");
        // The grid is opened before its pictures are ready, so the wait comes before assets[0] is
        // read or the choice is finished.
        ASSERT_TRUE(waitUntil([grid] { return grid->unFirst; }));
        if (picture) {
            grid->didSelectAsset(grid->assets[0]);
        }
        grid->finishPickingAssets();
        QApplication::processEvents();
    };
    choose(false);
    EXPECT_TRUE(vc->addimage()->imageArray().isEmpty());
    EXPECT_EQ(classRow(), before);

    choose(true);
    ASSERT_EQ(vc->addimage()->imageArray().size(), 1);
    // Picture 0 is opened first, and the strip's delete button then removes the one that is open,
    // leaving the strip empty.
    testsupport::child<Button*>(vc->addimage(), "addImageButton0")->click();
    vc->addimage()->deleButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(vc->addimage()->imageArray().isEmpty());
    EXPECT_EQ(classRow(), before);
    ViewController::setAnimationsEnabled(true);
    qunsetenv("LUMAPOST_PICTURES");
}

// The connection closed before an answer: the notice may or may not be stored, and is told so.
TEST_F(ComposeScreenTest, APublishWithoutAnswerKeepsEverythingAndIsNotRetried)
{
    auto* vc = openCompose(2);
    vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                   QStringLiteral("101"), {});
    vc->takeRecipients(QString(), QStringLiteral("请选择通知对象"), true);
    QApplication::processEvents();
    type(vc->titleField(), QStringLiteral("失败的通知"));
    vc->contextView()->setPlainText(QStringLiteral("正文"));

    server.clearRecords();
    // Closes the connection of the next request the sandbox gets, which is the publish. The form
    // sees the same whether or not the service took the notice.
    server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly);
    vc->navBarButtonItemAction(vc->rightBtnItem());
    ASSERT_TRUE(testsupport::alertWasShown(WriteFlow::unknownOutcomeText()));
    // A second alert or a repeated publish would come after the first alert. Letting the requests
    // run out first gives both the chance to show before they are counted.
    waitForRequests();
    // One alert says it: no second one about the network under it.
    EXPECT_EQ(testsupport::alertTexts(), QStringList{WriteFlow::unknownOutcomeText()});
    // The form must still be open with its title, content and class, so that the teacher can press
    // again without writing anything anew, and back must work again.
    EXPECT_EQ(top(), vc);
    EXPECT_EQ(vc->saveInputTitle(), "失败的通知");
    EXPECT_EQ(vc->saveInputContext(), "正文");
    EXPECT_EQ(vc->chooseGradeId(), "101");
    EXPECT_TRUE(vc->backBtnItem()->isEnabled());
    int publishes = 0;
    for (const auto& r : server.receivedRequests()) {
        // The comparison adds 1 for each 10/4, the command of a new notice. A total of one shows
        // that the lost answer caused no automatic second publish.
        publishes += r.json.value("command").toInt() == 10 && r.json.value("command2").toInt() == 4;
    }
    EXPECT_EQ(publishes, 1);
}

// Back is off while a notice is on its way, as for every kind, and a second "完成" in the
// meantime sends nothing more.
TEST_F(ComposeScreenTest, ANoticeOnItsWayLocksBackAndADoublePressSendsOnce)
{
    auto* vc = openCompose(2);
    vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                   QStringLiteral("101"), {});
    vc->takeRecipients(QString(), QStringLiteral("请选择通知对象"), true);
    QApplication::processEvents();
    type(vc->titleField(), QStringLiteral("只发一次"));
    vc->contextView()->setPlainText(QStringLiteral("正文"));
    server.clearRecords();
    vc->navBarButtonItemAction(vc->rightBtnItem());
    // Checked directly after the press, before events are processed, so the notice cannot have
    // been answered yet.
    EXPECT_FALSE(vc->backBtnItem()->isEnabled());
    vc->navBarButtonItemAction(vc->rightBtnItem());
    ASSERT_TRUE(waitUntil([&] { return top() != vc; }));
    // The form may close on the first answer while a second publish is still under way; the wait
    // lets such a request be recorded before the count.
    waitForRequests();
    int publishes = 0;
    for (const auto& r : server.receivedRequests()) {
        publishes += r.json.value("command").toInt() == 10 && r.json.value("command2").toInt() == 4;
    }
    EXPECT_EQ(publishes, 1);
}

// A form opened to edit must not stay on its loading text when the stored notice cannot be read:
// the class row says so and back stays usable.
TEST_F(ComposeScreenTest, AFailedEditPreloadSaysSoInsteadOfWaiting)
{
    // Two closings are queued, so a second request made while the form opens fails as well and
    // cannot rescue the load.
    server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly);
    server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly);
    auto* vc = openCompose(2, 1, 1);
    ASSERT_TRUE(waitUntil([&] { return vc->isLoadFailed(); }));
    EXPECT_EQ(vc->filterArrays().at(0), "读取失败，请返回重试");
    EXPECT_TRUE(vc->backBtnItem()->isEnabled());
}

// Follows the homework form from "no class" through the shared subjects to a new choice of
// classes, which makes the chosen subject void.
TEST_F(ComposeScreenTest, HomeworkModeOffersTheSubjectsTheChosenClassesShare)
{
    auto* vc = openCompose(1);
    EXPECT_EQ(vc->navigationItem()->title(), "布置作业");
    // Without a class there is nothing to share subjects, so the tap opens no chooser and the form
    // stays on top.
    vc->changeSubject(); // no class yet
    EXPECT_EQ(top(), vc);

    vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("两班"), QStringLiteral("101,201"),
                                   {});
    vc->changeSubject();
    auto* subjects = qobject_cast<SubjectChooserScreen*>(top());
    ASSERT_TRUE(subjects);
    ASSERT_TRUE(waitUntil([&] { return subjects->network_finish(); }));
    QStringList names;
    for (const auto& e : subjects->objectModel_arr()) {
        names.append(e.subjectName);
    }
    // The four subjects that 101 and 201 have in common. Button 1 is therefore 数学, whose id gives
    // the "2," below.
    EXPECT_EQ(names, (QStringList{"语文", "数学", "英语", "美术"}));
    QApplication::processEvents();
    ASSERT_TRUE(subjects->grid());
    subjects->grid()->pressButton(subjects->grid()->buttons().at(1));
    subjects->navBarButtonItemAction(subjects->rightBtnItem());
    // In homework mode the form keeps the chosen subject ids in the same place where a notice
    // keeps its group ids.
    EXPECT_EQ(vc->saveChooseCustomGroups(), "2,");
    EXPECT_EQ(vc->filterArrays().at(1), "数学");

    // Choosing classes again drops the subjects.
    vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一班"), QStringLiteral("101"), {});
    // The new classes may not have the old subject, so a kept "2," could set homework in a subject
    // they do not take.
    EXPECT_TRUE(vc->saveChooseCustomGroups().isEmpty());
    EXPECT_EQ(vc->filterArrays().at(1), "请选择科目");
}

// Back from a chooser the form is as the teacher left it: nothing in it is selected, and the
// keys typed next replace no title.
TEST_F(ComposeScreenTest, ComingBackFromAChooserLeavesTheTypedTextsAlone)
{
    window.resize(375, 667);
    // Runs when the test function is left, also through a failed assertion in the middle of a
    // round, so animations do not stay on for later tests.
    struct AnimationsOff {
        ~AnimationsOff() { ViewController::setAnimationsEnabled(false); }
    } restore;
    // The return is tried with and without the slide, because the sliding one finishes later and
    // the keyboard focus may settle differently.
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "sliding" : "at once");
        ViewController::setAnimationsEnabled(animated);
        auto* vc = openCompose(2);
        ASSERT_TRUE(waitUntil([&] { return !nav->isTransitioning(); }));
        testsupport::tapAndType(testsupport::found(vc->titleField(), QStringLiteral("title")),
                                QStringLiteral("春游通知"));
        testsupport::tapAndType(testsupport::found(vc->contextView(), QStringLiteral("text")),
                                QStringLiteral("周五出发"));
        testsupport::tap(testsupport::found(vc->tableView()->cellForRow(IndexPath{2, 0}),
                                            QStringLiteral("选择班级")));
        // Taps during a slide could miss their target, so the transition has to end before the
        // chooser is used.
        ASSERT_TRUE(waitUntil([&] { return !nav->isTransitioning(); }));
        auto* classes = qobject_cast<ComposeClassChooserScreen*>(top());
        ASSERT_TRUE(classes);
        ASSERT_TRUE(waitUntil([&] { return classes->tableHeader() != nullptr; }));
        // A tap in the chooser gives its list the keyboard, as it does for the user.
        testsupport::tap(classes->tableHeader()->selectArea());
        testsupport::tap(testsupport::found(classes->rightBtnItem(), QStringLiteral("完成")));
        ASSERT_TRUE(waitUntil([&] { return top() == vc && !nav->isTransitioning(); }));
        QApplication::processEvents();
        // The blank for every class proves that the chooser's choice did reach the form, so this
        // is a real return with a result.
        ASSERT_EQ(vc->chooseGradeId(), " ");

        QLineEdit* title = testsupport::found(vc->titleField(), QStringLiteral("title"));
        // Had the return put the focus on the title with its text selected, the x typed next would
        // replace all of 春游通知. The missing selection is checked first, then the key itself.
        EXPECT_FALSE(title->hasSelectedText());
        testsupport::typeText(title, QStringLiteral("x"));
        EXPECT_EQ(title->text(), QStringLiteral("春游通知"));
        EXPECT_EQ(vc->saveInputTitle(), QStringLiteral("春游通知"));
        nav->popViewController(false);
    }
}

// The activity form has its own class chooser and writes the ids out, where the notice form uses a
// blank. Whether they cover every class is decided by comparing them with the teacher's list.
TEST_F(ComposeScreenTest, ActivityModeChoosesClassesAndSendsTheTeachersWholeListAsEveryClass)
{
    auto* vc = openCompose(0);
    EXPECT_EQ(vc->navigationItem()->title(), "发布活动");
    vc->changeClass();
    auto* chooser = qobject_cast<ComposeActivityClassChooserScreen*>(top());
    ASSERT_TRUE(chooser);
    // Three groups: 全部年级 first, then the teacher's two grades.
    ASSERT_TRUE(waitUntil([&] { return chooser->backupArrays().size() == 3; }));
    // The chooser reloads on a grade's tap: the header made again shows the arrow's turn.
    testsupport::expectGradeArrowTurnsOnTaps(chooser->tableView(), 1);
    chooser->checkGroup(0); // 全部年级
    chooser->navBarButtonItemAction(chooser->rightBtnItem());
    ASSERT_EQ(top(), vc);
    EXPECT_EQ(vc->chooseGradeId(), "101,201,");

    struct Case {
        QList<const char*> classIds;
        bool everyClass;
    };
    // Two entries of 101 are as many as the teacher has classes, so comparing counts would wrongly
    // answer "every class". The distinct ids are what has to match.
    const Case cases[] = {{{"101", "201"}, true},
                          {{"101", "101"}, false}, // a repeat is no second class
                          {{"101"}, false}};
    for (const auto& c : cases) {
        // The models carry nothing but an id, which is enough for the form to judge the choice.
        TeacherSharedSelections::ClassList chosen;
        for (const char* id : c.classIds) {
            auto model = std::make_shared<DetailClassModel>();
            model->setClass_id(QString::fromLatin1(id));
            chosen.append(model);
        }
        vc->takeActivityClasses(chosen, 1);
        EXPECT_EQ(vc->choosesEveryClass(), c.everyClass) << c.classIds.size();
    }
}

// A refused activity leaves the classes and recipients as the teacher chose them: "完成" again,
// without choosing again, sends the same activity.
TEST_F(ComposeScreenTest, ARefusedActivityIsSentAgainToTheSameClassesAndRecipients)
{
    const QString activity = ComposeKinds::nameOf(0);
    // Puts the registered write for activities back when the test is left, also after a failed
    // assertion. The registration is shared, so the fake would otherwise answer later tests.
    struct Restore {
        QString kind;
        ComposeKinds::Write write;
        ~Restore() { ComposeKinds::setWrite(kind, write); }
    } restore{activity, ComposeKinds::write(activity)};
    QList<ComposeDraft> drafts;
    ComposeKinds::setWrite(activity, [&drafts](QObject*, const ComposeDraft& d, WriteBlock done) {
        // Asked what it would send: this fake sends nothing through the request layer.
        if (RequestCapture::isCapturing()) {
            return;
        }
        drafts.append(d);
        // The first draft is refused and the later ones succeed, so the second press is the one
        // that would close the form.
        done(drafts.size() == 1 ? WriteResult::refused(QStringLiteral("发送失败"))
                                : WriteResult::done());
    });

    auto* vc = openCompose(0);
    vc->changeClass();
    auto* chooser = qobject_cast<ComposeActivityClassChooserScreen*>(top());
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(waitUntil([&] { return chooser->backupArrays().size() == 3; }));
    chooser->checkGroup(0); // 全部年级
    chooser->navBarButtonItemAction(chooser->rightBtnItem());
    ASSERT_EQ(top(), vc);
    // After this the getter type is 0, so a refusal that put the parents back in would show as
    // another type.
    vc->takeRecipients(QStringLiteral("31,"), QStringLiteral("家委会"), false); // a group only
    vc->setInputTitle(QStringLiteral("春游"));
    vc->setInputContext(QStringLiteral("带好水"));

    vc->navBarButtonItemAction(vc->rightBtnItem());
    ASSERT_TRUE(waitUntil([] { return alertShows("发送失败"); }));
    EXPECT_EQ(top(), vc);
    EXPECT_EQ(vc->chooseGradeId(), "101,201,");
    EXPECT_EQ(vc->getterType(), 0);
    EXPECT_EQ(vc->filterArrays().at(0), "一年级(1)班,二年级(1)班");

    tapAlertButton("发送失败", 0); // "确定"
    vc->navBarButtonItemAction(vc->rightBtnItem());
    ASSERT_TRUE(waitUntil([&] { return drafts.size() == 2; }));
    // This message would mean that the refused press had emptied the class choice.
    EXPECT_FALSE(alertShows("请选择班级"));
    // Compares the refused draft and the repeated one with the same values, so a field lost in
    // between shows up in the second.
    for (const ComposeDraft& d : drafts) {
        EXPECT_EQ(d.classIds, "101,201,");
        EXPECT_EQ(d.getterType, 0);
        EXPECT_EQ(d.groupIds, "31,");
        // Every class of the teacher, each time.
        EXPECT_TRUE(d.allClassesChosen);
    }
}

// A dropped connection must bring up the chooser's failure label, and no group may be left in the
// list as if it had loaded.
TEST_F(ComposeScreenTest, TheActivityChooserShowsAFailedLoadInsteadOfWaiting)
{
    server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly);
    auto* chooser = new ComposeActivityClassChooserScreen();
    nav->pushViewController(chooser, false);
    ASSERT_TRUE(waitUntil([&] { return chooser->failureLabel()->isVisible(); }));
    EXPECT_TRUE(chooser->backupArrays().isEmpty());
}

// The chooser tells its delegate on both ways out: back gives the choice it was opened with,
// whatever was tapped since, and 完成 gives the ticks as they stand.
TEST_F(ComposeScreenTest, ClassChooserReportsTheOpeningChoiceOnBackAndExplicitIdsAfterUnchecking)
{
    struct Report {
        QString names;
        QString ids;
    };
    // Keeps the names and ids of each report in order. The two openings below share this listener,
    // so the list grows from one to two reports.
    struct Listener : ComposeClassChooserDelegate {
        QList<Report> reports;
        void publishHomeworkSelectClass(ComposeClassChooserScreen*, const QVariantList&,
                                        const QString& names, const QString& ids,
                                        const QList<IndexPath>&) override
        {
            reports.append({names, ids});
        }
    } listener;

    // The ids and the delegate are set before the push, so the first load already ticks the given
    // classes and no report can be missed.
    auto open = [&](const QString& ids) {
        auto* chooser = qobject_cast<ComposeClassChooserScreen*>(Storyboard::instantiate(
            ComposeClassChooserScreen::storyboardName(), ComposeClassChooserScreen::identifier()));
        chooser->setClassIDs(ids);
        chooser->setDelegate(&listener);
        nav->pushViewController(chooser, false);
        EXPECT_TRUE(waitUntil([&] { return chooser->tableHeader() != nullptr; }));
        return chooser;
    };

    auto* chooser = open(QStringLiteral("201,101,"));
    // The ids were given as 201 then 101, but the ticked rows are kept in the list's order. That
    // is also why back reports "101,201" below.
    EXPECT_EQ(chooser->indexArray(), (QList<int>{0, 1}));
    // Changes the ticks before back is pressed; the report must still hold both opening classes.
    chooser->tapAll();
    chooser->navBarButtonItemAction(chooser->backBtnItem());
    ASSERT_EQ(listener.reports.size(), 1);
    EXPECT_EQ(listener.reports.at(0).ids, "101,201");

    chooser = open(QString());
    chooser->tapAll();
    // Everything is ticked by the tap before, so this tap unticks the first row, class 101, and
    // leaves 201. The report must then name 201 instead of a text that stands for every class.
    chooser->tapRow({0, 0});
    chooser->navBarButtonItemAction(chooser->rightBtnItem());
    ASSERT_EQ(listener.reports.size(), 2);
    EXPECT_EQ(listener.reports.at(1).ids, "201");
    EXPECT_EQ(listener.reports.at(1).names, "二年级 (1)班");
}

// The older publisher checks for a recipient before the content, so the test fixes one lack at a
// time and reads the next message. A group counts as a recipient without parents or others being
// ticked.
TEST_F(ComposeScreenTest, OlderPublisherSendsAGroupAloneAndRefusesNoRecipient)
{
    auto* vc = qobject_cast<NoticePublishScreen*>(Storyboard::instantiate(
        NoticePublishScreen::storyboardName(), NoticePublishScreen::identifier()));
    ASSERT_TRUE(vc);
    nav->pushViewController(vc, false);
    // The group buttons are made from a reply. Without this wait the toggle below would find no
    // button to press.
    ASSERT_TRUE(waitUntil([&] { return vc->groupView()->buttons().size() == 3; }));
    vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                   QStringLiteral("101"), {});
    type(vc->titleField(), QStringLiteral("旧版通知"));

    vc->publish();
    EXPECT_TRUE(waitUntil([] { return alertShows("请至少选择一个发布对象!"); }));

    // The second button is group 32, which the sent "32," confirms.
    vc->toggle(vc->groupView()->buttons().at(1));
    vc->publish();
    EXPECT_TRUE(waitUntil([] { return alertShows("请输入通知内容!"); }));

    type(vc->contentView(), QStringLiteral("正文"));
    server.clearRecords();
    vc->publish();
    // Back is locked as soon as the press is taken. The second publish() is called before events
    // are processed, so it surely meets the first one still on its way.
    EXPECT_FALSE(vc->backBtnItem()->isEnabled());
    vc->publish(); // a second press while the first is on its way
    ASSERT_TRUE(waitUntil([&] { return top() != vc; }));
    waitForRequests();
    QVariantMap sent;
    int publishes = 0;
    for (const auto& r : server.receivedRequests()) {
        if (r.json.value("command").toInt() == 10 && r.json.value("command2").toInt() == 4) {
            sent = r.json.value("context").toMap();
            ++publishes;
        }
    }
    EXPECT_EQ(publishes, 1);
    // An empty sender text with "32," as the groups shows that choosing a group did not add
    // parents or others to the recipients.
    EXPECT_EQ(testsupport::entry(sent, "string_sender").toString(), "");
    EXPECT_EQ(sent.value("group_ids").toString(), "32,");
    EXPECT_EQ(sent.value("class_ids").toString(), "101");
    EXPECT_EQ(sent.value("source").toInt(), 1);
    EXPECT_EQ(sent.value("title").toString(), "旧版通知");
    EXPECT_EQ(sent.value("context").toString(), "正文");
}

// Both notice publishers after a lost answer: told as unknown, then the teacher's own notices
// are asked before the notice goes again.
TEST_F(ComposeScreenTest, ANoticeWhoseAnswerWasLostIsLookedForBeforeItGoesAgain)
{
    // Counts up so that each notice gets its own title. A look-up could otherwise find a notice
    // from an earlier round and take it for this one.
    int made = 0;
    QString last;
    const auto title = [&made, &last] {
        last = QStringLiteral("家长会通知%1").arg(++made);
        return last;
    };
    // A guarded pointer, since popping to the root can destroy the list; the check on its rows
    // then answers false instead of reading a dead screen.
    QPointer<NoticeListScreen> list;
    // The numbers in each row are the write, 10/4, and the look-up, 10/9. The functions open a
    // filled form and press it; the compose row adds one that tells whether the list shows the
    // notice first.
    lostanswers::expectLookedUpBeforeSentAgain(
        server,
        {{"compose (notice)", 10, 4, 10, 9,
          [&] {
              nav->popToRootViewController(false);
              list = qobject_cast<NoticeListScreen*>(Storyboard::instantiate(
                  QStringLiteral("Notification"), QStringLiteral("NotificationViewController")));
              nav->pushViewController(list, false);
              waitForRequests();
              list->goPublishNotification(QString());
              auto* vc = qobject_cast<ComposeScreen*>(top());
              vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                             QStringLiteral("101"), {});
              vc->takeRecipients(QString(), QStringLiteral("请选择通知对象"), true);
              QApplication::processEvents();
              type(vc->titleField(), title());
              type(vc->contextView(), QStringLiteral("周五下午三点"));
              return vc->writeFlow();
          },
          [&] {
              // The form may already have closed when a press is asked for. Another screen on top
              // gives null here, and nothing is pressed.
              auto* vc = qobject_cast<ComposeScreen*>(top());
              if (vc) {
                  vc->navBarButtonItemAction(vc->rightBtnItem());
              }
          },
          [&] {
              NotificationListView* mine = list ? list->page(3) : nullptr;
              return mine && !mine->listData().isEmpty() &&
                     mine->listData().first().message_type_name == last;
          }},
         {"older notice publisher", 10, 4, 10, 9,
          [&]() -> WriteFlow* {
              nav->popToRootViewController(false);
              auto* vc = qobject_cast<NoticePublishScreen*>(Storyboard::instantiate(
                  NoticePublishScreen::storyboardName(), NoticePublishScreen::identifier()));
              nav->pushViewController(vc, false);
              EXPECT_TRUE(waitUntil([&] { return vc->groupView()->buttons().size() == 3; }));
              vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                             QStringLiteral("101"), {});
              vc->toggle(vc->groupView()->buttons().at(1));
              type(vc->titleField(), title());
              type(vc->contentView(), QStringLiteral("周五下午三点"));
              return testsupport::child<WriteFlow*>(vc);
          },
          [&] {
              testsupport::found(qobject_cast<NoticePublishScreen*>(top()),
                                 QStringLiteral("the older notice publisher on top"))
                  ->publish();
          }}},
        lostanswers::alertPresenterFixture([] { waitForRequests(); }));
}

// A notice written anew after a lost answer keeps the title and publish time of the one sent
// before: the look-up that decides whether it was already made tells the two apart by their
// text, past a newer notice of the same title and time.
TEST_F(ComposeScreenTest, TheOwnNoticeLookUpTellsNoticesOfOneTitleAndTimeApartByText)
{
    const QString title = QStringLiteral("同名同时的通知");
    const QString plan = QStringLiteral("2030-01-01 08:00:00");
    ASSERT_FALSE(publishNotice(QStringLiteral("101"), title, plan).isEmpty()); // "内容"
    bool published = false;
    // Published directly because publishNotice has a fixed text: title, time, class and group are
    // the same as before, and just the content differs.
    NoticeRequests::notification_networkByPublishWith_isModifyNotification(
        nullptr, false, QString(), QStringLiteral("内容，改过"), QStringLiteral("101"),
        QStringLiteral("31,"), false, plan, QString(), true, title,
        [&](const WriteResult& r) { published = r.isDone(); });
    ASSERT_TRUE(waitUntil([&] { return published; }));

    // The optional tells "no answer yet" apart from the answer Unknown. If the wait runs out, the
    // expectation fails and Unknown is returned, which matches none of the results checked below.
    const auto find = [&](const QString& text) {
        std::optional<WriteFlow::Found> found;
        QObject owner;
        NoticeRequests::findOwnNotice(&owner, title, text, plan, RecordSearch::Planned::Chosen,
                                      QDateTime(), [&](WriteFlow::Found f) { found = f; });
        EXPECT_TRUE(waitUntil([&] { return found.has_value(); })) << text.toStdString();
        return found.value_or(WriteFlow::Found::Unknown);
    };
    // The older of the two is the harder one. The newer notice has the same title and time and
    // comes before it, so a search that stopped at the first such row would answer No.
    EXPECT_EQ(find(QStringLiteral("内容")), WriteFlow::Found::Yes);
    EXPECT_EQ(find(QStringLiteral("内容，改过")), WriteFlow::Found::Yes);
    EXPECT_EQ(find(QStringLiteral("内容，又改过")), WriteFlow::Found::No);
}

// The service holds a notice past the reply wait, answers everything else, and takes the notice
// only later: the teacher is told the outcome is unknown, and a second 完成 while the notice is
// still held asks nothing and sends nothing (a look-up answered first would miss the notice and
// send it again) until the held notice's own answer arrives, also when back's question was
// answered "取消" meanwhile; the look-up then finds it and the screen closes as after a publish.
// One notice is made.
TEST_F(ComposeScreenTest, ANoticePressedAgainWhileTheServiceHoldsItIsMadeOnce)
{
    auto* list = qobject_cast<NoticeListScreen*>(Storyboard::instantiate(
        QStringLiteral("Notification"), QStringLiteral("NotificationViewController")));
    nav->pushViewController(list, false);
    waitForRequests();
    list->goPublishNotification(QString());
    auto* vc = qobject_cast<ComposeScreen*>(top());
    ASSERT_TRUE(vc);
    vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                   QStringLiteral("101"), {});
    vc->takeRecipients(QString(), QStringLiteral("请选择通知对象"), true);
    QApplication::processEvents();
    type(vc->titleField(), QStringLiteral("运动会通知"));
    type(vc->contextView(), QStringLiteral("周五上午八点"));
    // Guarded, because the flow goes with the form once that closes at the end.
    QPointer<WriteFlow> flow = vc->writeFlow();
    // The requests made while opening the screens have to finish before the records are cleared;
    // otherwise their 10/9 would be counted as look-ups of this notice.
    waitForRequests();
    server.clearRecords();

    testsupport::HeldReply store(server, 10, 4);
    // Shortens the wait for a reply to 1500 ms, so the held notice soon counts as unanswered. The
    // connect timeout stays at its default, as the connection itself is meant to succeed.
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    const auto press = [&] { vc->navBarButtonItemAction(vc->rightBtnItem()); };
    const auto count = [this](int command2) {
        return lostanswers::sentCount(server, 10, command2);
    };

    press();
    // The notice has reached the service and its outcome is open. The next wait lets the press
    // itself end, since a press made while the flow is in flight is a different case.
    ASSERT_TRUE(waitUntil([&] { return store.arrived() && flow->isUnsettled(); }));
    ASSERT_TRUE(waitUntil([&] { return !flow->isInFlight(); }));
    EXPECT_TRUE(testsupport::alertWasShown(WriteFlow::unknownOutcomeText()));
    // The old alert is taken away so that the question asked by back is the one found later.
    AlertPresenter::shareInstance().removeAllObject();

    press();
    // Gives a wrong look-up or second publish time to reach the sandbox before the counts say
    // there was none.
    testsupport::processEventsFor(300);
    EXPECT_TRUE(flow->isWaitingForEarlierWrite());
    EXPECT_TRUE(vc->backBtnItem()->isEnabled()) << "back leaves the wait";
    EXPECT_EQ(count(9), 0) << "nothing is asked while the notice may still land";
    EXPECT_EQ(count(4), 1);
    // Back asks first, saying the press that waits would not go; "取消" keeps it waiting, and
    // the notice's landing is told here.
    screentest::click(vc->backBtnItem());
    const QString leave = QStringLiteral("上次提交未收到答复，可能已经成功。"
                                         "刚才的提交尚未发出，退出后将不再发出。确认退出？");
    ASSERT_TRUE(waitUntil([&] { return alertShows(leave); }));
    // Button 0 is "取消": the form stays and the waiting press is not dropped.
    tapAlertButton(leave, 0);
    EXPECT_TRUE(flow->isWaitingForEarlierWrite());

    store.release();
    ASSERT_TRUE(waitUntil([&] { return top() == list; })) << "closed as found";
    waitForRequests();
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
    EXPECT_EQ(count(4), 1) << "one notice";
    // At least one rather than exactly one: the notice list asks for its rows with 10/9 too, so
    // its reload may add to the count.
    EXPECT_GE(count(9), 1) << "looked up once its answer came";
    NotificationListView* mine = list->page(3);
    ASSERT_TRUE(mine);
    // The second row is compared as well, because a notice made twice would put two rows of this
    // title on top.
    EXPECT_TRUE(waitUntil([&] {
        const auto rows = mine->listData();
        return !rows.isEmpty() && rows.first().message_type_name == QStringLiteral("运动会通知") &&
               (rows.size() < 2 || rows.at(1).message_type_name != QStringLiteral("运动会通知"));
    }));
}

// A notice changed, left, opened again and changed again while the service still holds the
// first change (past its reply wait, told once as of unknown outcome): the second 完成 waits for
// the first to end, also when back's question is answered "取消", and goes after it, so the
// service keeps the later text; then the form closes. Both notice editors.
TEST_F(ComposeScreenTest, ANoticeChangedAgainWhileTheFirstIsHeldKeepsTheLaterText)
{
    // What the test needs from an editor, so that one course of steps serves both screens. open()
    // is called twice per editor, and setText and press then act on the form opened last.
    struct Editor {
        const char* name;
        // Opens the editor for the notice; answers its flow once the notice has loaded.
        std::function<WriteFlow*(const QString& id)> open;
        std::function<void(const QString& text)> setText;
        std::function<void()> press;
    };
    // Shared by the functions below and set again by each open(). Guarded, as the forms are
    // destroyed when they close.
    QPointer<ComposeScreen> compose;
    QPointer<NoticePublishScreen> older;
    const Editor editors[] = {
        {"compose screen",
         [&](const QString& id) {
             compose = openCompose(2, 1, id.toInt());
             EXPECT_TRUE(
                 waitUntil([&] { return compose->chooseGradeId() == "101" && requestsIdle(); }));
             return compose->writeFlow();
         },
         [&](const QString& text) { compose->setInputContext(text); },
         [&] { compose->navBarButtonItemAction(compose->rightBtnItem()); }},
        {"older publisher",
         [&](const QString& id) {
             older = qobject_cast<NoticePublishScreen*>(Storyboard::instantiate(
                 NoticePublishScreen::storyboardName(), NoticePublishScreen::identifier()));
             older->setNotiID(id);
             nav->pushViewController(older, false);
             EXPECT_TRUE(waitUntil(
                 [&] { return !older->titleField()->text().isEmpty() && requestsIdle(); }));
             // The publisher is not asked for its flow through a method here; it is found among
             // its child objects.
             return older->findChild<WriteFlow*>();
         },
         [&](const QString& text) { older->contentView()->setText(text); },
         [&] { older->publish(); }},
    };
    // Answers back's question ("取消" 0, "退出" 1) with a real click on the back button.
    const auto back = [&](ViewController* editor, int answer) {
        auto* screen = qobject_cast<BaseScreen*>(editor);
        ASSERT_TRUE(screen);
        screentest::click(screen->backBtnItem());
        AlertView* question = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
                // Goes by the ending of the text, so another alert that is open at the same time
                // is not answered by mistake.
                question = item->text().endsWith(QStringLiteral("确认退出？")) ? item : question;
            }
            return question != nullptr;
        }));
        screentest::click(question->buttons().at(answer));
    };
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.name);
        const QString id =
            publishNotice(QStringLiteral("101"), QStringLiteral("改两次的通知%1").arg(e.name));
        ASSERT_FALSE(id.isEmpty());
        QPointer<WriteFlow> flow = e.open(id);
        ASSERT_TRUE(flow);
        QPointer<ViewController> editor = top();
        AlertPresenter::shareInstance().removeAllObject();
        server.clearRecords();

        // Holds 10/5, the change of a notice. It is made after the notice was published and
        // loaded, so it catches the edit alone.
        testsupport::HeldReply store(server, 10, 5);
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        e.setText(QStringLiteral("第一次修改"));
        e.press();
        ASSERT_TRUE(waitUntil([&] { return store.arrived() && !flow->isInFlight(); }));
        testsupport::processEventsFor(200);
        EXPECT_EQ(testsupport::alertTexts(), QStringList{WriteFlow::unknownOutcomeText()})
            << "told once, as unknown";
        AlertPresenter::shareInstance().removeAllObject();
        // Leaves for good with "退出" while the first change is still held. The form and its flow
        // go, but the open change must still be known afterwards.
        ASSERT_NO_FATAL_FAILURE(back(editor, 1));
        ASSERT_TRUE(waitUntil([&] { return top() != editor; }));

        // Opened again, the notice changed again: the change waits for the held one.
        flow = e.open(id);
        ASSERT_TRUE(flow);
        editor = top();
        e.setText(QStringLiteral("第二次修改"));
        e.press();
        testsupport::processEventsFor(300);
        // This flow belongs to a new form that sent nothing itself. That it waits shows that the
        // earlier change is remembered outside the form that made it.
        EXPECT_TRUE(flow->isWaitingForEarlierWrite());
        EXPECT_EQ(store.count(), 1) << "the second waits for the first";
        // Back asks; "取消" stays, and the press goes on waiting.
        ASSERT_NO_FATAL_FAILURE(back(editor, 0));
        EXPECT_EQ(top(), editor.data());
        EXPECT_TRUE(flow->isWaitingForEarlierWrite());

        store.release();
        ASSERT_TRUE(waitUntil([&] { return top() != editor; })) << "closed once the change went";
        waitForRequests();
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
        // Both changes went, one after the other. Sent side by side, the first could have been
        // stored last and its text would have won.
        EXPECT_EQ(lostanswers::sentCount(server, 10, 5), 2);
        EXPECT_EQ(storedNotice(id).context, QStringLiteral("第二次修改"));
    }
}

// A notice's change held as the program quits, and a newer one made after the restart on the
// other editor: it goes at once and is told done; the older then lands after it, past a second
// quit, and the notice is read back: the newer change goes again within moments, and the service
// keeps it.
TEST_F(ComposeScreenTest, AfterARestartTheNewestChangeOfANoticeIsWhatTheServiceKeeps)
{
    const QString id = publishNotice(QStringLiteral("101"), QStringLiteral("重启前后各改一次"));
    ASSERT_FALSE(id.isEmpty());
    const QString olderText = QStringLiteral("重启前的修改");
    const QString newerText = QStringLiteral("重启后的修改");
    // The sandbox's own handler is kept: the replacement calls it to store a change, and it is put
    // back at the end.
    const sandbox::SandboxServer::Handler store = server.handler(10, 5);
    // The handler blocks while the test goes on, so the two run at the same time and share atomic
    // flags. Shared ownership keeps the flags alive for a handler that is still waiting.
    auto land = std::make_shared<std::atomic<bool>>(false);
    auto landed = std::make_shared<std::atomic<bool>>(false);
    server.setHandler(10, 5, [store, land, landed, olderText](const QVariantMap& request) {
        // The older text alone is held. A newer change goes straight through, which makes it
        // possible for the older one to land last.
        if (request.value("context").toMap().value("context") != olderText) {
            return store(request);
        }
        testsupport::holdUntil(*land, 60000);
        const QVariantMap reply = store(request);
        // Set after the older text has been stored, so once the test sees it, the service has
        // really been overwritten.
        landed->store(true);
        return reply;
    });
    // The journal reads the notice back at this interval, shortened so that the repair below
    // happens within the test's wait.
    PressJournal::setReadIntervalForTesting(200);
    server.clearRecords();

    // The older publisher's change is held, and the program quits.
    auto* older = qobject_cast<NoticePublishScreen*>(Storyboard::instantiate(
        NoticePublishScreen::storyboardName(), NoticePublishScreen::identifier()));
    older->setNotiID(id);
    nav->pushViewController(older, false);
    ASSERT_TRUE(
        waitUntil([&] { return !older->titleField()->text().isEmpty() && requestsIdle(); }));
    older->contentView()->setText(olderText);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    older->publish();
    ASSERT_TRUE(waitUntil([] { return alertShows(WriteFlow::unknownOutcomeText()); }));
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
    AlertPresenter::shareInstance().removeAllObject();
    // The form is left before the restart is acted out, as no screen survives the end of a
    // program.
    nav->popToRootViewController(false);
    testsupport::restartWithOpenWrites(60000);

    auto* compose = openCompose(2, 1, id.toInt());
    ASSERT_TRUE(waitUntil([&] { return compose->chooseGradeId() == "101" && requestsIdle(); }));
    compose->setInputContext(newerText);
    compose->navBarButtonItemAction(compose->rightBtnItem());
    ASSERT_TRUE(waitUntil([&] { return top() != compose; })) << "the newer change goes at once";
    waitForRequests();
    EXPECT_EQ(storedNotice(id).context, newerText);
    // A second restart while the older change is still held: which change is the newest has to
    // outlast the program as well.
    testsupport::restartWithOpenWrites(60000);

    land->store(true);
    ASSERT_TRUE(waitUntil([&] { return landed->load(); })) << "the older lands after it";
    // The older change was given 60000 ms at the restart and this wait ends after 10000, so a
    // repair that came when that time had run out would be too late to pass.
    ASSERT_TRUE(
        waitUntil([&] { return storedNotice(id).context == newerText && requestsIdle(); }, 10000))
        << "read back, the newer change goes again at once, not at the older's bound";
    int newerSends = 0;
    for (const auto& r : server.receivedRequests()) {
        newerSends += r.json.value("command").toInt() == 10 &&
                      r.json.value("command2").toInt() == 5 &&
                      r.json.value("context").toMap().value("context") == newerText;
    }
    // One send from the teacher's press and one after the older change had overwritten it. More
    // would mean that the reading back does not settle.
    EXPECT_EQ(newerSends, 2);
    // The shared journal interval and the handler go back to what they were before the journal is
    // restarted for the next test.
    server.setHandler(10, 5, store);
    PressJournal::setReadIntervalForTesting(0);
    PressJournal::restartForTesting();
}

// A new notice whose answer the service holds, left by back, and written again the same on a
// form opened anew a minute later, or after a restart while the first may still land: the notice
// planned for "now" is the same notice, whatever moment the second form fills in; it is looked
// for from the first send on and made once. Both notice publishers, and either of them after the
// other: the notice is what the service is asked to hold, whichever screen asks; with a picture
// too, known by its content, not by the address each upload gets.
TEST_F(ComposeScreenTest, TheSameNoticeFromAFormOpenedAnewIsMadeOnce)
{
    // Pictures go up to the service's web side.
    Connector::setWebHost(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
    // Each form chooses the same picture anew.
    const auto picture = [] {
        QImage image(12, 9, QImage::Format_RGB32);
        image.fill(Qt::darkMagenta);
        return image;
    };
    struct Publisher {
        const char* name;
        // Opens the publisher over the root with the notice written for the parents and the
        // group 32 (and a picture); answers its flow.
        std::function<WriteFlow*(const QString& title, bool picture)> open;
    };
    const Publisher publishers[] = {
        {"compose screen",
         [&](const QString& title, bool withPicture) {
             auto* vc = openCompose(2);
             vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                            QStringLiteral("101"), {});
             vc->takeRecipients(QStringLiteral("32,"), QStringLiteral("班委"), true);
             QApplication::processEvents();
             type(vc->titleField(), title);
             type(vc->contextView(), QStringLiteral("同一份通知的正文"));
             if (withPicture) {
                 vc->addimage()->imagePickerController(picture());
                 EXPECT_EQ(vc->saveChooseImages().size(), 1);
             }
             return vc->writeFlow();
         }},
        {"older publisher",
         [&](const QString& title, bool withPicture) -> WriteFlow* {
             auto* vc = qobject_cast<NoticePublishScreen*>(Storyboard::instantiate(
                 NoticePublishScreen::storyboardName(), NoticePublishScreen::identifier()));
             nav->pushViewController(vc, false);
             EXPECT_TRUE(waitUntil([&] { return vc->groupView()->buttons().size() == 3; }));
             vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                            QStringLiteral("101"), {});
             // The parents button, together with group 32, gives this publisher the same
             // recipients as the compose form above. The cases that change screens need this, or
             // the two notices would differ.
             vc->toggle(vc->kindButton(100));
             vc->toggle(vc->groupView()->buttons().at(1));
             type(vc->titleField(), title);
             type(vc->contentView(), QStringLiteral("同一份通知的正文"));
             if (withPicture) {
                 auto* strip = vc->findChild<PictureStripView*>(QStringLiteral("addImage"));
                 EXPECT_TRUE(strip);
                 // The lambda returns a value, so a fatal assertion cannot be used in it; the
                 // check above records the failure and this one avoids the null pointer.
                 if (strip) {
                     strip->imagePickerController(picture());
                 }
             }
             return testsupport::child<WriteFlow*>(vc);
         }},
    };
    // Presses whichever publisher is on top, so the rounds that change from one screen to the
    // other need no branch.
    const auto press = [&] {
        auto* screen = qobject_cast<BaseScreen*>(top());
        ASSERT_TRUE(screen);
        screentest::click(screen->rightBtnItem());
    };
    struct Case {
        int first;
        int again;
        bool picture;
    };
    // Indexes into the list above, 0 for the compose screen and 1 for the older publisher: {0, 1,
    // true} writes first on compose and again on the older one, with a picture.
    const Case cases[] = {{0, 0, false}, {1, 1, false}, {0, 1, true}, {1, 0, true}};
    // After a restart the look-up is repeated at this interval; 200 ms lets it come round within
    // the short waits below.
    WriteFlow::setLastRunLookUpIntervalForTesting(200);
    int n = 0;
    for (const Case& c : cases) {
        for (const bool restart : {false, true}) {
            SCOPED_TRACE(std::string(publishers[c.first].name) + " then " +
                         publishers[c.again].name + (c.picture ? ", with a picture" : "") +
                         (restart ? ", after a restart" : ", a minute later"));
            // A title for each round, as the notices are counted by title at the end and earlier
            // rounds leave theirs on the service.
            const QString title = QStringLiteral("再写一遍的通知%1").arg(++n);
            server.clearRecords();
            ASSERT_TRUE(publishers[c.first].open(title, c.picture));
            waitForRequests();
            testsupport::HeldReply held(server, 10, 4);
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
            ASSERT_NO_FATAL_FAILURE(press());
            ASSERT_TRUE(waitUntil(
                [&] { return held.arrived() && alertShows(WriteFlow::unknownOutcomeText()); }));
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                                 gateframes::kDefaultReplyTimeoutMs);
            AlertPresenter::shareInstance().removeAllObject();
            // Back, and "退出" to the question whether to leave what may be on the service.
            QPointer<ViewController> first = top();
            screentest::click(qobject_cast<BaseScreen*>(first.data())->backBtnItem());
            ASSERT_TRUE(
                waitUntil([] { return !AlertPresenter::shareInstance().alertViews().isEmpty(); }));
            screentest::click(
                AlertPresenter::shareInstance().alertViews().first()->buttons().at(1));
            // Waits for the first form to be destroyed, not just popped, so that nothing it still
            // holds can answer for the second.
            ASSERT_TRUE(waitUntil([&] { return !first; })) << "the first form has gone";
            if (restart) {
                testsupport::restartWithOpenWrites(4000);
            }
            // 61 seconds is more than a minute, so the "now" of the second form differs from the
            // first even when written without seconds.
            Clock::setOffsetForTesting(61000);
            ASSERT_TRUE(publishers[c.again].open(title, c.picture));
            QPointer<ViewController> again = top();
            ASSERT_NO_FATAL_FAILURE(press());
            // 600 ms is several look-up intervals long, so a look-up that misses the held notice
            // would have had time to send it again.
            testsupport::processEventsFor(600);
            EXPECT_EQ(held.count(), 1) << "nothing more goes while the first may still land";
            held.release();
            // The form may be popped or already destroyed when this is checked, so both count as
            // closed. The guarded pointer keeps the comparison from using a dead screen.
            ASSERT_TRUE(waitUntil([&] { return !again || top() != again; }, 15000))
                << "the notice found, the form closes";
            waitForRequests();
            // The clock is shared by the whole program and has to be right again before the next
            // round fills in its own "now".
            Clock::setOffsetForTesting(0);
            EXPECT_EQ(held.count(), 1) << "one notice";
            int listed = 0;
            for (const QVariant& row : ownNotices()) {
                listed += row.toMap().value("message_type_name").toString() == title;
            }
            EXPECT_EQ(listed, 1);
            int uploads = 0;
            for (const auto& r : server.receivedHttpRequests()) {
                // The records cover both forms of the round, so a total of 1 means that the second
                // form reused what the first had uploaded.
                uploads += r.method == "POST";
            }
            EXPECT_EQ(uploads, c.picture ? 1 : 0) << "the picture went up once";
            AlertPresenter::shareInstance().removeAllObject();
            nav->popToRootViewController(false);
        }
    }
    WriteFlow::setLastRunLookUpIntervalForTesting(0);
}

// A new notice written on after its answer was lost: when the first lands, the teacher is told
// the earlier content was published, not the publisher's "发布成功" over other text, and the
// form is that notice's editor: its press, made after the landing or while the first was held,
// changes the notice, and the service holds one notice with the newer text. A press made while the
// form still looks its notice up waits for it. Both publishers.
TEST_F(ComposeScreenTest, ANoticeWrittenOnBeforeItsLostAnswerLandsBecomesItsEditor)
{
    // open() returns the text box because the test writes on in it after the answer was lost; the
    // form itself is taken from the top of the stack.
    struct Publisher {
        const char* name;
        // Opens the publisher with the notice written; answers its text box.
        std::function<QWidget*(const QString& title)> open;
    };
    const Publisher publishers[] = {
        {"compose screen",
         [&](const QString& title) -> QWidget* {
             auto* vc = openCompose(2);
             vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                            QStringLiteral("101"), {});
             vc->takeRecipients(QString(), QStringLiteral("请选择通知对象"), true);
             QApplication::processEvents();
             type(vc->titleField(), title);
             type(vc->contextView(), QStringLiteral("初稿"));
             return vc->contextView();
         }},
        {"older publisher",
         [&](const QString& title) -> QWidget* {
             auto* vc = qobject_cast<NoticePublishScreen*>(Storyboard::instantiate(
                 NoticePublishScreen::storyboardName(), NoticePublishScreen::identifier()));
             nav->pushViewController(vc, false);
             EXPECT_TRUE(waitUntil([&] { return vc->groupView()->buttons().size() == 3; }));
             vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                            QStringLiteral("101"), {});
             vc->toggle(vc->groupView()->buttons().at(1));
             type(vc->titleField(), title);
             type(vc->contentView(), QStringLiteral("初稿"));
             return vc->contentView();
         }},
    };
    // When the second press comes: after the landing has been dealt with, while the first notice
    // is still held, or while the form is looking for its notice.
    enum class Press { After, WhileHeld, WhileLookingUp };
    int n = 0;
    for (const Publisher& p : publishers) {
        for (const Press when : {Press::After, Press::WhileHeld, Press::WhileLookingUp}) {
            SCOPED_TRACE(std::string(p.name) + ", pressed " +
                         (when == Press::After       ? "after"
                          : when == Press::WhileHeld ? "while held"
                                                     : "while the notice is looked up"));
            const QString title = QStringLiteral("落地后再改的通知%1").arg(++n);
            QWidget* text = p.open(title);
            ASSERT_TRUE(text);
            // The plain pointer is used as long as the form is known to be open. The guarded one
            // beside it tells when the form has closed.
            auto* form = qobject_cast<BaseScreen*>(top());
            QPointer<ViewController> screen = form;
            waitForRequests();
            server.clearRecords();
            testsupport::HeldReply held(server, 10, 4);
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
            screentest::click(form->rightBtnItem());
            ASSERT_TRUE(waitUntil(
                [&] { return held.arrived() && alertShows(WriteFlow::unknownOutcomeText()); }));
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                                 gateframes::kDefaultReplyTimeoutMs);
            AlertPresenter::shareInstance().removeAllObject();
            // Replaces 初稿 with another text. From here on the form holds something other than what
            // was sent, so a landing must not count as the success of what it shows.
            testsupport::tapAndRetype(text, QStringLiteral("改过的正文"));
            if (when == Press::WhileHeld) {
                screentest::click(form->rightBtnItem());
                testsupport::processEventsFor(300);
                EXPECT_EQ(held.count(), 1) << "the press waits for the first";
            }
            // Filled in for one kind of round. It is set up before the first notice is released,
            // so the look-up that follows the landing is the one it catches.
            std::optional<testsupport::HeldReply> lookUp;
            if (when == Press::WhileLookingUp) {
                lookUp.emplace(server, 10, 9);
            }
            held.release();
            EXPECT_TRUE(testsupport::alertWasShown(WriteFlow::earlierPublishedText()));
            // In the held round the press was made earlier and goes by itself after the landing; a
            // second one here would blur what is being checked.
            if (when != Press::WhileHeld) {
                if (lookUp) {
                    // The press has to fall inside the look-up, so the request must have reached
                    // the service before the button is clicked.
                    ASSERT_TRUE(waitUntil([&] { return lookUp->arrived(); }));
                } else {
                    waitForRequests();
                }
                ASSERT_EQ(top(), screen.data()) << "the form keeps what was written since";
                screentest::click(form->rightBtnItem());
            }
            if (lookUp) {
                testsupport::processEventsFor(300);
                EXPECT_EQ(held.count(), 1) << "nothing is made again meanwhile";
                // The change needs the id of the stored notice, which the look-up brings. Until it
                // answers, neither a new notice nor a change may go.
                EXPECT_EQ(lostanswers::sentCount(server, 10, 5), 0);
                lookUp->release();
            }
            ASSERT_TRUE(waitUntil([&] { return !screen || top() != screen; })) << "the change went";
            waitForRequests();
            // A short wait is given on purpose, as this message is expected not to come.
            EXPECT_FALSE(testsupport::alertWasShown(QStringLiteral("发布成功"), 200))
                << "nothing tells the newer text published as new";
            EXPECT_EQ(held.count(), 1) << "one notice made";
            EXPECT_EQ(lostanswers::sentCount(server, 10, 5), 1) << "and changed";
            QStringList ids;
            for (const QVariant& row : ownNotices()) {
                if (row.toMap().value("message_type_name").toString() == title) {
                    ids << row.toMap().value("id").toString();
                }
            }
            // Fatal, because the next line reads the first id. It also shows that no second notice
            // of this title was made.
            ASSERT_EQ(ids.size(), 1);
            EXPECT_EQ(storedNotice(ids.first()).context, QStringLiteral("改过的正文"));
            AlertPresenter::shareInstance().removeAllObject();
            nav->popToRootViewController(false);
        }
    }
}

// Each message of the publishing screens in its form: the compose screen's checks wait for
// "确定", and so does an activity the service refused; the older publisher's checks close by
// themselves and its sensitive-word question is a warning with "处理".
TEST_F(ComposeScreenTest, WriteMessagesHaveTheirTitlesButtonsAndKinds)
{
    using writemessages::Kind;
    const QString tip = QStringLiteral("提示");
    const QString activity = ComposeKinds::nameOf(0);
    struct Restore {
        QString kind;
        ComposeKinds::Write write;
        ~Restore() { ComposeKinds::setWrite(kind, write); }
    } restore{activity, ComposeKinds::write(activity)};
    // Refuses whatever it is given, so the service's own message can be checked without setting up
    // a real activity.
    ComposeKinds::setWrite(activity, [](QObject*, const ComposeDraft&, WriteBlock done) {
        done(WriteResult::refused(QStringLiteral("发送失败")));
    });
    // Goes back to the root first. The rows below run one after another on the same stack, and
    // each is to start from a publisher with nothing filled in.
    const auto olderPublisher = [this] {
        nav->popToRootViewController(false);
        auto* vc = qobject_cast<NoticePublishScreen*>(Storyboard::instantiate(
            NoticePublishScreen::storyboardName(), NoticePublishScreen::identifier()));
        nav->pushViewController(vc, false);
        EXPECT_TRUE(waitUntil([&] { return vc->groupView()->buttons().size() == 3; }));
        return vc;
    };
    // The older publisher with its first group chosen and the two texts filled, then published.
    const auto publishOlder = [&](const QString& title, const QString& content) {
        auto* vc = olderPublisher();
        // A group is chosen so that the recipient check is passed and the title, content or
        // listed-word message is the one that comes.
        vc->toggle(vc->groupView()->buttons().at(1));
        vc->titleField()->setText(title);
        vc->contentView()->setText(content);
        vc->publish();
    };
    // The compose screen of that kind with the two texts filled, then sent.
    const auto sendCompose = [&](int kind, const QString& title, const QString& content) {
        // No class or recipient is chosen in this helper, yet the rows expect the title or content
        // message, so the form has to check its texts before them.
        nav->popToRootViewController(false);
        auto* vc = openCompose(kind);
        vc->setInputTitle(title);
        vc->setInputContext(content);
        vc->navBarButtonItemAction(vc->rightBtnItem());
    };
    // A row gives the screen, the case, the steps that cause the message, and then its text,
    // title, buttons and kind. The messages that close by themselves are expected without a
    // button.
    writemessages::expectWriteMessages({
        {"compose (notice)",
         "no title",
         [&] {
             nav->popToRootViewController(false);
             // Nothing at all is filled in, so several checks would fail; the title's message is
             // the one that must come first.
             auto* vc = openCompose(2);
             vc->navBarButtonItemAction(vc->rightBtnItem());
         },
         {QStringLiteral("请输入通知标题"), tip, {QStringLiteral("确定")}, Kind::Waits}},
        {"compose (activity)",
         "refused by the service",
         [&] {
             nav->popToRootViewController(false);
             auto* vc = openCompose(0);
             vc->setInputTitle(QStringLiteral("春游"));
             vc->setInputContext(QStringLiteral("带好水"));
             // This row has to get past the form's own checks to reach the refusing write, so it
             // has a class and the parents as well as both texts.
             auto chosen = std::make_shared<DetailClassModel>();
             chosen->setClass_id(QStringLiteral("101"));
             vc->takeActivityClasses({chosen}, 1);
             vc->takeRecipients(QString(), QString(), true);
             vc->navBarButtonItemAction(vc->rightBtnItem());
         },
         {QStringLiteral("发送失败"), tip, {QStringLiteral("确定")}, Kind::Waits}},
        {"compose (activity)",
         "a title of blanks",
         [&] { sendCompose(0, QStringLiteral(" 　 "), QStringLiteral("带好水")); },
         {QStringLiteral("请输入活动标题"), tip, {QStringLiteral("确定")}, Kind::Waits}},
        {"compose (notice)",
         "a content of blanks",
         [&] { sendCompose(2, QStringLiteral("通知"), QStringLiteral("\n  \n")); },
         {QStringLiteral("请输入通知内容"), tip, {QStringLiteral("确定")}, Kind::Waits}},
        {"older notice publisher",
         "no recipient",
         [&] { olderPublisher()->publish(); },
         {QStringLiteral("请至少选择一个发布对象!"), tip, {}, Kind::ClosesItself}},
        {"older notice publisher",
         "a title of blanks",
         [&] { publishOlder(QStringLiteral("   "), QStringLiteral("正文")); },
         {QStringLiteral("请输入通知标题!"), tip, {}, Kind::ClosesItself}},
        {"older notice publisher",
         "a content of blanks",
         [&] { publishOlder(QStringLiteral("通知"), QStringLiteral("  ")); },
         {QStringLiteral("请输入通知内容!"), tip, {}, Kind::ClosesItself}},
        {"older notice publisher",
         "a listed word in the title",
         [&] { publishOlder(QStringLiteral("代开发票通知"), QStringLiteral("正文")); },
         {QStringLiteral("您输入的标题中存在敏感字，是否处理？"),
          QStringLiteral("警告"),
          {QStringLiteral("取消"), QStringLiteral("处理")},
          Kind::Question}},
    });
}

} // namespace

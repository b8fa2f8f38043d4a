// The cared-for children, the add screen and the child profile against the sandbox: what each
// identity asks for, deleting and adding a child, and correcting the sex and the birthday.
#include "TerminalTestSupport.h"
#include "platform/Button.h"
#include "support/Lookup.h"
#include "support/LostAnswers.h"
#include "support/ScreenTestEvents.h"
#include "support/UserTyping.h"
#include "terminal/binding/ManualTerminalEntryScreen.h"
#include "terminal/people/AddCaredChildScreen.h"
#include "terminal/people/CaredChildrenScreen.h"
#include "terminal/people/ChildProfileScreen.h"
#include "ui/DatePanelView.h"
#include "ui/RowActionButton.h"
#include "ui/SwipeActionCell.h"
#include "write/WriteFlow.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using testsupport::waitUntil;

namespace
{
// Opens the cared-for children, the add form and the child profile on a window over the sandbox
// service, then checks both what was sent and what is shown. A test logs in first, because the
// identity decides what is asked for and allowed. It then opens the list or a profile through the
// helpers here, acts on it, and reads the recorded requests by their command pair: 7/43 lists,
// 7/38 adds, 7/46 deletes, 7/42 changes. The server, the navigation stack, the request records and
// the alerts are shared through the fixture, so a test with several phases clears records and
// alerts between them.
class CaredChildrenTest : public TerminalFixture
{
protected:
    CaredChildrenScreen* openChildren(const QVariantMap& properties = {})
    {
        auto* people =
            push<CaredChildrenScreen>("Setting", "CGSetting_MyAttentionPeopleVC", properties);
        // This is EXPECT and not ASSERT because the helper returns a value, and ASSERT works only
        // in functions returning void. The wait is satisfied by any 7/43 already on record, so a
        // test that opens the list again and reads the first record must clear the records before
        // it.
        EXPECT_TRUE(waitUntil([&] { return !contextsOf(7, 43).isEmpty(); }));
        waitForRequests();
        // Finished requests may still have left queued events behind them, so the event loop gets
        // a short turn before callers read the rows.
        testsupport::processEventsFor(20);
        return people;
    }

    // Returns the first row with this name, or -1 when there is none. Tests also use it to ask
    // whether a child is listed at all, so check the result before using it as an index.
    static int rowOf(CaredChildrenScreen* people, const QString& name)
    {
        for (int i = 0; i < people->dataSource().size(); ++i) {
            if (people->dataSource().at(i).real_name == name) {
                return i;
            }
        }
        return -1;
    }

    ChildProfileScreen* openProfile(const QVariantMap& child)
    {
        // Goes through the same conversion as a reply of the service, so a test can leave out keys
        // and see how the profile treats a child without them, for example one without a school.
        return openProfile(CaredChildModel::fromReply(child));
    }

    ChildProfileScreen* openProfile(const CaredChildModel& child)
    {
        auto* profile =
            testsupport::found(qobject_cast<ChildProfileScreen*>(
                                   Storyboard::instantiate("Setting", "StudentMaterialVC")),
                               "the child profile");
        // The child is set before the profile goes on the stack, so the page has its data when it
        // first shows.
        profile->setStudentModel(child);
        // There is no navigation stack until a window is shown. A test that opened the list first
        // already has one, and the profile then goes on top of that list.
        if (!nav) {
            showWindow();
        }
        nav->pushViewController(profile, false);
        return profile;
    }
};

TEST_F(CaredChildrenTest, EachIdentityAsksForItsOwnChildren)
{
    logIn("parent", 1);
    CaredChildrenScreen* people = openChildren();
    EXPECT_EQ(contextsOf(7, 43).at(0).value("user_type").toInt(), 1);
    // A missing key would also read as 0 through value().toInt(), so where 0 is the expected
    // answer the field is read with testsupport::entry instead.
    EXPECT_EQ(testsupport::entry(contextsOf(7, 43).at(0), "class_id").toInt(), 0);
    // For a parent the class id is not text, while the teacher's below must be exactly the text
    // "101". Comparing numbers alone would not tell the two forms apart.
    EXPECT_NE(contextsOf(7, 43).at(0).value("class_id").typeId(), QMetaType::QString);
    EXPECT_EQ(people->dataSource().size(), 4);
    EXPECT_FALSE(people->canDelete(rowOf(people, "张小明"))) << "a child at a school stays";
    EXPECT_TRUE(people->canDelete(rowOf(people, "张小宝")));
    shoot("cared-children-parent");
    nav->popToRootViewController(false);

    // Without this, the first 7/43 on record would still be the parent's, and both the wait in
    // openChildren and the checks on at(0) would be met by the old request.
    server.clearRecords();
    logIn("teacher", 0);
    people = openChildren({{"classID", "101"}, {"className", "一年级1班"}});
    EXPECT_EQ(testsupport::entry(contextsOf(7, 43).at(0), "user_type").toInt(), 0);
    // The chooser's class id goes out as the text it is, as 7/45 sends it.
    EXPECT_EQ(contextsOf(7, 43).at(0).value("class_id"), QVariant(QStringLiteral("101")));
    EXPECT_FALSE(people->dataSource().isEmpty());
    EXPECT_FALSE(people->canDelete(0));
    shoot("cared-children-teacher");
}

// A child without a school is deleted by a swipe on its row, which uncovers "删除"; a child at a
// school has nothing under its row. While a row is open, a tap on another only closes it.
TEST_F(CaredChildrenTest, AChildWithoutASchoolIsDeletedByASwipe)
{
    logIn("parent", 1);
    CaredChildrenScreen* people = openChildren();
    // The row number is looked up once, but the cell is asked for again on each try, since the
    // table may not have made or shown it yet. A cell that never comes is reported by found() with
    // the child's name.
    const auto cellOf = [&](const QString& name) {
        const int row = rowOf(people, name);
        SwipeActionCell* cell = nullptr;
        waitUntil([&] {
            cell = qobject_cast<SwipeActionCell*>(people->tableView()->cellForRow({0, row}));
            return cell && cell->isVisible();
        });
        return testsupport::found(cell, QStringLiteral("the row of ") + name);
    };
    // Presses at the middle of the row, moves left in four steps of 30 pixels and releases 120
    // pixels from the start: from x = 200 the pointer passes 170, 140, 110 and 80. Positions are
    // in window coordinates because the events go to the window and not to the cell.
    const auto swipe = [](SwipeActionCell* cell) {
        QWindow* window = testsupport::activeWindowOf(cell);
        const QPoint from = cell->mapTo(cell->window(), cell->rect().center());
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(window, from - QPoint(30 * step, 0));
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from - QPoint(120, 0));
    };

    SwipeActionCell* atSchool = cellOf(QStringLiteral("张小明"));
    swipe(atSchool);
    EXPECT_EQ(atSchool->openWidth(), 0);
    // -1 means that no row is open.
    EXPECT_EQ(people->swipe().openedRow(), -1);

    SwipeActionCell* cell = cellOf(QStringLiteral("张小米"));
    // Kept now because the row is gone by the time the delete request is checked.
    const QString uidChild = people->dataSource().at(rowOf(people, "张小米")).uid_child;
    swipe(cell);
    // The offset must also be above 0: a row with nothing under it has an open width of 0, and 0
    // == 0 would pass at once without any swipe having worked.
    ASSERT_TRUE(
        waitUntil([cell] { return cell->offset() > 0 && cell->offset() == cell->openWidth(); }));
    // value(0) gives null for an empty list, so a row without actions fails the next assertion
    // instead of reading out of range.
    RowActionButton* remove = cell->actions().value(0);
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->currentTitle(), QStringLiteral("删除"));
    shoot("cared-child-swiped-open");
    testsupport::tap(atSchool);
    EXPECT_TRUE(waitUntil([cell] { return cell->offset() == 0; }));
    EXPECT_EQ(nav->topViewController(), people) << "the tap opened no profile";

    swipe(cell);
    ASSERT_TRUE(waitUntil([cell] { return cell->offset() == cell->openWidth(); }));
    testsupport::tap(remove);
    ASSERT_TRUE(alertShows(QStringLiteral("确认删除 ？")));
    answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return rowOf(people, "张小米") < 0; }));
    EXPECT_EQ(contextsOf(7, 46).value(0).value("uid_child").toString(), uidChild);
    EXPECT_EQ(people->swipe().openedRow(), -1);

    // The service refuses a child of the school family even when asked directly.
    server.setHandler(7, 46,
                      [](const QVariantMap&) { return sandbox::SandboxServer::textContext("-2"); });
    // Called directly, without a swipe. The handler just set answers each delete with "-2", which
    // must be told as a refusal and leave the row in the list.
    people->deleteMyAttentionPeople(rowOf(people, "张小宝"));
    // Waits until exactly one alert is up, so that the answer goes to this confirmation and not to
    // an alert from the first deletion.
    ASSERT_TRUE(waitUntil([&] { return alertTexts().size() == 1; }));
    answerAlert(1);
    EXPECT_TRUE(alertShows(QStringLiteral("有家校身份的学生不允许删除")));
    EXPECT_GE(rowOf(people, "张小宝"), 0);
}

// A child whose add lost its answer: told as unknown, then the cared-for children are asked
// before the child goes again. The same shape for binding from the terminal list is in its
// answers' table.
TEST_F(CaredChildrenTest, AChildWhoseAddLostItsAnswerIsLookedForBeforeItGoesAgain)
{
    logIn("parent", 1);
    // The form may be opened more than once, and each opening takes a new name (张小1, then 张小2), so
    // that finding the name in the list can only mean this opening's child.
    int made = 0;
    QString name;
    // The list is destroyed when the stack is popped, so it is held by a pointer that turns null
    // and is tested before use.
    QPointer<CaredChildrenScreen> people;
    lostanswers::expectLookedUpBeforeSentAgain(
        server,
        {{"add cared child", 7, 38, 7, 43,
          [&] {
              // On the first opening nothing has been shown yet and there is no stack to pop.
              if (nav) {
                  nav->popToRootViewController(false);
              }
              people = openChildren();
              auto* add = push<AddCaredChildScreen>("Setting", "CGSetting_addAttentionPeopleVC");
              name = QStringLiteral("张小%1").arg(++made);
              testsupport::tapAndType(add->nameField(), name);
              add->birthdayLabel()->setText("2010-03-15");
              return add->flow();
          },
          [&] {
              // The form is taken from the top of the stack at each press, since the one opened
              // earlier may have been replaced.
              auto* add =
                  testsupport::found(qobject_cast<AddCaredChildScreen*>(nav->topViewController()),
                                     QStringLiteral("the child form on top"));
              screentest::click(testsupport::child<Button*>(
                  testsupport::child<QWidget*>(add, QStringLiteral("doneFooter"))));
          },
          [&] { return people && rowOf(people, name) >= 0; }}},
        lostanswers::alertPresenterFixture([] { waitForRequests(); }));
}

// A child added, or a terminal bound to a child, just before the program ended, held by the
// service, and pressed again alike after a restart: it is looked for at once and, not there yet,
// the press waits, saying why, with back free; once the service has taken the first it is found,
// and nothing goes twice.
TEST_F(CaredChildrenTest, AnAddOrABindingPressedAgainAfterARestartIsMadeOnce)
{
    logIn("parent", 1);
    // A short interval lets repeated look-ups happen within the test. It is a setting of the whole
    // WriteFlow class, not of one flow, hence the reset at the end.
    WriteFlow::setLastRunLookUpIntervalForTesting(200);
    struct Row {
        const char* what;
        int write;
        // Opens its form filled in alike each time; presses; the flow that sends.
        std::function<QPointer<ViewController>()> open;
        std::function<void(ViewController*)> press;
        std::function<WriteFlow*(ViewController*)> flow;
        QString done;
    };
    const Row rows[] = {
        {"a cared-for child", 38,
         [this] {
             // The list goes under the add form, as when a parent reaches the form from it.
             openChildren();
             auto* add = push<AddCaredChildScreen>("Setting", "CGSetting_addAttentionPeopleVC");
             testsupport::tapAndType(add->nameField(), QStringLiteral("张小重"));
             add->birthdayLabel()->setText("2011-06-01");
             return QPointer<ViewController>(add);
         },
         [](ViewController* screen) {
             static_cast<AddCaredChildScreen*>(screen)->networkWithAdd();
         },
         [](ViewController* screen) { return static_cast<AddCaredChildScreen*>(screen)->flow(); },
         QStringLiteral("添加成功!")},
        {"a binding", 39,
         [this] {
             auto* entry = push<ManualTerminalEntryScreen>("Setting", "MyTerminalVC");
             // The fields are waited for before typing. They are retyped rather than typed into,
             // so text already in them does not end up in the number.
             waitUntil([entry] { return entry->phoneField() != nullptr; });
             testsupport::tapAndRetype(entry->imeiField(), QStringLiteral("861000000000001"));
             testsupport::tapAndRetype(entry->phoneField(), QStringLiteral("13912345678"));
             entry->pressButton();
             auto* people = qobject_cast<CaredChildrenScreen*>(nav->topViewController());
             // Two children are needed because the press chooses row 1, the second. If the list
             // did not come on top, the pointer stays null and the caller's assertion on the
             // screen fails.
             waitUntil([people] { return people && people->dataSource().size() >= 2; });
             return QPointer<ViewController>(people);
         },
         [](ViewController* screen) { static_cast<CaredChildrenScreen*>(screen)->selectChild(1); },
         [](ViewController* screen) {
             return static_cast<CaredChildrenScreen*>(screen)->bindFlow();
         },
         QStringLiteral("绑定成功")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // exchange(false) gives true for the first write and false afterwards, so only the first
        // is held. The flag is shared because the function holding it may be copied, and the
        // copies must agree on which write was first.
        auto first = std::make_shared<std::atomic<bool>>(true);
        HeldWrite held(server, 7, row.write,
                       [first](const QVariantMap&) { return first->exchange(false); });
        QPointer<ViewController> screen = row.open();
        ASSERT_TRUE(screen);
        // The short wait covers only the press whose answer is held. It stays on until the flow is
        // no longer in flight, then goes off so that the later requests have their usual time.
        shortReplyWait(true);
        row.press(screen);
        ASSERT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
        ASSERT_TRUE(waitUntil([&] { return !row.flow(screen)->isInFlight(); }));
        shortReplyWait(false);
        waitForRequests();
        // Alerts are cleared so that a later check cannot be met by a text left from this phase.
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
        // The held write may still land for 60000 ms after the restart, which is why the second
        // press has to wait and cannot simply send.
        restart(60000);
        // From here on, any recorded write was sent by the restarted program.
        server.clearRecords();

        screen = row.open();
        ASSERT_TRUE(screen);
        row.press(screen);
        ASSERT_TRUE(waitUntil([&] {
            return screen && row.flow(screen)->isWaitingForEarlierWrite();
        })) << "looked for, and waits while the first may still land";
        EXPECT_TRUE(waitUntil([&] { return tellsLastRunLookUp(); })) << "saying why";
        auto* base = qobject_cast<BaseScreen*>(screen.data());
        EXPECT_TRUE(!base || !base->backBtnItem() || base->backBtnItem()->isEnabled());
        // 300 ms is longer than the look-up interval of 200 ms, so there is time for another
        // look-up that finds nothing, and even that must not lead to a send.
        testsupport::processEventsFor(300);
        EXPECT_TRUE(contextsOf(7, row.write).isEmpty()) << "nothing more goes meanwhile";
        held.land();
        EXPECT_TRUE(alertShows(row.done)) << "found once the first has landed";
        waitForRequests();
        // Success was told although this program sent no write: it came from finding the first one
        // in the service's list.
        EXPECT_TRUE(contextsOf(7, row.write).isEmpty()) << "made once";
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }
    WriteFlow::setLastRunLookUpIntervalForTesting(0);
}

TEST_F(CaredChildrenTest, AddingAChildSendsItsBirthdayAndGender)
{
    logIn("parent", 1);
    CaredChildrenScreen* people = openChildren();
    const qsizetype before = people->dataSource().size();
    auto* add = push<AddCaredChildScreen>("Setting", "CGSetting_addAttentionPeopleVC");
    // The form checks the name before the birthday, so with both empty only the name is asked for.
    // Nothing is sent until both are there.
    add->networkWithAdd();
    EXPECT_TRUE(alertShows(QStringLiteral("请输入姓名")));
    // A name of blanks is no name either; the name is typed after a tap, as a parent does.
    AlertPresenter::shareInstance().removeAllObject();
    // The blank typed is one full-width space, as a Chinese keyboard gives, so the single
    // Backspace below empties the field again.
    testsupport::tapAndType(add->nameField(), QStringLiteral("　"));
    add->networkWithAdd();
    EXPECT_TRUE(alertShows(QStringLiteral("请输入姓名")));
    AlertPresenter::shareInstance().removeAllObject();
    testsupport::typeKey(add->nameField(), Qt::Key_Backspace);
    testsupport::tapAndType(add->nameField(), QStringLiteral("张小新"));
    add->networkWithAdd();
    EXPECT_TRUE(alertShows(QStringLiteral("请选择生日")));
    add->genderLabel()->setText("女");
    add->birthdayLabel()->setText("2010-03-15");
    shoot("add-child");
    // The send goes through the footer's "完成", which must have room to show and be tapped.
    auto* footer = add->findChild<QWidget*>(QStringLiteral("doneFooter"));
    ASSERT_TRUE(footer);
    auto* done = footer->findChild<Button*>();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->currentTitle(), QStringLiteral("完成"));
    // visibleRegion leaves out what parents clip, so a button squeezed or pushed out of the footer
    // fails here even though its own height is right.
    ASSERT_TRUE(waitUntil([done] { return done->visibleRegion().boundingRect().height() >= 40; }));
    screentest::click(done);
    // The form closes by itself once the child has been added, which uncovers the same list as
    // before.
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == people; }));
    const QVariantMap sent = contextsOf(7, 38).value(0);
    // The birthday travels as a number without its dashes: "2010-03-15" becomes 20100315. The sex
    // travels as 0 for 女 and 1 for 男.
    EXPECT_EQ(sent.value("birth").toLongLong(), 20100315);
    EXPECT_EQ(testsupport::entry(sent, "gender").toInt(), 0);
    EXPECT_EQ(sent.value("child_name").toString(), QStringLiteral("张小新"));
    // The list has to load again to show the new child, so the count is waited for.
    ASSERT_TRUE(waitUntil([&] { return people->dataSource().size() == before + 1; }));
}

// The service names a class apart from its grade, "班" included: the profile reads each once.
TEST_F(CaredChildrenTest, TheProfileReadsTheGradeAndClassOnce)
{
    logIn("parent", 1);
    CaredChildrenScreen* people = openChildren();
    const int row = rowOf(people, "张小明");
    ASSERT_GE(row, 0);
    ChildProfileScreen* profile = openProfile(people->dataSource().at(row));
    // The class name already ends in "班" here and gets no second one. A bare class name "1" has it
    // added, giving "一年级1班", as the date panel test shows.
    EXPECT_EQ(profile->valueText(1, 1), QStringLiteral("一年级(1)班"));
}

TEST_F(CaredChildrenTest, TheProfileShowsBirthdaysItCannotSplitAsReceived)
{
    // Only eight digits are split into a date. Shorter values such as a year or a year and month
    // stay as they are, while an empty text and "0" both count as no birthday.
    const std::pair<const char*, const char*> cases[] = {
        {"20180315", "2018-03-15"}, {"2019", "2019"},     {"", "没有生日数据"},
        {"0", "没有生日数据"},      {"201803", "201803"},
    };
    for (const auto& [birth, shown] : cases) {
        EXPECT_EQ(ChildProfileScreen::birthdayText(birth), QString::fromUtf8(shown)) << birth;
    }
}

TEST_F(CaredChildrenTest, ChangingTheSexSendsTheBirthdayAsShown)
{
    logIn("parent", 1);
    ChildProfileScreen* profile = openProfile(
        {{"real_name", "张小米"}, {"uid_child", "5102"}, {"birth", "2019"}, {"gender", 0}});
    EXPECT_EQ(profile->tableView()->numberOfSections(), 1) << "no school: basic data only";
    EXPECT_EQ(profile->valueText(0, 1), QStringLiteral("2019"));
    shoot("child-profile-short-birthday");
    // The arguments are the new birthday and the new sex, and an empty one means unchanged. The
    // request carries both all the same, the unchanged one filled in from the child.
    profile->networkWithChangeMaterial({}, QStringLiteral("男"));
    ASSERT_TRUE(alertShows(QStringLiteral("修改成功")));
    const QVariantMap sent = contextsOf(7, 42).value(0);
    // The four digits must go back as 2019, not padded to a full date, or changing the sex would
    // alter the birthday too.
    EXPECT_EQ(sent.value("birth").toLongLong(), 2019) << "sent back unchanged";
    EXPECT_EQ(sent.value("gender").toInt(), 1);
    ASSERT_TRUE(waitUntil([&] { return profile->valueText(0, 0) == QStringLiteral("男"); }));
}

TEST_F(CaredChildrenTest, AParentChangesTheBirthdayThroughTheDatePanel)
{
    logIn("parent", 1);
    ChildProfileScreen* profile = openProfile({{"real_name", "张小明"},
                                               {"uid_child", "2001"},
                                               {"birth", "20170305"},
                                               {"gender", "1"},
                                               {"school_id", "1001"},
                                               {"school_name", "示范小学"},
                                               {"grade_name", "一年级"},
                                               {"class_name", "1"}});
    // A child with a school has a second section for it, where the child without one above has
    // only the basic data.
    EXPECT_EQ(profile->tableView()->numberOfSections(), 2);
    EXPECT_EQ(profile->valueText(0, 1), QStringLiteral("2017-03-05"));
    EXPECT_EQ(profile->valueText(1, 1), QStringLiteral("一年级1班"));
    EXPECT_TRUE(profile->tableView()->tableFooterView()) << "管理学生账号";
    // Section 0, row 1 is the birthday. For a parent, choosing it opens the date panel.
    profile->selectRow(0, 1);
    ASSERT_TRUE(profile->dateView());
    ASSERT_TRUE(waitUntil([profile] { return profile->isDateViewShowing(); }));
    shoot("child-profile-date");
    profile->navBarButtonItemAction(profile->backBtnItem());
    EXPECT_EQ(nav->topViewController(), profile) << "back closes the panel first";
    // The panel may take a moment to go, so its closing is waited for before the next change.
    ASSERT_TRUE(waitUntil([profile] { return !profile->isDateViewShowing(); }));

    // The service now answers "1", which the profile must take as a refusal.
    server.setHandler(7, 42,
                      [](const QVariantMap&) { return sandbox::SandboxServer::textContext("1"); });
    profile->networkWithChangeMaterial(QStringLiteral("2016-01-02"), {});
    EXPECT_TRUE(alertShows(QStringLiteral("修改失败")));
    // The new date is in the first 7/42 on record, so opening and closing the panel sent nothing.
    // After the refusal the row keeps the old date.
    EXPECT_EQ(contextsOf(7, 42).value(0).value("birth").toLongLong(), 20160102);
    EXPECT_EQ(profile->valueText(0, 1), QStringLiteral("2017-03-05"));
}

// A change of the sex whose answer was lost may have been made: a birthday changed after it sends
// that sex with it, not the one the row still shows, so that it does not undo the first.
TEST_F(CaredChildrenTest, ABirthdayChangedAfterASexChangeOfUnknownOutcomeKeepsThatSex)
{
    logIn("parent", 1);
    ChildProfileScreen* profile = openProfile(
        {{"real_name", "张小明"}, {"uid_child", "2001"}, {"birth", "20170305"}, {"gender", "1"}});
    const auto change = server.handler(7, 42);
    // The original handler still runs and stores the change, and only its answer is dropped. That
    // makes the outcome unknown to the profile but done at the service.
    server.setHandler(7, 42, [change](const QVariantMap& request) {
        change(request);
        return sandbox::SandboxServer::noReply();
    });
    profile->networkWithChangeMaterial({}, QStringLiteral("女"));
    ASSERT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
    waitForRequests();
    EXPECT_EQ(profile->valueText(0, 0), QStringLiteral("男")) << "not shown as made";
    AlertPresenter::shareInstance().removeAllObject();
    // With the original handler back, the next change is stored and answered as usual.
    server.setHandler(7, 42, change);

    profile->networkWithChangeMaterial(QStringLiteral("2016-01-02"), {});
    ASSERT_TRUE(alertShows(QStringLiteral("修改成功")));
    const QList<QVariantMap> sent = contextsOf(7, 42);
    // The first request carried 20170305 with sex 0, the second must carry 20160102 with sex 0.
    // Taking the sex from the row, still 男, would send 1 and undo the first change.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(1).value("birth").toLongLong(), 20160102);
    EXPECT_EQ(sent.at(1).value("gender").toInt(), 0) << "the sex of the first change";
    // The answered second change settles both values, so the row of the sex catches up together
    // with the birthday.
    ASSERT_TRUE(waitUntil([&] {
        return profile->valueText(0, 0) == QStringLiteral("女") &&
               profile->valueText(0, 1) == QStringLiteral("2016-01-02");
    }));
}

TEST_F(CaredChildrenTest, ATeacherOnlyLooks)
{
    logIn("teacher", 0);
    ChildProfileScreen* profile =
        openProfile({{"real_name", "张小明"}, {"uid_child", "2001"}, {"school_id", "1001"}});
    // The same row that opens the date panel for a parent. For a teacher no panel is made, and the
    // footer for managing the pupil's account is absent, although the child has a school.
    profile->selectRow(0, 1);
    EXPECT_FALSE(profile->dateView());
    EXPECT_FALSE(profile->tableView()->tableFooterView());
}

} // namespace

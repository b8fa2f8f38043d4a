// The weekday and time texts, the weekday selector, the period lists with their editor, the
// watch reminders and the tab bar of a terminal's settings, against the in-process sandbox.
#include "TerminalTestSupport.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationItem.h"
#include "platform/TabBarController.h"
#include "session/FeatureRightsModel.h"
#include "support/HeldReply.h"
#include "support/LateLanding.h"
#include "support/Lookup.h"
#include "support/ScreenTestEvents.h"
#include "support/UserTyping.h"
#include "terminal/list/MyTerminalsScreen.h"
#include "terminal/settings/AlarmListScreen.h"
#include "terminal/settings/DropAlertListScreen.h"
#include "terminal/settings/PeriodEditorScreen.h"
#include "terminal/settings/PeriodText.h"
#include "terminal/settings/RepeatSelector.h"
#include "terminal/settings/SilentCell.h"
#include "terminal/settings/SilentPeriodsScreen.h"
#include "terminal/settings/TabBar.h"
#include "terminal/settings/TerminalBasicSettingsScreen.h"
#include "terminal/settings/TerminalSettingsTabsScreen.h"
#include "terminal/settings/TimeWheel.h"
#include "terminal/settings/WatchReminderEditorScreen.h"
#include "terminal/settings/WatchReminderListScreen.h"
#include "terminal/settings/WatchRingModeScreen.h"
#include "ui/ListScreenKit.h"
#include "ui/SwitchView.h"
#include "ui/WheelView.h"
#include "write/WriteFlow.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <memory>

using testsupport::waitUntil;

namespace
{
const QString kImei = QStringLiteral("861000000000001");

TEST(PeriodTextTest, WeekdayLinesPutSundayFirstAndKeepTheStoredOrder)
{
    const QList<std::pair<QString, QString>> cases = {
        {"135", "一、三、五、"}, {"76", "日、六"}, {"246", "二、四、六"}, {"7", "日、"}, {"", ""},
        {"31", "三、一、"},      {"1x9", "一、"}};
    for (const auto& [day, text] : cases) {
        EXPECT_EQ(PeriodText::transDayToDayString(day), text) << day.toStdString();
    }
}

TEST(PeriodTextTest, TimesTravelAsHhmmNumbers)
{
    const QList<std::pair<qint64, QString>> shown = {
        {830, "08:30"}, {5, "00:05"}, {0, "00:00"}, {2359, "23:59"}};
    for (const auto& [number, text] : shown) {
        EXPECT_EQ(PeriodText::timeString(number), text);
    }
    const QList<std::pair<QString, qint64>> read = {
        {"08 : 30", 830}, {"00:05", 5}, {"07 : 05", 705}, {"22:00", 2200}};
    for (const auto& [text, number] : read) {
        EXPECT_EQ(PeriodText::transStringTimeToIntTime(text), number) << text.toStdString();
    }
    EXPECT_EQ(PeriodText::wheelString(QTime(7, 5)), QStringLiteral("07 : 05"));
    EXPECT_EQ(PeriodText::splitDayStringToArray("31"), (QList<int>{3, 1}));
}

TEST(RepeatSelectorTest, KeepsTheOrderOfChoosingAndPresetsFromStoredDigits)
{
    RepeatSelector weekdays;
    weekdays.setType(0);
    weekdays.btnClicked(weekdays.buttons().at(2));
    weekdays.btnClicked(weekdays.buttons().at(0));
    EXPECT_EQ(weekdays.dayString(), QStringLiteral("31"));
    weekdays.btnClicked(weekdays.buttons().at(2));
    EXPECT_EQ(weekdays.dayString(), QStringLiteral("1"));

    RepeatSelector preset;
    preset.setType(0);
    preset.setSelectedNSNumberArr({7, 3, 0, 8});
    EXPECT_EQ(preset.dayString(), QStringLiteral("73"));
}

TEST(RepeatSelectorTest, TheAllButtonOfTheDropForm)
{
    RepeatSelector drop;
    drop.setType(1);
    QPushButton* all = drop.buttons().first();
    for (int tag = 1; tag <= 7; ++tag) {
        EXPECT_FALSE(all->property("selectedLook").toBool());
        drop.btnClicked(drop.buttons().at(tag));
    }
    EXPECT_TRUE(all->property("selectedLook").toBool());
    drop.btnClicked(drop.buttons().at(4));
    EXPECT_FALSE(all->property("selectedLook").toBool());
    drop.btnClicked(all);
    EXPECT_EQ(drop.dayString(), QStringLiteral("1234567"));
    drop.btnClicked(all);
    EXPECT_EQ(drop.dayString(), QString());

    RepeatSelector zero;
    zero.setType(1);
    zero.setSelectedNSNumberArr({0});
    EXPECT_EQ(zero.dayString(), QStringLiteral("1234567"));
}

class PeriodSettingsTest : public TerminalFixture
{
protected:
    // A parent with the settings right (item 2 of feature 25).
    void logInParent()
    {
        logIn("parent", 1);
        auto rights = std::make_shared<FeatureRightsModel>();
        rights->setContext(QVariantList{2, 122});
        BaseUser::shareInstance().setPermissionModel(rights);
    }

    TerminalSettingsTabsScreen* openSettings(int type)
    {
        auto* bar = push<TerminalSettingsTabsScreen>(
            "LocationSetting", "TabBarControllerController",
            {{"imei", kImei}, {"type", type}, {"tel", "13900002001"}, {"isWatch", type == 2}});
        return bar;
    }

    template <class T> T* page(TerminalSettingsTabsScreen* bar, int index)
    {
        bar->customTabBar()->btnCliked(bar->customTabBar()->buttons().at(index));
        auto* p = testsupport::found(qobject_cast<T*>(bar->selectedViewController()),
                                     QStringLiteral("the page of settings tab %1").arg(index));
        EXPECT_TRUE(waitUntil([p] { return p->form()->isLoaded(); }));
        return p;
    }

    static bool rowOn(PeriodListPage* list, int row)
    {
        auto* cell = testsupport::found(list->tableView()->cellForRow(IndexPath{0, row}),
                                        QStringLiteral("period row %1").arg(row));
        return testsupport::child<SlidingSwitch*>(cell)->status();
    }

    template <class T> T* editorOnTop()
    {
        T* editor = nullptr;
        waitUntil([&] { return (editor = qobject_cast<T*>(nav->topViewController())); });
        return editor;
    }

    // The alarm list's 新增 with the repeat day at `day` chosen: the editor on top, or null.
    PeriodEditorScreen* newAlarm(AlarmListScreen* alarms, int day)
    {
        alarms->gotoAddAlarmViewController();
        auto* editor = editorOnTop<PeriodEditorScreen>();
        if (editor) {
            editor->repeatSelector()->btnClicked(editor->repeatSelector()->buttons().at(day));
        }
        return editor;
    }

    void saveAndReturn(SettingsPage* editor, ViewController* to)
    {
        editor->pressRight();
        EXPECT_TRUE(waitUntil([&] { return nav->topViewController() == to; }));
    }
};

TEST_F(PeriodSettingsTest, TheTabsFollowTheProductProfile)
{
    logInParent();
    for (const auto& [type, count] :
         QList<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 4}, {0, 0}, {5, 0}}) {
        TerminalSettingsTabsScreen* bar = openSettings(type);
        EXPECT_EQ(bar->viewControllers().size(), count) << type;
        EXPECT_EQ(bar->customTabBar()->buttons().size(), count) << type;
        if (count == 4) {
            TabBar* tabs = bar->customTabBar();
            tabs->btnCliked(tabs->buttons().at(3));
            EXPECT_EQ(bar->selectedIndex(), 3);
            EXPECT_EQ(tabs->selectedImageView()->x(), 3 * tabs->selectedImageView()->width());
        }
        nav->popViewController(false);
    }
}

// The right button a settings page puts on the bar ("" for none); a page this table does not
// know fails the test rather than going unchecked.
QString rightTitleOf(SettingsPage* page)
{
    if (qobject_cast<SilentPeriodsScreen*>(page) || qobject_cast<AlarmListScreen*>(page) ||
        qobject_cast<DropAlertListScreen*>(page)) {
        return QStringLiteral("新增");
    }
    if (qobject_cast<TerminalBasicSettingsScreen*>(page)) {
        return QStringLiteral("完成");
    }
    if (qobject_cast<WatchRingModeScreen*>(page)) {
        return QStringLiteral("保存");
    }
    if (auto* reminders = qobject_cast<WatchReminderListScreen*>(page)) {
        // A reminder is added only to an empty list.
        return reminders->dataSource().isEmpty() ? QStringLiteral("新增") : QString();
    }
    testsupport::nothingFound(QStringLiteral("the right button of settings page %1")
                                  .arg(QLatin1String(page->metaObject()->className())));
}

// Each tab puts its own right button on the bar and the one before goes; coming back to a tab
// must not touch the button another tab already replaced.
TEST_F(PeriodSettingsTest, FlippingBetweenAnyTwoTabsKeepsTheVisibleTabsButton)
{
    logInParent();
    for (int type : {1, 2, 3}) {
        TerminalSettingsTabsScreen* bar = openSettings(type);
        TabBar* tabs = bar->customTabBar();
        const int count = int(tabs->buttons().size());
        ASSERT_GE(count, 3) << type;
        auto flipTo = [&](int index) {
            tabs->btnCliked(tabs->buttons().at(index));
            auto* shown =
                testsupport::found(qobject_cast<SettingsPage*>(bar->selectedViewController()),
                                   QStringLiteral("the settings page of tab %1").arg(index));
            // The replaced button is deleted later: let that happen before the next flip.
            ASSERT_TRUE(waitUntil([shown] { return shown->form()->isLoaded(); }));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QString expected = rightTitleOf(shown);
            BarButtonItem* right = bar->navigationItem()->rightBarButtonItem();
            if (expected.isEmpty()) {
                EXPECT_EQ(right, nullptr) << type << " " << index;
            } else {
                ASSERT_TRUE(right) << type << " " << index;
                EXPECT_EQ(right->title(), expected) << type << " " << index;
            }
        };
        for (int from = 0; from < count; ++from) {
            for (int to = 0; to < count; ++to) {
                if (from != to) {
                    flipTo(from);
                    flipTo(to);
                    flipTo(from);
                }
            }
        }
        nav->popViewController(false);
    }
}

// A tab left before its list has been answered does not put its button over the tab shown when
// the answer comes: the reminders' answer (one reminder: no 新增) left the ring mode without 保存.
TEST_F(PeriodSettingsTest, ATabsLateAnswerLeavesTheShownTabsButton)
{
    logInParent();
    auto held = std::make_unique<testsupport::HeldReply>(server, 7, 59);
    TerminalSettingsTabsScreen* bar = openSettings(2);
    ASSERT_TRUE(waitUntil([&] { return held->arrived(); }));
    auto* bell = page<WatchRingModeScreen>(bar, 1);
    held.reset();
    auto* reminders = qobject_cast<WatchReminderListScreen*>(bar->viewControllers().value(0));
    ASSERT_TRUE(reminders);
    ASSERT_TRUE(waitUntil([&] { return reminders->form()->isLoaded(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    BarButtonItem* right = bar->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(right) << "the ring mode keeps its button";
    EXPECT_EQ(right->title(), QStringLiteral("保存"));
    right->trigger();
    EXPECT_TRUE(alertShows(QStringLiteral("保存成功"))) << "and it saves the ring mode";
    EXPECT_EQ(bell->pattern(), QStringLiteral("1"));

    bar->customTabBar()->btnCliked(bar->customTabBar()->buttons().at(0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(bar->navigationItem()->rightBarButtonItem()) << "the reminders' own, as shown";
}

TEST_F(PeriodSettingsTest, TheTerminalListOpensEachTerminalsSettings)
{
    logInParent();
    auto* list = push<MyTerminalsScreen>("Setting", "CGSetting_TerminalVC");
    ASSERT_TRUE(waitUntil([list] { return !list->dataSource().isEmpty(); }));
    for (const MyTerminalModel& terminal : list->dataSource()) {
        list->setTerminalWithIMEI(terminal);
        auto* bar = qobject_cast<TerminalSettingsTabsScreen*>(nav->topViewController());
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->imei(), terminal.imei);
        EXPECT_EQ(bar->viewControllers().size(),
                  TerminalSettingsTabsScreen::pagesFor(terminal.product_type_id).size());
        waitForRequests();
        nav->popViewController(false);
    }
}

TEST_F(PeriodSettingsTest, ASilentPeriodIsAddedSwitchedEditedAndDeleted)
{
    logInParent();
    TerminalSettingsTabsScreen* bar = openSettings(1);
    auto* list = page<SilentPeriodsScreen>(bar, 0);
    ASSERT_EQ(list->dataSource().size(), 2);
    shoot("silent-periods");

    list->gotoAddSilentViewController();
    auto* editor = editorOnTop<PeriodEditorScreen>();
    ASSERT_TRUE(editor);
    editor->pressRight();
    EXPECT_TRUE(alertShows(QStringLiteral("请填写完整数据")));
    editor->repeatSelector()->btnClicked(editor->repeatSelector()->buttons().at(0));
    editor->repeatSelector()->btnClicked(editor->repeatSelector()->buttons().at(2));
    editor->datePicker()->setTime(QTime(22, 0));
    editor->endTimeBtbClicked();
    editor->datePicker()->setTime(QTime(6, 5));
    EXPECT_EQ(editor->endTimeLabel()->text(), QStringLiteral("06 : 05"));
    shoot("silent-period-editor");
    saveAndReturn(editor, bar);
    EXPECT_TRUE(alertShows(QStringLiteral("添加成功")));
    ASSERT_TRUE(waitUntil([&] { return list->dataSource().size() == 3; }));
    const SilentModel added = list->dataSource().at(2);
    EXPECT_EQ(added.day, QStringLiteral("13"));
    EXPECT_EQ(added.time_begin.toLongLong(), 2200);
    EXPECT_EQ(added.time_end.toLongLong(), 605);
    EXPECT_EQ(added.limiter.toLongLong(), 1);

    // Off, then edited: the editor shows its days in the stored order.
    list->wkSwitch(list->tableView()->cellForRow(IndexPath{0, 2})->findChild<SlidingSwitch*>(),
                   false);
    ASSERT_TRUE(waitUntil([&] { return contextsOf(7, 26).size() == 2; }));
    waitForRequests();
    list->form()->reload();
    ASSERT_TRUE(waitUntil([&] { return !list->form()->isLoading(); }));
    EXPECT_EQ(list->dataSource().at(2).limiter.toLongLong(), 0);

    list->openRow(2);
    // The open row still shows which period its buttons are for.
    auto* opened = qobject_cast<SilentCell*>(list->tableView()->cellForRow(IndexPath{0, 2}));
    ASSERT_TRUE(opened);
    shoot("silent-period-open");
    const QRect uncovered(0, 0, opened->width() - opened->openWidth(), opened->height());
    for (QLabel* label : {opened->silentTitleLable(), opened->silentDetailLable()}) {
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(uncovered.contains(QRect(label->mapTo(opened, QPoint()), label->size())))
            << label->text().toStdString();
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
    list->tableView()
        ->cellForRow(IndexPath{0, 2})
        ->findChild<QAbstractButton*>("editButton")
        ->click();
    editor = editorOnTop<PeriodEditorScreen>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->getDayString(), QStringLiteral("13"));
    editor->repeatSelector()->btnClicked(editor->repeatSelector()->buttons().at(6));
    saveAndReturn(editor, bar);
    EXPECT_TRUE(alertShows(QStringLiteral("修改成功")));
    ASSERT_TRUE(waitUntil([&] { return list->dataSource().value(2).day == "137"; }));

    list->openRow(2);
    list->tableView()
        ->cellForRow(IndexPath{0, 2})
        ->findChild<QAbstractButton*>("deleteButton")
        ->click();
    EXPECT_TRUE(waitUntil([&] { return list->dataSource().size() == 2; }));
}

// The wheels set the times a period is saved with, turned or typed into: a tap on the hour or
// the minute wheel puts the digits there, a whole time typed anywhere is that time (a typed hour
// was once dropped: "19:00" kept 13), in the silent period's form as in the alarm's, and what
// they show goes on the wire.
TEST_F(PeriodSettingsTest, TheWheelsTurnedOrTypedIntoSetTheTimesSaved)
{
    logInParent();
    TerminalSettingsTabsScreen* bar = openSettings(1);
    auto* silent = page<SilentPeriodsScreen>(bar, 0);
    silent->gotoAddSilentViewController();
    auto* editor = editorOnTop<PeriodEditorScreen>();
    ASSERT_TRUE(editor);
    // The middle row of the hour or the minute wheel, where a tap turns nothing.
    const auto wheelAt = [&](bool onHour) {
        WheelView* wheels = editor->datePicker()->wheels();
        return QPoint(wheels->width() * (onHour ? 1 : 3) / 4, wheels->height() / 2);
    };
    // A tap on the hour or the minutes of 13:30, then the keys.
    const auto typeInto = [&](const QString& typed, bool onHour = false) {
        editor->datePicker()->setTime(QTime(13, 30));
        testsupport::tap(editor->datePicker()->wheels(), wheelAt(onHour));
        testsupport::typeText(editor->datePicker()->wheels(), typed);
    };
    struct Case {
        const char* typed;
        const char* shown;
    };
    for (const bool onHour : {true, false}) {
        for (const Case& c : {Case{"19:00", "19 : 00"}, Case{"7:05", "07 : 05"},
                              Case{"2245", "22 : 45"}, Case{"8.5", "08 : 05"}}) {
            SCOPED_TRACE(std::string(c.typed) + (onHour ? " on the hour" : " on the minutes"));
            typeInto(QString::fromLatin1(c.typed), onHour);
            EXPECT_EQ(editor->startTimeLabel()->text(), QString::fromLatin1(c.shown));
        }
    }
    // ":" comes with Shift, as a keyboard types it.
    typeInto(QStringLiteral("6"));
    QWidget* wheels = editor->datePicker()->wheels();
    QTest::keyPress(testsupport::activeWindowOf(wheels), Qt::Key_Shift);
    testsupport::typeText(wheels, QStringLiteral(":30"));
    QTest::keyRelease(testsupport::activeWindowOf(wheels), Qt::Key_Shift);
    EXPECT_EQ(editor->startTimeLabel()->text(), QStringLiteral("06 : 30"));
    // Only the wheel tapped changes when it alone is typed.
    typeInto(QStringLiteral("45"));
    EXPECT_EQ(editor->startTimeLabel()->text(), QStringLiteral("13 : 45"));
    typeInto(QStringLiteral("9"), true);
    EXPECT_EQ(editor->startTimeLabel()->text(), QStringLiteral("09 : 30"));
    // A turn of the wheel, by the mouse wheel or a key, ends the typing: the digit typed next
    // starts the hour again ("1", a turn to 02, "5" would make 15).
    for (const bool byMouseWheel : {true, false}) {
        SCOPED_TRACE(byMouseWheel ? "mouse wheel" : "arrow key");
        typeInto(QStringLiteral("1"), true);
        if (byMouseWheel) {
            screentest::wheel(wheels, wheelAt(true), -1);
        } else {
            screentest::key(wheels, Qt::Key_Down);
        }
        ASSERT_EQ(editor->startTimeLabel()->text(), QStringLiteral("02 : 30"));
        testsupport::typeText(wheels, QStringLiteral("5"));
        EXPECT_EQ(editor->startTimeLabel()->text(), QStringLiteral("05 : 30"));
    }
    typeInto(QStringLiteral("19:00"));
    // The end time by a drag of the minute wheel two rows up.
    editor->endTimeBtbClicked();
    editor->datePicker()->setTime(QTime(6, 28));
    const int row = editor->datePicker()->wheels()->rowHeightForComponent(1);
    screentest::drag(wheels, wheelAt(false), QPoint(0, -2 * row));
    EXPECT_EQ(editor->endTimeLabel()->text(), QStringLiteral("06 : 30"));
    editor->repeatSelector()->btnClicked(editor->repeatSelector()->buttons().at(4));
    server.clearRecords();
    saveAndReturn(editor, bar);
    ASSERT_EQ(contextsOf(7, 26).size(), 1);
    const QVariantMap period = contextsOf(7, 26).first().value("mt_silence").toMap();
    EXPECT_EQ(period.value("time_begin").toLongLong(), 1900);
    EXPECT_EQ(period.value("time_end").toLongLong(), 630);

    auto* alarms = page<AlarmListScreen>(bar, 1);
    alarms->gotoAddAlarmViewController();
    editor = editorOnTop<PeriodEditorScreen>();
    ASSERT_TRUE(editor);
    typeInto(QStringLiteral("21:15"));
    EXPECT_EQ(editor->alarmTimeLbl()->text(), QStringLiteral("21 : 15"));
}

TEST_F(PeriodSettingsTest, FiveSilentPeriodsAreTheMostAndTheDemoAccountChangesNothing)
{
    logInParent();
    TerminalSettingsTabsScreen* bar = openSettings(3);
    auto* list = page<SilentPeriodsScreen>(bar, 0);
    EXPECT_FALSE(list->headerSwitch());
    EXPECT_FALSE(list->statusLbl()->isVisible());
    for (int i = 0; i < 3; ++i) {
        list->gotoAddSilentViewController();
        auto* editor = editorOnTop<PeriodEditorScreen>();
        ASSERT_TRUE(editor);
        editor->repeatSelector()->btnClicked(editor->repeatSelector()->buttons().at(i));
        saveAndReturn(editor, bar);
        ASSERT_TRUE(waitUntil([&] { return list->dataSource().size() == 3 + i; }));
    }
    list->gotoAddSilentViewController();
    EXPECT_TRUE(alertShows(QStringLiteral("最多设置5个！")));
    EXPECT_EQ(nav->topViewController(), bar);

    BaseUser::shareInstance().setIsFreeExperience(true);
    server.clearRecords();
    SlidingSwitch* sw = list->tableView()->cellForRow(IndexPath{0, 0})->findChild<SlidingSwitch*>();
    sw->btnClicked(sw->touchBtn());
    EXPECT_TRUE(alertShows(QStringLiteral("体验账号无此权限")));
    list->openRow(0);
    list->tableView()
        ->cellForRow(IndexPath{0, 0})
        ->findChild<QAbstractButton*>("deleteButton")
        ->click();
    waitForRequests();
    EXPECT_TRUE(contextsOf(7, 26).isEmpty());
    BaseUser::shareInstance().setIsFreeExperience(false);
}

TEST_F(PeriodSettingsTest, ASwitchWithoutAReplyShowsTheServicesStateAtTheNextLoad)
{
    logInParent();
    TerminalSettingsTabsScreen* bar = openSettings(1);
    auto* alarms = page<AlarmListScreen>(bar, 1);
    ASSERT_EQ(alarms->dataSource().size(), 2);
    ASSERT_TRUE(rowOn(alarms, 0));
    server.setHandler(7, 22, [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
    SlidingSwitch* sw =
        alarms->tableView()->cellForRow(IndexPath{0, 0})->findChild<SlidingSwitch*>();
    sw->btnClicked(sw->touchBtn());
    EXPECT_FALSE(sw->status()) << "the switch takes the user's position at once";
    // The outcome is unknown: the list loads again by itself and shows what the service holds.
    waitForRequests();
    ASSERT_TRUE(waitUntil([&] { return !alarms->form()->isLoading(); }));
    EXPECT_TRUE(rowOn(alarms, 0)) << "the service's state after the next load";

    // The whole-list switch sends its own pair with type 0.
    alarms->headerSwitch()->btnClicked(alarms->headerSwitch()->touchBtn());
    ASSERT_TRUE(waitUntil([&] { return !contextsOf(7, 34).isEmpty(); }));
    EXPECT_EQ(testsupport::entry(contextsOf(7, 34).first(), "type").toInt(), 0);
}

// An open row of five days still shows its whole line beside its buttons ("一、二、三、四、五、"
// lost its last mark, cut by the switch); closed again, the row has its switch back.
TEST_F(PeriodSettingsTest, AnOpenRowOfManyDaysStillShowsItsWholeLine)
{
    logInParent();
    TerminalSettingsTabsScreen* bar = openSettings(1);
    auto* alarms = page<AlarmListScreen>(bar, 1);
    ASSERT_FALSE(alarms->dataSource().isEmpty());
    ASSERT_EQ(alarms->dataSource().at(0).day, QStringLiteral("12345"));
    alarms->openRow(0);
    auto* opened = qobject_cast<SilentCell*>(alarms->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(opened);
    ASSERT_TRUE(waitUntil([&] { return opened->offset() == opened->openWidth(); }));
    shoot("alarm-open-five-days");
    const QRect uncovered(0, 0, opened->width() - opened->openWidth(), opened->height());
    QLabel* days = opened->silentDetailLable();
    EXPECT_EQ(days->text(), QStringLiteral("一、二、三、四、五、"));
    for (QLabel* label : {opened->silentTitleLable(), days}) {
        EXPECT_TRUE(uncovered.contains(QRect(label->mapTo(opened, QPoint()), label->size())));
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }

    opened->setOffset(0);
    EXPECT_TRUE(waitUntil([&] { return opened->wkSwitch()->isVisible(); }));
}

// An add whose answer was lost may still have been stored: the user is told the outcome is
// unknown, and the next "保存" looks at the list first and does not add the alarm a second
// time. An answer that says refused is told as a failed add. An editor opened to delete without
// an entry has nothing to send.
TEST_F(PeriodSettingsTest, ASaveAfterALostAnswerDoesNotAddTheAlarmTwice)
{
    logInParent();
    TerminalSettingsTabsScreen* bar = openSettings(1);
    auto* alarms = page<AlarmListScreen>(bar, 1);
    const qsizetype before = alarms->dataSource().size();
    const auto store = server.handler(7, 22);
    server.setHandler(7, 22, [store](const QVariantMap& request) {
        store(request);
        return sandbox::SandboxServer::noReply();
    });
    auto* editor = newAlarm(alarms, 1);
    ASSERT_TRUE(editor);
    editor->pressRight();
    ASSERT_TRUE(waitUntil([&] { return !editor->saveFlow()->isInFlight(); }));
    EXPECT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
    EXPECT_FALSE(testsupport::alertWasShown(QStringLiteral("添加失败"), 200))
        << "not known to have failed";
    EXPECT_EQ(nav->topViewController(), editor);
    server.setHandler(7, 22, store);
    saveAndReturn(editor, bar);
    EXPECT_TRUE(alertShows(QStringLiteral("添加成功")));
    EXPECT_EQ(contextsOf(7, 22).size(), 1) << "the alarm was sent once";
    // The list shows the alarm found, as after an answered add, without being opened again.
    EXPECT_TRUE(waitUntil([&] { return alarms->dataSource().size() == before + 1; }));

    server.setHandler(7, 22, [](const QVariantMap&) { return QVariantMap{{"res", 0}}; });
    editor = newAlarm(alarms, 2);
    ASSERT_TRUE(editor);
    editor->pressRight();
    EXPECT_TRUE(alertShows(QStringLiteral("添加失败")));
    EXPECT_EQ(nav->topViewController(), editor);
    EXPECT_FALSE(editor->saveFlow()->isUnsettled());
    nav->popViewController(false);
    server.setHandler(7, 22, store);

    server.clearRecords();
    for (int kind : {0, 1}) {
        auto* remove =
            push<PeriodEditorScreen>("LocationSetting", "AddNewSilentViewController",
                                     {{"imei", kImei}, {"targetType", kind}, {"operateType", 2}});
        remove->pressRight();
        EXPECT_TRUE(alertShows(QStringLiteral("请填写完整数据"))) << kind;
        nav->popViewController(false);
    }
    waitForRequests();
    EXPECT_TRUE(contextsOf(7, 22).isEmpty() && contextsOf(7, 26).isEmpty());
}

// The alert that an add's answer did not come goes by itself once an add made after it, from an
// editor opened again, has been answered: what it told no longer stands over the list.
TEST_F(PeriodSettingsTest, AnAddsUnknownOutcomeAlertGoesOnceALaterAddIsAnswered)
{
    logInParent();
    TerminalSettingsTabsScreen* bar = openSettings(1);
    auto* alarms = page<AlarmListScreen>(bar, 1);
    const auto store = server.handler(7, 22);
    server.setHandler(7, 22, [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
    auto* editor = newAlarm(alarms, 1);
    ASSERT_TRUE(editor);
    editor->pressRight();
    ASSERT_TRUE(waitUntil([&] { return !editor->saveFlow()->isInFlight(); }));
    ASSERT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
    nav->popViewController(false);
    server.setHandler(7, 22, store);

    editor = newAlarm(alarms, 2);
    ASSERT_TRUE(editor);
    saveAndReturn(editor, bar);
    EXPECT_TRUE(alertShows(QStringLiteral("添加成功")));
    EXPECT_TRUE(waitUntil([] { return !alertTexts().contains(WriteFlow::unknownOutcomeText()); }));
}

// Back during an alarm's save on a service that holds the answer: the list loads at once and is
// answered before the save lands (it lacked the new alarm, and the user added it again); when
// the save ends, the list loads again by itself. The save is not sent again.
TEST_F(PeriodSettingsTest, TheListLoadsAgainWhenASaveLeftByBackEnds)
{
    logInParent();
    TerminalSettingsTabsScreen* bar = openSettings(1);
    auto* alarms = page<AlarmListScreen>(bar, 1);
    const qsizetype before = alarms->dataSource().size();
    const auto store = server.handler(7, 22);
    auto released = std::make_shared<std::atomic<bool>>(false);
    server.setHandler(7, 22, [store, released](const QVariantMap& request) {
        testsupport::holdUntil(*released);
        return store(request);
    });
    auto* editor = newAlarm(alarms, 3);
    ASSERT_TRUE(editor);
    server.clearRecords();
    editor->pressRight();
    ASSERT_TRUE(waitUntil([&] { return contextsOf(7, 22).size() == 1; }));
    screentest::click(testsupport::found(editor->backBtnItem(), "the editor's back button"));
    ASSERT_EQ(nav->topViewController(), bar);
    ASSERT_TRUE(
        waitUntil([&] { return contextsOf(7, 21).size() == 1 && alarms->form()->isLoaded(); }));
    EXPECT_EQ(alarms->dataSource().size(), before) << "answered before the save landed";

    released->store(true);
    EXPECT_TRUE(waitUntil([&] { return alarms->dataSource().size() == before + 1; }))
        << "loaded again once the save ended";
    waitForRequests();
    EXPECT_EQ(contextsOf(7, 22).size(), 1) << "sent once";
}

// A save given up on a silent service lands after the service is back, and after the load its
// end started has been answered: that load missed it, so the list loads once more.
TEST_F(PeriodSettingsTest, TheListLoadsOnceMoreWhenASaveGivenUpLandsLate)
{
    logInParent();
    TerminalSettingsTabsScreen* bar = openSettings(1);
    auto* alarms = page<AlarmListScreen>(bar, 1);
    const qsizetype before = alarms->dataSource().size();
    // The save lands once the list has answered its second load since the save arrived.
    testsupport::LateLanding late(server, {7, 22}, {7, 21}, 2);
    auto* editor = newAlarm(alarms, 3);
    ASSERT_TRUE(editor);
    server.clearRecords();
    ASSERT_TRUE(late.send([&] { editor->pressRight(); })) << "the save reaches the service";
    screentest::click(testsupport::found(editor->backBtnItem(), "the editor's back button"));
    ASSERT_EQ(nav->topViewController(), bar);
    ASSERT_TRUE(late.givenUp(2)) << "the list loads again when the save is given up";

    EXPECT_TRUE(waitUntil([&] { return alarms->dataSource().size() == before + 1; }))
        << "loaded once more after the save landed";
    waitForRequests();
    EXPECT_EQ(contextsOf(7, 22).size(), 1) << "sent once";
}

TEST_F(PeriodSettingsTest, DropAlertPeriodsSwitchBackWhenRefusedAndSaveSwitchedOn)
{
    logInParent();
    TerminalSettingsTabsScreen* bar = openSettings(3);
    auto* drops = page<DropAlertListScreen>(bar, 2);
    ASSERT_EQ(drops->dataSource().size(), 2);
    EXPECT_FALSE(rowOn(drops, 1));

    const auto accept = server.handler(7, 56);
    server.setHandler(7, 56, [](const QVariantMap&) {
        return sandbox::SandboxServer::textContext(QStringLiteral("1"));
    });
    SlidingSwitch* sw =
        drops->tableView()->cellForRow(IndexPath{0, 1})->findChild<SlidingSwitch*>();
    sw->btnClicked(sw->touchBtn());
    EXPECT_TRUE(waitUntil([&] { return !sw->status(); })) << "refused: back to off";

    server.setHandler(7, 56, accept);
    drops->openRow(1);
    drops->tableView()
        ->cellForRow(IndexPath{0, 1})
        ->findChild<QAbstractButton*>("editButton")
        ->click();
    auto* editor = editorOnTop<PeriodEditorScreen>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->getDayString(), QStringLiteral("67"));
    saveAndReturn(editor, bar);
    EXPECT_TRUE(alertShows(QStringLiteral("添加成功")));
    ASSERT_TRUE(waitUntil([&] { return drops->dataSource().value(1).is_open.toInt() == 1; }));

    drops->gotoAddDropSettingViewController();
    editor = editorOnTop<PeriodEditorScreen>();
    ASSERT_TRUE(editor);
    editor->repeatSelector()->btnClicked(editor->repeatSelector()->buttons().at(0));
    saveAndReturn(editor, bar);
    ASSERT_TRUE(waitUntil([&] { return drops->dataSource().size() == 3; }));
    EXPECT_EQ(drops->dataSource().at(2).week, QStringLiteral("1234567"));
    shoot("drop-alerts");

    drops->openRow(2);
    drops->tableView()
        ->cellForRow(IndexPath{0, 2})
        ->findChild<QAbstractButton*>("deleteButton")
        ->click();
    EXPECT_TRUE(alertShows(QStringLiteral("删除成功")));
    EXPECT_TRUE(waitUntil([&] { return drops->dataSource().size() == 2; }));
}

TEST_F(PeriodSettingsTest, RemindersAnswerEveryCodeOfTheService)
{
    logInParent();
    TerminalSettingsTabsScreen* bar = openSettings(2);
    auto* reminders = page<WatchReminderListScreen>(bar, 0);
    ASSERT_EQ(reminders->dataSource().size(), 1);
    EXPECT_EQ(WatchReminderListScreen::rowText("2016-05-01T08:30:00"),
              QStringLiteral("2016年05月01号 08:30"));
    EXPECT_FALSE(bar->navigationItem()->rightBarButtonItem()) << "no add while one exists";
    shoot("reminders");

    // Each add through its own editor: a clash of minutes, two that fit, then no room.
    auto addAt = [&](const QDateTime& when) {
        // A saved editor closes and goes.
        QPointer<WatchReminderEditorScreen> editor = push<WatchReminderEditorScreen>(
            "LocationSetting", "CGCNetAddAlertViewController", {{"imei", kImei}});
        editor->LabelledDatePicker(editor->datePicker(), when);
        editor->save();
        EXPECT_TRUE(waitUntil([&] { return !editor || !editor->saveFlow()->isInFlight(); }));
        waitForRequests();
        return editor && nav->topViewController() == editor;
    };
    EXPECT_TRUE(addAt(QDateTime(QDate(2026, 12, 24), QTime(18, 30))));
    EXPECT_TRUE(alertShows(QStringLiteral("该时段已存在一条提醒")));
    shoot("reminder-editor");
    nav->popViewController(false);
    EXPECT_FALSE(addAt(QDateTime(QDate(2027, 1, 1), QTime(9, 0))));
    EXPECT_FALSE(addAt(QDateTime(QDate(2027, 1, 1), QTime(10, 0))));
    EXPECT_TRUE(addAt(QDateTime(QDate(2027, 1, 2), QTime(7, 0))));
    EXPECT_TRUE(alertShows(QStringLiteral("提醒数量已达上限")));
    nav->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return reminders->dataSource().size() == 3; }));

    reminders->deleteRow(0);
    EXPECT_TRUE(alertShows(QStringLiteral("删除成功")));
    EXPECT_TRUE(waitUntil([&] { return reminders->dataSource().size() == 2; }));
}

TEST_F(PeriodSettingsTest, BellAndBasicSettings)
{
    logInParent();
    TerminalSettingsTabsScreen* bar = openSettings(2);
    auto* bell = page<WatchRingModeScreen>(bar, 1);
    EXPECT_EQ(bell->selectedBtn(), bell->bellBtn());
    bell->choose(bell->shakeBtn());
    bell->pressRight();
    EXPECT_TRUE(alertShows(QStringLiteral("保存成功")));
    bell->form()->reload();
    ASSERT_TRUE(waitUntil([&] { return !bell->form()->isLoading(); }));
    EXPECT_EQ(bell->selectedBtn(), bell->shakeBtn());
    EXPECT_EQ(bell->pattern(), QStringLiteral("2"));
    shoot("bell");

    auto* basic = page<TerminalBasicSettingsScreen>(bar, 2);
    EXPECT_EQ(basic->telTextField()->text(), QStringLiteral("13900002001"));
    EXPECT_EQ(basic->imeiLbl()->text(), QStringLiteral("设备标识：") + kImei);
    server.clearRecords();
    const QList<std::pair<QString, QString>> cases = {{"1391234567", "请填写正确的手机号"},
                                                      {"16912345678", "请填写正确的手机号"},
                                                      {"13900009999", "电话号码已存在"},
                                                      {"+8613912345678", "保存成功"}};
    for (const auto& [typed, message] : cases) {
        AlertPresenter::shareInstance().removeAllObject();
        testsupport::tapAndRetype(basic->telTextField(), typed);
        basic->pressRight();
        EXPECT_TRUE(alertShows(message)) << typed.toStdString();
        waitForRequests();
    }
    ASSERT_EQ(contextsOf(7, 63).size(), 2);
    EXPECT_EQ(contextsOf(7, 63).last().value("tel").toLongLong(), 8613912345678LL);
    shoot("basic-settings");
}
// A page opened again while the save of what it shows is unanswered (the service holds the
// answer) shows at once what the service holds and takes the user's choice; once the save has
// ended it reads again and shows what was saved, unless the user chose otherwise meanwhile: that
// choice stays, and saved, is what the service keeps. The reminders' list shows its reminder at
// once, offering no 新增 over it, and then the reminder's changed time.
TEST_F(PeriodSettingsTest, APageOpenedWhileItsSaveIsUnansweredShowsTheServicesDataAtOnce)
{
    logInParent();
    const auto button = [](WatchRingModeScreen* bell, int pattern) {
        return QList<QPushButton*>{bell->bellBtn(), bell->shakeBtn(), bell->bellAndShakeBtn()}
            .value(pattern - 1);
    };
    const auto storedBell = [this] {
        return server.handler(7, 67)({{"context", QVariantMap{{"imei", kImei}}}})
            .value("pattern")
            .toInt();
    };
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "another mode chosen before the save ended" : "left as it showed");
        TerminalSettingsTabsScreen* bar = openSettings(2);
        auto* bell = page<WatchRingModeScreen>(bar, 1);
        const int before = bell->pattern().toInt();
        const int saved = before % 3 + 1;
        const int mine = saved % 3 + 1;
        testsupport::HeldReply held(server, 7, 58);
        shortReplyWait(true);
        bell->choose(button(bell, saved));
        bell->pressRight();
        ASSERT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
        shortReplyWait(false);
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
        server.clearRecords();

        bar = openSettings(2);
        bell = page<WatchRingModeScreen>(bar, 1);
        EXPECT_EQ(bell->pattern().toInt(), before) << "what the service holds, at once";
        if (chosen) {
            testsupport::tap(button(bell, mine));
            EXPECT_EQ(bell->pattern().toInt(), mine);
        }
        held.release();
        ASSERT_TRUE(waitUntil([&] { return contextsOf(7, 67).size() >= 2; }))
            << "read again once the save has ended";
        waitForRequests();
        testsupport::processEventsFor(100);
        EXPECT_EQ(storedBell(), saved);
        if (!chosen) {
            EXPECT_EQ(bell->pattern().toInt(), saved) << "the saved mode shows";
        } else {
            EXPECT_EQ(bell->pattern().toInt(), mine) << "the user's choice stays";
            bell->pressRight();
            EXPECT_TRUE(waitUntil([&] { return storedBell() == mine; }));
        }
        waitForRequests();
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }

    TerminalSettingsTabsScreen* bar = openSettings(2);
    auto* reminders = page<WatchReminderListScreen>(bar, 0);
    ASSERT_EQ(reminders->dataSource().size(), 1);
    reminders->editRow(0);
    auto* editor = editorOnTop<WatchReminderEditorScreen>();
    ASSERT_TRUE(editor);
    editor->LabelledDatePicker(editor->datePicker(), QDateTime(QDate(2027, 2, 3), QTime(7, 45)));
    testsupport::HeldReply held(server, 7, 60);
    shortReplyWait(true);
    editor->pressRight();
    ASSERT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
    shortReplyWait(false);
    AlertPresenter::shareInstance().removeAllObject();
    nav->popToRootViewController(false);

    bar = openSettings(2);
    reminders = page<WatchReminderListScreen>(bar, 0);
    ASSERT_EQ(reminders->dataSource().size(), 1) << "the reminder shows at once";
    EXPECT_FALSE(bar->navigationItem()->rightBarButtonItem()) << "with no 新增 over it";
    held.release();
    EXPECT_TRUE(waitUntil([&] {
        return reminders->dataSource().value(0).remind_time().startsWith(
            QStringLiteral("2027-02-03 07:45"));
    })) << "read again once the change has ended";
    waitForRequests();
}
// The program ended while the service held a write of a settings page (it takes it later).
// Started again, each page reads and shows what the service holds at once and takes the user's
// change, which goes at once; the service ends with the newest: a switch flipped again as before
// stays as flipped, a reminder deleted again is gone, and a ring mode chosen anew goes once more
// after the held one has landed.
TEST_F(PeriodSettingsTest, AfterARestartWithAWriteHeldEachPageShowsAtOnceAndTheNewestIsKept)
{
    logInParent();
    const auto context = [this](int command2) {
        return server.handler(7, command2)({{"context", QVariantMap{{"imei", kImei}}}});
    };
    // A list's first row: whether the service holds it on, and the user's flip of its switch.
    const auto firstOn = [context](int command2, const char* list, const char* on) {
        return [=] {
            return context(command2).value(list).toList().value(0).toMap().value(on).toInt() != 0;
        };
    };
    const auto flipFirst = [](SettingsPage* page) {
        auto* list = static_cast<PeriodListPage*>(page);
        SlidingSwitch* sw = testsupport::child<SlidingSwitch*>(testsupport::found(
            list->tableView()->cellForRow(IndexPath{0, 0}), QStringLiteral("the first row")));
        sw->btnClicked(sw->touchBtn());
    };
    struct Row {
        const char* page;
        int type;
        int tab;
        int write;
        // What the service holds, as the page shows it.
        std::function<bool()> stored;
        std::function<bool(SettingsPage*)> shown;
        // The user's change and press; the second after the restart.
        std::function<void(SettingsPage*, bool again)> press;
        // The service holds the newest press.
        std::function<bool()> newest;
    };
    const auto rowShown = [](SettingsPage* page) {
        return rowOn(static_cast<PeriodListPage*>(page), 0);
    };
    const auto bellShown = [](SettingsPage* page) {
        return static_cast<WatchRingModeScreen*>(page)->pattern() == QStringLiteral("2");
    };
    const Row rows[] = {
        {"silent periods",
         1,
         0,
         26,
         firstOn(25, "mt_silence", "limiter"),
         rowShown,
         [&](SettingsPage* page, bool) { flipFirst(page); },
         {}},
        {"alarms",
         1,
         1,
         22,
         firstOn(21, "mt_alarm", "limiter"),
         rowShown,
         [&](SettingsPage* page, bool) { flipFirst(page); },
         {}},
        {"drop alerts",
         3,
         2,
         56,
         firstOn(55, "detachs", "is_open"),
         rowShown,
         [&](SettingsPage* page, bool) { flipFirst(page); },
         {}},
        {"reminders",
         2,
         0,
         62,
         [&] {
             return !context(59).value(sandbox::SandboxServer::kListContextKey).toList().isEmpty();
         },
         [](SettingsPage* page) {
             return !static_cast<WatchReminderListScreen*>(page)->dataSource().isEmpty();
         },
         [](SettingsPage* page, bool) {
             static_cast<WatchReminderListScreen*>(page)->deleteRow(0);
         },
         {}},
        {"the ring mode", 2, 1, 58, [&] { return context(67).value("pattern").toInt() == 2; },
         bellShown,
         [](SettingsPage* page, bool again) {
             auto* bell = static_cast<WatchRingModeScreen*>(page);
             bell->choose(again ? bell->bellAndShakeBtn() : bell->shakeBtn());
             bell->pressRight();
         },
         [&] { return context(67).value("pattern").toInt() == 3; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        auto first = std::make_shared<std::atomic<bool>>(true);
        HeldWrite held(server, 7, row.write,
                       [first](const QVariantMap&) { return first->exchange(false); });
        const auto pageOf = [&] {
            TerminalSettingsTabsScreen* bar = openSettings(row.type);
            bar->customTabBar()->btnCliked(bar->customTabBar()->buttons().at(row.tab));
            return testsupport::found(qobject_cast<SettingsPage*>(bar->selectedViewController()),
                                      QStringLiteral("the settings page"));
        };
        SettingsPage* page = pageOf();
        ASSERT_TRUE(waitUntil([&] { return page->form()->isLoaded(); }));
        const bool before = row.stored();
        shortReplyWait(true);
        row.press(page, false);
        ASSERT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
        shortReplyWait(false);
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
        restart(6000);
        server.clearRecords();

        page = pageOf();
        ASSERT_TRUE(waitUntil([&] { return page->form()->isLoaded(); }))
            << "read at once, not after the held write";
        EXPECT_EQ(row.stored(), before) << "the held write has not landed";
        EXPECT_EQ(row.shown(page), before) << "what the service holds is shown";
        shoot(QStringLiteral("restart-tab-%1-%2").arg(row.type).arg(row.tab));
        row.press(page, true);
        ASSERT_TRUE(waitUntil([&] { return contextsOf(7, row.write).size() == 1; }))
            << "the change goes at once";
        EXPECT_EQ(held.held(), 1);
        held.land();
        if (row.newest) {
            EXPECT_TRUE(waitUntil(row.newest, 20000)) << "the newest is kept";
        } else {
            EXPECT_TRUE(waitUntil([&] { return row.stored() != before; })) << "as pressed, twice";
        }
        waitForRequests();
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }
}
// A new period or reminder saved just before the program ended, held by the service, and saved
// again from an editor opened anew after a restart: it is looked for at once and, not there yet,
// the press waits, saying why, with back free; once the service has taken the first it is found
// there, and the entry is made once.
TEST_F(PeriodSettingsTest, AnEntryAddedAgainAfterARestartIsMadeOnce)
{
    logInParent();
    WriteFlow::setLastRunLookUpIntervalForTesting(200);
    const auto listed = [this](int command2, const char* list) {
        return [=] {
            return server.handler(7, command2)({{"context", QVariantMap{{"imei", kImei}}}})
                .value(list)
                .toList()
                .size();
        };
    };
    // The editor of a new period, filled in alike each time: Tuesday, 21:40 (to 06:10).
    const auto period = [this](int type, int tab, void (*add)(PeriodListPage*)) {
        return [=, this]() -> SettingsPage* {
            TerminalSettingsTabsScreen* bar = openSettings(type);
            auto* list = page<PeriodListPage>(bar, tab);
            add(list);
            auto* editor = editorOnTop<PeriodEditorScreen>();
            if (editor) {
                editor->repeatSelector()->btnClicked(editor->repeatSelector()->buttons().at(2));
                editor->datePicker()->setTime(QTime(21, 40));
                editor->endTimeBtbClicked();
                editor->datePicker()->setTime(QTime(6, 10));
            }
            return editor;
        };
    };
    struct Row {
        const char* entry;
        int write;
        std::function<SettingsPage*()> open;
        std::function<WriteFlow*(SettingsPage*)> flow;
        std::function<qsizetype()> count;
    };
    const auto periodFlow = [](SettingsPage* editor) {
        return static_cast<PeriodEditorScreen*>(editor)->saveFlow();
    };
    const Row rows[] = {
        {"a silent period", 26,
         period(1, 0,
                [](PeriodListPage* list) {
                    static_cast<SilentPeriodsScreen*>(list)->gotoAddSilentViewController();
                }),
         periodFlow, listed(25, "mt_silence")},
        {"an alarm", 22,
         period(1, 1,
                [](PeriodListPage* list) {
                    static_cast<AlarmListScreen*>(list)->gotoAddAlarmViewController();
                }),
         periodFlow, listed(21, "mt_alarm")},
        {"a drop-alert period", 54,
         period(3, 2,
                [](PeriodListPage* list) {
                    static_cast<DropAlertListScreen*>(list)->gotoAddDropSettingViewController();
                }),
         periodFlow, listed(55, "detachs")},
        {"a reminder", 61,
         [this]() -> SettingsPage* {
             auto* editor = push<WatchReminderEditorScreen>(
                 "LocationSetting", "CGCNetAddAlertViewController", {{"imei", kImei}});
             editor->LabelledDatePicker(editor->datePicker(),
                                        QDateTime(QDate(2027, 3, 1), QTime(7, 20)));
             return editor;
         },
         [](SettingsPage* editor) {
             return static_cast<WatchReminderEditorScreen*>(editor)->saveFlow();
         },
         [this] {
             return server.handler(7, 59)({{"context", QVariantMap{{"imei", kImei}}}})
                 .value(sandbox::SandboxServer::kListContextKey)
                 .toList()
                 .size();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        auto first = std::make_shared<std::atomic<bool>>(true);
        HeldWrite held(server, 7, row.write,
                       [first](const QVariantMap&) { return first->exchange(false); });
        const qsizetype before = row.count();
        SettingsPage* editor = testsupport::found(row.open(), QStringLiteral("the editor"));
        shortReplyWait(true);
        editor->pressRight();
        ASSERT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
        ASSERT_TRUE(waitUntil([&] { return !row.flow(editor)->isInFlight(); }));
        shortReplyWait(false);
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
        restart(60000);
        waitForRequests();
        server.clearRecords();

        QPointer<SettingsPage> again = testsupport::found(row.open(), QStringLiteral("the editor"));
        again->pressRight();
        ASSERT_TRUE(waitUntil([&] { return again && row.flow(again)->isWaitingForEarlierWrite(); }))
            << "looked for, and waits while the first may still land";
        EXPECT_TRUE(waitUntil([&] { return tellsLastRunLookUp(); })) << "saying why";
        EXPECT_TRUE(testsupport::found(again->backBtnItem(), "the back button")->isEnabled());
        testsupport::processEventsFor(300);
        EXPECT_TRUE(contextsOf(7, row.write).isEmpty()) << "nothing more goes meanwhile";
        shoot(QStringLiteral("restart-add-%1").arg(row.write));
        held.land();
        ASSERT_TRUE(waitUntil([&] { return !again || nav->topViewController() != again; }))
            << "found once the first has landed";
        waitForRequests();
        EXPECT_EQ(row.count(), before + 1) << "made once";
        EXPECT_TRUE(contextsOf(7, row.write).isEmpty());
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }
    WriteFlow::setLastRunLookUpIntervalForTesting(0);
}
} // namespace

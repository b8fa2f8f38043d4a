// Every write flow of the program in one table, walked through the situations where a press
// could count twice or a change be thrown away (support/WriteFlowTable.h), and a guard that
// every screen owning a write flow has its row: a form added later without one fails here.
#include "support/WriteFlowTable.h"
#include "app/AppScenes.h"
#include "app/FakeWebView.h"
#include "app/identity/IdentityChooserScreen.h"
#include "app/login/NewPasswordScreen.h"
#include "app/settings/ProfileScreen.h"
#include "app/settings/SetPasswordScreen.h"
#include "app/settings/SettingsScreen.h"
#include "attendance/LeaveStudentModel.h"
#include "attendance/leave/ParentLeaveActionsCell.h"
#include "attendance/leave/ParentLeaveFormScreen.h"
#include "attendance/leave/ParentLeaveListScreen.h"
#include "attendance/leave/TeacherLeaveDetailScreen.h"
#include "attendance/leave/TeacherLeaveFormScreen.h"
#include "attendance/leave/TeacherLeaveListScreen.h"
#include "attendance/leave/WaitingLeavePageView.h"
#include "growth/LikeToggle.h"
#include "growth/activity/ActivityCenterListTableViewCell.h"
#include "growth/activity/ActivityDetailHeaderBarView.h"
#include "growth/activity/ActivityDetailScreen.h"
#include "growth/activity/ActivityInputBarView.h"
#include "growth/activity/ActivityListScreen.h"
#include "growth/activity/ActivityTextCell.h"
#include "growth/activity/EditActivityScreen.h"
#include "growth/activity/PublishActivityScreen.h"
#include "growth/record/GrowthCommentCell.h"
#include "growth/record/GrowthRecordCardView.h"
#include "growth/record/GrowthRecordScreen.h"
#include "growth/record/GrowthTimelineCell.h"
#include "growth/record/GrowthTimelineScreen.h"
#include "growth/record/NewGrowthRecordScreen.h"
#include "location/WatchCommands.h"
#include "location/fence/FenceEditorScreen.h"
#include "location/fence/FenceListScreen.h"
#include "location/fence/FenceRadiusSheetView.h"
#include "location/fence/FenceRowActions.h"
#include "location/fence/TerminalFenceListScreen.h"
#include "location/footprints/FootprintsScreen.h"
#include "location/model/ChildrenModel.h"
#include "location/screen/LocationMapScreen.h"
#include "location/screen/MapToolbarView.h"
#include "location/screen/TerminalChooserView.h"
#include "messages/ComposeScreen.h"
#include "messages/NoticeListScreen.h"
#include "messages/NoticePublishScreen.h"
#include "messages/NoticeRequests.h"
#include "messages/NotificationListView.h"
#include "net/Connector.h"
#include "net/Request.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PhoneDialer.h"
#include "platform/Storyboard.h"
#include "sandbox/SeedData.h"
#include "session/BaseUser.h"
#include "session/FeatureRightsModel.h"
#include "session/TeacherSelectionRequests.h"
#include "session/TeacherSharedSelections.h"
#include "study/HomeworkDayScreen.h"
#include "study/HomeworkListScreen.h"
#include "study/HomeworkPublishScreen.h"
#include "study/SharedSubjectsView.h"
#include "support/Lookup.h"
#include "support/SandboxScreenFixture.h"
#include "support/SeedLogIn.h"
#include "support/TestSupport.h"
#include "support/UserTyping.h"
#include "terminal/binding/ManualTerminalEntryScreen.h"
#include "terminal/list/MyTerminalsScreen.h"
#include "terminal/older/StudentCardPagesScreen.h"
#include "terminal/people/AddCaredChildScreen.h"
#include "terminal/people/CaredChildrenScreen.h"
#include "terminal/people/ChildProfileScreen.h"
#include "terminal/people/SexChooserView.h"
#include "terminal/settings/AlarmListScreen.h"
#include "terminal/settings/DropAlertListScreen.h"
#include "terminal/settings/PeriodEditorScreen.h"
#include "terminal/settings/PhoneListEditorScreen.h"
#include "terminal/settings/PhoneListsScreen.h"
#include "terminal/settings/RepeatSelector.h"
#include "terminal/settings/SettingsForm.h"
#include "terminal/settings/SilentPeriodsScreen.h"
#include "terminal/settings/StudentCardPhoneListsScreen.h"
#include "terminal/settings/TabBar.h"
#include "terminal/settings/TerminalBasicSettingsScreen.h"
#include "terminal/settings/TerminalSettingsTabsScreen.h"
#include "terminal/settings/TimeWheel.h"
#include "terminal/settings/WatchPartnerCell.h"
#include "terminal/settings/WatchPartnerListScreen.h"
#include "terminal/settings/WatchReminderEditorScreen.h"
#include "terminal/settings/WatchReminderListScreen.h"
#include "terminal/settings/WatchRingModeScreen.h"
#include "ui/AlbumGridScreen.h"
#include "ui/AlbumListScreen.h"
#include "ui/AlbumPicker.h"
#include "ui/CommentBarView.h"
#include "ui/DatePanelView.h"
#include "ui/EndlessDatePicker.h"
#include "ui/FixInputBarView.h"
#include "ui/ListScreenKit.h"
#include "ui/PictureStripView.h"
#include "ui/PictureSwitch.h"
#include "ui/RowActionButton.h"
#include "ui/SlidingSwitch.h"
#include "ui/SwipeActionCell.h"
#include "ui/SwipeRowController.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteFlow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>
#include <set>

using testsupport::found;
using testsupport::waitUntil;
using writeflowtable::Row;

namespace
{

// A student card of the parent's seed account.
const QString kCard = QStringLiteral("861000000000002");
// The parent's watch and a card of the terminal list.
const QString kWatch = QStringLiteral("860000000000001");
const QString kCardOfList = QStringLiteral("860000000000002");
// The terminal whose settings the settings pages show.
const QString kSettingsImei = QStringLiteral("861000000000001");
const QString kUnbindQuestion = QStringLiteral("确认解除绑定？解除绑定后可以再次绑定！");
const QString kRingQuestion = QStringLiteral("手表将响铃1分钟，按手表上的任意键静音。");
const QString kHomeworkDeleteQuestion = QStringLiteral("删除后无法恢复，确认删除？");

// What a change types: a new mark each time (what one walk saved, the next one loads), so the
// request that carries it is known.
class Marks
{
public:
    QString next() { return m_current = QStringLiteral("改%1").arg(++m_count); }
    // A phone number of its own for each change.
    QString nextNumber() { return m_current = QStringLiteral("135%1").arg(12340000 + ++m_count); }
    // A password of its own for each change, as its digest goes on the wire.
    QString nextPassword()
    {
        m_password = QStringLiteral("abc%1").arg(1000 + ++m_count);
        m_current = Connector::MD5Encode(m_password);
        return m_password;
    }
    bool in(const QVariant& value) const { return value.toString().contains(m_current); }
    // Anywhere in a request's context.
    bool inContext(const QVariantMap& context) const
    {
        return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(context)).toJson())
            .contains(m_current);
    }

private:
    QString m_current;
    QString m_password;
    int m_count = 0;
};

class WriteFlowTableTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        registerAppScenes();
        // Pictures go up to the service's web side, and are chosen from an album of one.
        Connector::setWebHost(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
        ASSERT_TRUE(album.isValid());
        ASSERT_TRUE(QDir(album.path()).mkpath(QStringLiteral("Album")));
        QImage picture(24, 18, QImage::Format_RGB32);
        picture.fill(Qt::darkMagenta);
        ASSERT_TRUE(picture.save(QDir(album.path()).filePath(QStringLiteral("Album/a.png"))));
        qputenv("LUMAPOST_PICTURES", album.path().toUtf8());
        // Answers kept for a late reply end soon after the test has let them go.
        Client::shareInstance().lateReplies().setKeepForTesting(30000);
        // A listen dials the child: nothing is dialled here.
        PhoneDialer::setRecorderForTesting([](const QString&) {});
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
        QApplication::setActiveWindow(&window);
    }

    void TearDown() override
    {
        qunsetenv("LUMAPOST_GEOCODER");
        qunsetenv("LUMAPOST_POSITION");
        qunsetenv("LUMAPOST_PICTURES");
        Connector::setWebHost(QString());
        PhoneDialer::setRecorderForTesting({});
        writeflowtable::shortReplyWait(false);
        nav->popToRootViewController(false);
        writeflowtable::settle();
        Client::shareInstance().lateReplies().setKeepForTesting(0);
        stopSandbox();
    }

    // The seed account with its first identity of userType (0 teacher, 1 parent) chosen.
    void logIn(const QString& user, int userType)
    {
        ASSERT_TRUE(testsupport::logInSeedIdentity(seed, user, userType));
        BaseUser& session = BaseUser::shareInstance();
        const auto account = seed.account(user);
        session.setBaseInfo(UserBaseInfo::fromDictionary(seed.baseInfo(account->userId)));
        BaseUser::saveBaseUser();
    }

    // The scene pushed as its opener pushes it, with the settings its opener gives.
    template <class Screen>
    Screen* push(const char* storyboard, const char* identifier, const QVariantMap& settings = {},
                 const std::function<void(Screen*)>& setUp = {})
    {
        ViewController* made =
            Storyboard::instantiate(QLatin1String(storyboard), QLatin1String(identifier));
        auto* screen = found(qobject_cast<Screen*>(made), QLatin1String(identifier));
        for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
            screen->setProperty(it.key().toUtf8().constData(), it.value());
        }
        if (setUp) {
            setUp(screen);
        }
        nav->pushViewController(screen, false);
        return screen;
    }

    writeflowtable::Stage stage()
    {
        return {&server, [this] { return nav->topViewController(); },
                [this] {
                    writeflowtable::shortReplyWait(false);
                    QCoreApplication::sendPostedEvents();
                    AlertPresenter::shareInstance().removeAllObject();
                    nav->popToRootViewController(false);
                    writeflowtable::settle();
                    AlertPresenter::shareInstance().removeAllObject();
                    // Each walk starts from the seed: what one saved, deleted or decided is not
                    // there for the next.
                    stopSandbox();
                    startSandbox();
                    Connector::setWebHost(
                        QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
                }};
    }

    // The screen on top, as the screen type the row expects.
    template <class Screen> Screen* topAs() const
    {
        return found(qobject_cast<Screen*>(nav->topViewController()),
                     QLatin1String(Screen::staticMetaObject.className()));
    }

    // A text typed at the end of a text box after a tap, as the user adds to it.
    static void typeAtEnd(QWidget* box, const QString& text)
    {
        testsupport::tap(box);
        testsupport::typeKey(box, Qt::Key_End);
        testsupport::typeText(box, text);
    }

    // Picks a time in the leave form's panel for row 1 (start) or 2 (end).
    static void pickLeaveTime(LeaveFormScreen* form, int row, const QDateTime& when)
    {
        form->chooseRow(row);
        DatePanelView* panel = found(form->datePanel(), QStringLiteral("the time panel"));
        // The wheels turn no seconds: those of the moment the panel opened at stay, as when a
        // user turns the hour and minute.
        const QDateTime opened = panel->datePicker()->date();
        QDateTime turned = when;
        turned.setTime(QTime(when.time().hour(), when.time().minute(),
                             opened.isValid() ? opened.time().second() : 0));
        panel->datePicker()->setDate(turned, false);
        testsupport::tap(panel->confirmBtn());
        waitUntil([form] { return !form->datePanel(); });
    }

    // The parent's leave list loaded, with its first waiting note unfolded.
    ParentLeaveListScreen* openParentLeaveList()
    {
        auto* list =
            push<ParentLeaveListScreen>("AskForLeaveBarSB", "GenearchAskForLeavrListController");
        waitUntil(
            [list] { return !list->listKit()->isLoading() && !list->frameStatus().isEmpty(); });
        writeflowtable::settle();
        return list;
    }

    // The actions of the list's first waiting note, unfolded.
    static ParentLeaveActionsCell* parentLeaveActions(ParentLeaveListScreen* list)
    {
        for (int section = 0; section < list->frameStatus().size(); ++section) {
            const auto note = list->frameStatus().at(section).status();
            if (note->status != 0) {
                continue;
            }
            if (!note->isChoose()) {
                list->askForLeaveBarDetailViewDidViewRetuenSection(section);
            }
            list->tableView()->scrollToRow(IndexPath{section, 0}, TableView::ScrollPosition::Top,
                                           false);
            return found(qobject_cast<ParentLeaveActionsCell*>(
                             list->tableView()->cellForRow(IndexPath{section, 0})),
                         "the note's actions");
        }
        testsupport::nothingFound(QStringLiteral("a waiting note"));
    }

    // The title and content of an activity's form, scrolled into view.
    static ActivityTextCell* activityTexts(ActivityFormScreen* form)
    {
        form->tableView()->scrollToRow(IndexPath{3, 0}, TableView::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        return found(
            dynamic_cast<ActivityTextCell*>(form->tableView()->cellForRow(IndexPath{3, 0})),
            "the activity's texts");
    }

    // The timeline (0 the main one, 1 the user's own records), loaded.
    GrowthTimelineScreen* openTimeline(int type)
    {
        auto* timeline = push<GrowthTimelineScreen>(
            "GrowthProcess", "GrowthProcessMainViewController", {},
            [type](GrowthTimelineScreen* screen) { screen->setType(type); });
        waitUntil([timeline] { return !timeline->processData().isEmpty(); });
        writeflowtable::settle();
        return timeline;
    }

    // The id of the first record of the timeline that matches.
    static QString recordOn(GrowthTimelineScreen* timeline,
                            const std::function<bool(const GrowthRecordModel&)>& pick)
    {
        for (const GrowthRecordModel& record : timeline->processData()) {
            if (pick(record)) {
                return record.details_id();
            }
        }
        testsupport::nothingFound(QStringLiteral("a record to write to"));
    }

    // The card of that record on the timeline, scrolled into view.
    static GrowthRecordCardView* cardOf(GrowthTimelineScreen* timeline, const QString& id)
    {
        const auto records = timeline->processData();
        for (int row = 0; row < records.size(); ++row) {
            if (records.at(row).details_id() == id) {
                timeline->tableView()->scrollToRow(IndexPath{0, row},
                                                   TableView::ScrollPosition::Top, false);
                QCoreApplication::processEvents();
                auto* cell = qobject_cast<GrowthTimelineCell*>(
                    timeline->tableView()->cellForRow(IndexPath{0, row}));
                return found(cell, "the record's row")->detailsView();
            }
        }
        testsupport::nothingFound(QStringLiteral("record %1 on the timeline").arg(id));
    }

    // A record's own screen, opened from the main timeline as a tap on its row opens it.
    GrowthRecordScreen* openGrowthRecord(const std::function<bool(const GrowthRecordModel&)>& pick)
    {
        GrowthTimelineScreen* timeline = openTimeline(0);
        timeline->openDetails(recordOn(timeline, pick));
        auto* record = topAs<GrowthRecordScreen>();
        waitUntil([record] { return record->detailsMode().has_value(); });
        return record;
    }

    static QString myUid()
    {
        const auto me = BaseUser::shareInstance().userIdentity();
        return me ? me->uid() : QString();
    }

    // The comment bar a tap on a comment button opened.
    template <class Screen> CommentBarView* commentBar() const
    {
        return found(topAs<Screen>()->textView_keyboard(), "the comment bar");
    }

    // The button of the alert with that message, or null.
    static QWidget* alertButton(const QString& message, const char* title)
    {
        return alertButton(message, QString::fromUtf8(title));
    }
    static QWidget* alertButton(const QString& message, const QString& title)
    {
        if (AlertView* alert = writeflowtable::alertUp(message)) {
            for (QAbstractButton* button : alert->buttons()) {
                if (button->text() == title) {
                    return button;
                }
            }
        }
        return nullptr;
    }

    // The flow of a screen that deletes.
    static WriteFlow* removalFlow(QObject* screen)
    {
        for (WriteFlow* flow : screen->findChildren<WriteFlow*>()) {
            if (flow->isRemoval()) {
                return flow;
            }
        }
        return nullptr;
    }

    // The activity's detail as a list opens it; a like the user left there is taken back first,
    // as the user would.
    ActivityDetailScreen* openActivityDetail(int mesId)
    {
        auto* detail =
            push<ActivityDetailScreen>("ActivityCenterSB", "ActivityDetailViewController", {},
                                       [mesId](ActivityDetailScreen* screen) {
                                           screen->setIs_send(1);
                                           screen->setMes_id(mesId);
                                           screen->setState(1);
                                       });
        waitUntil([detail] { return detail->succeedBlock() == 4; });
        writeflowtable::settle();
        if (detail->loveButton()) {
            testsupport::tap(detail->headerBarView()->amazingButton());
            waitUntil([detail] { return !detail->loveButton(); });
            writeflowtable::settle();
        }
        return detail;
    }

    // The activity's comment bar, opened by a tap on the closed one where it is closed.
    ActivityInputBarView* activityCommentBar() const
    {
        auto* detail = topAs<ActivityDetailScreen>();
        if (!detail->barView()->isVisible()) {
            FixInputBarView* closed = detail->fixBarView();
            testsupport::tap(closed, closed->textLabel()->geometry().center());
            waitUntil([detail] { return detail->barView()->isVisible(); });
        }
        return detail->barView();
    }

    // The seed's terminal settings of the parent's card as the terminal list opens them
    // (type: 1 card, 2 watch, 3 shoes), on the page of tab index, loaded.
    template <class Page> TerminalSettingsTabsScreen* openSettingsTab(int type, int index)
    {
        logIn("parent", 1);
        grantTerminalSettings();
        auto* tabs =
            push<TerminalSettingsTabsScreen>("LocationSetting", "TabBarControllerController",
                                             {{"imei", kSettingsImei},
                                              {"type", type},
                                              {"tel", "13900002001"},
                                              {"isWatch", type == 2}});
        // The first tab has loaded before the user picks another.
        writeflowtable::settle();
        testsupport::tap(tabs->customTabBar()->buttons().at(index));
        auto* page = settingsPage<Page>();
        // While a walk holds a write to the page on purpose, the page's answered load waits to
        // be asked again once that write has ended: the page is as ready as it gets.
        waitUntil([page] {
            return page->form()->isLoaded() ||
                   (writeflowtable::heldOnPurpose() && page->form()->isLoading() &&
                    writeflowtable::requestsIdle());
        });
        return tabs;
    }

    template <class Page> Page* settingsPage() const
    {
        auto* tabs = topAs<TerminalSettingsTabsScreen>();
        return found(qobject_cast<Page*>(tabs->selectedViewController()), "the settings page");
    }

    // The button the tabs screen shows for its page on the right of its bar.
    QWidget* tabsRightButton() const
    {
        // The bar shows the page's item once it has rebuilt itself.
        QToolButton* button = nullptr;
        waitUntil([&] {
            button = nav->navigationBar()->findChild<QToolButton*>("hostRightItem");
            return button && button->isVisible();
        });
        return found(button, "the page's button in the bar");
    }

    // The switch of a row of a settings list.
    template <class Page> SlidingSwitch* rowSwitch(int row) const
    {
        auto* page = settingsPage<Page>();
        page->tableView()->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::Top, false);
        return testsupport::child<SlidingSwitch*>(
            found(page->tableView()->cellForRow(IndexPath{0, row}), "the list's row"));
    }

    // The delete button of a settings list's row, slid open.
    template <class Page> QWidget* rowDeleteButton(int row) const
    {
        auto* page = settingsPage<Page>();
        return testsupport::child<QAbstractButton*>(
            found(page->tableView()->cellForRow(IndexPath{0, row}), "the list's row"),
            "deleteButton");
    }

    // A page of the terminal settings' tabs: its scene, the terminal type the tabs are opened
    // for and the page's tab index.
    struct SettingsTab {
        const char* scene;
        int type;
        int index;
    };

    // The switches of the settings lists keep the position they were flipped to when no answer
    // comes, until a load shows the service's state, and the list's loads wait for the open
    // write: flipped again after a lost answer, a switch asks for the state it had before, the
    // opposite wish, which goes once the first write has ended. A double click is two wishes.
    static constexpr unsigned kSwitchKeepingNewState =
        writeflowtable::ChangedAndPressedAgain | writeflowtable::LeftWhileWaiting;

    // A settings list's switch, flipped; asksOn reads from a request whether it turns it on.
    template <class Page>
    Row settingsSwitchRow(const char* name, const SettingsTab& tab, int command, int command2,
                          std::function<SlidingSwitch*()> theSwitch,
                          std::function<bool(const QVariantMap&)> asksOn)
    {
        // The state the switch showed when its screen opened: the second flip asks for it.
        auto wasOn = std::make_shared<bool>(false);
        return {
            .name = name,
            .scene = tab.scene,
            .command = command,
            .command2 = command2,
            .scenarios = kSwitchKeepingNewState,
            .flowMadeOnPress = true,
            .open =
                [this, tab, theSwitch, wasOn] {
                    TerminalSettingsTabsScreen* tabs = openSettingsTab<Page>(tab.type, tab.index);
                    *wasOn = found(theSwitch(), "the switch")->status();
                    return tabs;
                },
            .button = theSwitch,
            .carriesChange = [wasOn, asksOn](const QVariantMap& c) { return asksOn(c) == *wasOn; },
            .flow = [this] { return newestFlow(settingsPage<Page>()); },
        };
    }

    // Whether a settings request turns on the limiter of that part of its context.
    static std::function<bool(const QVariantMap&)> limiterOn(const char* part)
    {
        return [part](const QVariantMap& c) {
            return c.value(part).toMap().value("limiter").toInt() != 0;
        };
    }

    // The first row of a settings list deleted, slid open.
    template <class Page>
    Row settingsDeleteRow(const char* name, const SettingsTab& tab, int command, int command2)
    {
        return {
            .name = name,
            .scene = tab.scene,
            .command = command,
            .command2 = command2,
            .scenarios = writeflowtable::kNoChange,
            .flowMadeOnPress = true,
            .open = [this, tab] { return openSettingsTab<Page>(tab.type, tab.index); },
            .prepare = [this] { settingsPage<Page>()->openRow(0); },
            .button = [this] { return rowDeleteButton<Page>(0); },
            .flow = [this] { return newestFlow(settingsPage<Page>()); },
        };
    }

    // The terminal list's action button of that title for the first terminal that matches,
    // its section opened.
    static QWidget* terminalAction(MyTerminalsScreen* list,
                                   const std::function<bool(const MyTerminalModel&)>& pick,
                                   const QString& title)
    {
        for (int section = 0; section < list->dataSource().size(); ++section) {
            if (!pick(list->dataSource().at(section))) {
                continue;
            }
            if (list->signSection() != section) {
                list->headerPressed(section);
            }
            list->kit()->tableView()->scrollToRow(IndexPath{section, 0},
                                                  TableView::ScrollPosition::Top, false);
            QCoreApplication::processEvents();
            auto* cell = found(list->kit()->tableView()->cellForRow(IndexPath{section, 0}),
                               "the terminal's actions");
            for (Button* button : cell->findChildren<Button*>()) {
                if (button->currentTitle() == title) {
                    return button;
                }
            }
            testsupport::nothingFound(QStringLiteral("the action ") + title);
        }
        testsupport::nothingFound(QStringLiteral("a terminal for ") + title);
    }

    // The button of the alert with that message at that index (the cancel button first).
    static QWidget* alertButtonAt(const QString& message, int index)
    {
        if (AlertView* alert = writeflowtable::alertUp(message)) {
            return alert->buttons().value(index);
        }
        return nullptr;
    }

    static void waitForAlert(const QString& message)
    {
        waitUntil([message] { return writeflowtable::alertUp(message) != nullptr; });
    }

    // A row of a list tapped, as the user chooses it.
    static void tapRow(TableView* table, int row)
    {
        table->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        testsupport::tap(found(table->cellForRow(IndexPath{0, row}), "the row to choose"));
    }

    // The flows a screen owns itself, in the order made (not those of its helpers).
    static QList<WriteFlow*> ownFlows(QObject* screen)
    {
        return screen->findChildren<WriteFlow*>(Qt::FindDirectChildrenOnly);
    }

    // The screen of that type in the stack, under whatever is on top.
    template <class Screen> Screen* inStack() const
    {
        for (ViewController* screen : nav->viewControllers()) {
            if (auto* wanted = qobject_cast<Screen*>(screen)) {
                return wanted;
            }
        }
        testsupport::nothingFound(QLatin1String(Screen::staticMetaObject.className()));
    }

    // The cared-for children of the parent, loaded (type 2: chosen for a binding from the
    // terminal list; the binding of a new terminal opens it through the manual entry).
    CaredChildrenScreen* openNewTerminalBinding()
    {
        auto* entry = push<ManualTerminalEntryScreen>("Setting", "MyTerminalVC");
        waitUntil([entry] { return entry->phoneField() != nullptr; });
        testsupport::tapAndRetype(entry->imeiField(), QStringLiteral("861000000000001"));
        testsupport::tapAndRetype(entry->phoneField(), QStringLiteral("13912345678"));
        testsupport::tap(
            testsupport::child<Button*>(testsupport::child<QWidget*>(entry, "bindFooter")));
        auto* people = topAs<CaredChildrenScreen>();
        waitUntil([people] { return !people->dataSource().isEmpty(); });
        writeflowtable::settle();
        return people;
    }

    // The row of a child of the cared-for list, tapped; its uid noted.
    QWidget* childRow(int row, QString* uid) const
    {
        auto* people = topAs<CaredChildrenScreen>();
        if (row >= people->dataSource().size()) {
            testsupport::nothingFound(QStringLiteral("child %1").arg(row));
        }
        *uid = people->dataSource().at(row).uid_child;
        people->tableView()->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        return people->tableView()->cellForRow(IndexPath{0, row});
    }

    // The option of the sex chooser over the window.
    QWidget* sexOption(const QString& sex) const
    {
        auto* chooser = found(window.findChild<SexChooserView*>(), "the sex chooser");
        return chooser->optionWithTag(sex == QStringLiteral("男") ? 20 : 10);
    }

    // The swipe action of that title of a list's row, the row slid open.
    static QWidget* rowAction(TableView* table, const IndexPath& path, const QString& title)
    {
        table->scrollToRow(path, TableView::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        auto* cell = found(qobject_cast<SwipeActionCell*>(table->cellForRow(path)), "the row");
        cell->setOffset(cell->openWidth());
        for (RowActionButton* action : cell->actions()) {
            if (action->currentTitle() == title) {
                return action;
            }
        }
        testsupport::nothingFound(QStringLiteral("the row's action ") + title);
    }

    // The radius of the fence editor's list at that row chosen, as its panel offers them.
    static void chooseRadius(FenceEditorScreen* editor, int row)
    {
        editor->fencePanelTaped(1, 1);
        FenceRadiusSheetView* radii = found(editor->radiuList(), "the radius list");
        tapRow(radii->tableView(), row);
    }

    // The seed fence of the parent's watch, opened in its editor as the fence list opens it.
    FenceEditorScreen* openFenceEdit()
    {
        logIn("parent", 1);
        grantTerminalSettings();
        return push<FenceEditorScreen>("Main", "AddNewFenceViewController",
                                       {{"IMEI", kWatch},
                                        {"fenceId", 2},
                                        {"fenceLatitude", 39.9087},
                                        {"fenceLongitude", 116.3975},
                                        {"fenceRadius", 300},
                                        {"fenceName", "学校"},
                                        {"isAlarm", true}});
    }

    // The footprints of the parent's watch, as its map opens them.
    FootprintsScreen* openFootprints()
    {
        logIn("parent", 1);
        auto child = std::make_shared<ChildrenModel>();
        child->terminalModel.IMEIText = kWatch;
        child->terminalModel.terminalType = 3;
        child->terminalModel.latitude = 39.9087F;
        child->terminalModel.longitude = 116.3975F;
        child->telphoneText = QStringLiteral("13900002001");
        const QDateTime now = QDateTime::currentDateTime();
        auto* screen = push<FootprintsScreen>(
            "Map", "MapFootPrintsViewController", {}, [&](FootprintsScreen* footprints) {
                footprints->setBabyModel(child);
                footprints->setIdentityType(1);
                footprints->setStartTime(now.addDays(-1).toString("yyyy-MM-dd HH:mm:00"));
                footprints->setEndTime(now.toString("yyyy-MM-dd HH:mm:00"));
            });
        waitUntil([screen] { return screen->footDatas().rowCount() > 0; });
        return screen;
    }

    // The toolbar button of the footprints' watch layout at that place (5 寻找, 6 监听), the
    // toolbar opened out where it is folded.
    QWidget* footprintsTool(int item) const
    {
        auto* footprints = topAs<FootprintsScreen>();
        MapToolbarView* toolbar = footprints->toolbarView();
        if (!toolbar->isExpanded()) {
            testsupport::tap(toolbar->expandButton());
        }
        auto* button =
            testsupport::child<Button*>(footprints, QStringLiteral("toolbarItem%1").arg(item));
        waitUntil([button] {
            QWidget* top = button->window();
            return button->isVisible() &&
                   top->childAt(button->mapTo(top, button->rect().center())) == button;
        });
        return button;
    }

    // A notice of the teacher to class 101, published through the service; its id.
    QString publishedNotice()
    {
        bool done = false;
        NoticeRequests::notification_networkByPublishWith_isModifyNotification(
            nullptr, false, QString(), QStringLiteral("内容"), QStringLiteral("101"),
            QStringLiteral("31,"), false, QStringLiteral("2030-01-01 08:00:00"), QString(), true,
            QStringLiteral("改来改去的通知"), [&](const WriteResult&) { done = true; });
        waitUntil([&] { return done; });
        const auto identity = BaseUser::shareInstance().userIdentity();
        QString id;
        done = false;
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
                          QVariantList rows = reply.context().toList();
                          for (const QVariant& v : reply.context().toMap()) {
                              if (rows.isEmpty() && v.typeId() == QMetaType::QVariantList) {
                                  rows = v.toList();
                              }
                          }
                          for (const QVariant& row : rows) {
                              if (row.toMap().value("message_type_name").toString() ==
                                  QStringLiteral("改来改去的通知")) {
                                  id = row.toMap().value("id").toString();
                              }
                          }
                          done = true;
                      });
        waitUntil([&] { return done; });
        if (id.isEmpty()) {
            testsupport::nothingFound(QStringLiteral("the published notice"));
        }
        return id;
    }

    // The teacher with the homework rights of the seed school.
    void logInForHomework()
    {
        logIn("teacher", 0);
        auto rights = std::make_shared<FeatureRightsModel>();
        rights->setContext(QVariantList{19, 22});
        BaseUser::shareInstance().setPermissionModel(rights);
    }

    // The teacher's homework list, loaded.
    HomeworkListScreen* openHomeworkList()
    {
        auto* list = push<HomeworkListScreen>("GGHomework", "CGHomeworkViewController");
        waitUntil([list] { return !list->dataSource().isEmpty(); });
        writeflowtable::settle();
        return list;
    }

    // The id of the teacher's first own homework of the list.
    static QString ownHomework(HomeworkListScreen* list)
    {
        for (const auto& row : list->dataSource()) {
            if (row->uid_send == myUid()) {
                return row->homework_id;
            }
        }
        testsupport::nothingFound(QStringLiteral("an own homework"));
    }

    // The flow a screen made last: a list's switches and deletions make one per press.
    static WriteFlow* newestFlow(QObject* screen)
    {
        const auto flows = screen->findChildren<WriteFlow*>();
        return flows.isEmpty() ? nullptr : flows.last();
    }

    // The row of the first own activity of the list.
    static int ownActivityRow(ActivityListScreen* list)
    {
        const auto frames = list->modelFrames();
        for (int i = 0; i < frames.size(); ++i) {
            if (frames.at(i)->state().isOwn()) {
                return i;
            }
        }
        testsupport::nothingFound(QStringLiteral("an own activity"));
    }

    // Whether a request carries the latest mark in that field, or anywhere in its context.
    std::function<bool(const QVariantMap&)> markIn(const char* field)
    {
        return [this, field](const QVariantMap& c) { return marks.in(c.value(field)); };
    }
    std::function<bool(const QVariantMap&)> markInContext()
    {
        return [this](const QVariantMap& c) { return marks.inContext(c); };
    }

    // A row pressed by the compose screen's bar button, its text added to.
    Row onComposeScreen(Row row)
    {
        row.button = [this] { return topAs<ComposeScreen>()->rightBtnItem(); };
        row.change = [this] { typeAtEnd(topAs<ComposeScreen>()->contextView(), marks.next()); };
        row.carriesChange = markInContext();
        row.flow = [this] { return topAs<ComposeScreen>()->writeFlow(); };
        return row;
    }

    // A row of an activity's form, its title added to.
    template <class Form> Row onActivityForm(Row row)
    {
        row.button = [this] { return topAs<Form>()->rightBtnItem(); };
        row.change = [this] {
            typeAtEnd(activityTexts(topAs<Form>())->titleTextField(), marks.next());
        };
        row.carriesChange = markIn("title");
        row.flow = [this] { return topAs<Form>()->flow(); };
        return row;
    }

    // The teacher's activity list, loaded.
    ActivityListScreen* openActivityList()
    {
        auto* list = push<ActivityListScreen>("ActivityCenterSB", "ActivityCenterViewController");
        waitUntil([list] { return !list->modelFrames().isEmpty(); });
        return list;
    }

    // A row of the parent's leave form, its reason added to.
    Row onParentLeaveForm(Row row)
    {
        row.button = [this] { return topAs<ParentLeaveFormScreen>()->rightBtnItem(); };
        row.change = [this] {
            typeAtEnd(topAs<ParentLeaveFormScreen>()->jdTextView(), marks.next());
        };
        row.carriesChange = markIn("remark");
        row.flow = [this] { return topAs<ParentLeaveFormScreen>()->writeFlow(); };
        return row;
    }

    // A row of the password form its open left typed, typed anew for the change; no read shows
    // a password, so a press after a restart waits for the last run's.
    Row onSetPasswordForm(Row row)
    {
        row.button = [this] {
            return testsupport::child<QAbstractButton*>(topAs<SetPasswordScreen>(), "finishButton");
        };
        row.change = [this] {
            const QString typed = marks.nextPassword();
            testsupport::tapAndRetype(topAs<SetPasswordScreen>()->passwordField(), typed);
            testsupport::tapAndRetype(topAs<SetPasswordScreen>()->repeatField(), typed);
        };
        row.carriesChange = markInContext();
        row.flow = [this] { return newestFlow(topAs<SetPasswordScreen>()); };
        row.waitsForLastRun = true;
        return row;
    }

    // A row of the new password form as setUp opens it, both fields typed, and typed anew
    // for the change.
    Row onNewPasswordForm(Row row, std::function<void(NewPasswordScreen*)> setUp)
    {
        row.open = [this, setUp] {
            auto* password =
                push<NewPasswordScreen>("Main", "InputPasswordViewController", {}, setUp);
            testsupport::tapAndType(password->passwordLabel(), QStringLiteral("abc123"));
            testsupport::tapAndType(password->confirmPasswordLabel(), QStringLiteral("abc123"));
            return password;
        };
        row.button = [this] { return topAs<NewPasswordScreen>()->confirmBtn(); };
        row.change = [this] {
            const QString typed = marks.nextPassword();
            testsupport::tapAndRetype(topAs<NewPasswordScreen>()->passwordLabel(), typed);
            testsupport::tapAndRetype(topAs<NewPasswordScreen>()->confirmPasswordLabel(), typed);
        };
        row.carriesChange = markInContext();
        row.flow = [this] { return newestFlow(topAs<NewPasswordScreen>()); };
        return row;
    }

    // The parent's terminal list, loaded.
    MyTerminalsScreen* openTerminalList()
    {
        auto* list = push<MyTerminalsScreen>("Setting", "CGSetting_TerminalVC");
        waitUntil([list] { return !list->kit()->isLoading(); });
        return list;
    }

    // The parent's cared-for children, loaded.
    CaredChildrenScreen* openCaredChildren()
    {
        auto* people = push<CaredChildrenScreen>("Setting", "CGSetting_MyAttentionPeopleVC");
        waitUntil([people] { return !people->dataSource().isEmpty(); });
        return people;
    }

    // The older card pages, loaded.
    StudentCardPagesScreen* openCardPages()
    {
        auto* pages = push<StudentCardPagesScreen>("Setting", "MyTerminalMain");
        waitUntil([pages] { return !pages->cards().isEmpty(); });
        return pages;
    }

    // The partners of the parent's card, loaded.
    WatchPartnerListScreen* openPartners()
    {
        logIn("parent", 1);
        grantTerminalSettings();
        auto* partners =
            push<WatchPartnerListScreen>("Main", "CGPartnerListViewController", {{"imei", kCard}});
        waitUntil([partners] { return partners->form()->isLoaded(); });
        return partners;
    }

    // The album's one picture chosen on the picture strip of the screen on top, as the user
    // picks it: each choice reads the picture anew, a new copy with the same content.
    void chooseAlbumPicture()
    {
        ViewController* form = nav->topViewController();
        auto* strip =
            found(form ? form->findChild<PictureStripView*>() : nullptr, "the form's pictures");
        const qsizetype before = strip->imageArray().size();
        strip->openImagePicker();
        AlbumPicker* picker = found(strip->assetPicker(), "the album");
        auto* albums =
            found(qobject_cast<AlbumListScreen*>(picker->viewControllers().value(0)), "the albums");
        albums->reloadGroups();
        albums->openGroup(0);
        auto* grid =
            found(qobject_cast<AlbumGridScreen*>(picker->topViewController()), "the album's grid");
        waitUntil([grid] { return grid->unFirst; });
        if (grid->assets.isEmpty()) {
            testsupport::nothingFound(QStringLiteral("the album's picture"));
        }
        grid->didSelectAsset(grid->assets.first());
        grid->finishPickingAssets();
        waitUntil([strip, before] { return strip->imageArray().size() > before; });
        QCoreApplication::processEvents();
    }

    // A new notice for the parents and the group 32 of class 101, written in the compose screen
    // from the notice list.
    ComposeScreen* openComposeNotice()
    {
        logIn("teacher", 0);
        auto* list = push<NoticeListScreen>("Notification", "NotificationViewController");
        writeflowtable::settle();
        list->goPublishNotification(QString());
        auto* compose = topAs<ComposeScreen>();
        compose->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                            QStringLiteral("101"), {});
        compose->takeRecipients(QStringLiteral("32,"), QStringLiteral("班委"), true);
        QCoreApplication::processEvents();
        testsupport::tapAndType(compose->titleField(), QStringLiteral("运动会通知"));
        testsupport::tapAndType(compose->contextView(), QStringLiteral("周五上午八点"));
        return compose;
    }

    // The same notice written in the older publisher.
    NoticePublishScreen* openOlderNotice()
    {
        logIn("teacher", 0);
        auto* older = push<NoticePublishScreen>("Notification", "NotificationPubishVC");
        waitUntil(
            [older] { return older->groupView() && older->groupView()->buttons().size() > 1; });
        older->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                          QStringLiteral("101"), {});
        older->toggle(older->kindButton(100));
        older->toggle(older->groupView()->buttons().at(1));
        testsupport::tapAndType(older->titleField(), QStringLiteral("运动会通知"));
        testsupport::tapAndType(older->contentView(), QStringLiteral("周五上午八点"));
        return older;
    }

    // A new homework for class 101 of the subject, written in the compose screen from the
    // homework list's menu.
    ComposeScreen* openComposeHomework(const QString& subjectId, const QString& subjectName,
                                       const QString& text)
    {
        logInForHomework();
        HomeworkListScreen* list = openHomeworkList();
        list->navBarButtonItemAction(list->rightBtnItem());
        found(list->teacher_search_view(), "the homework menu")->publishButton()->click();
        auto* compose = topAs<ComposeScreen>();
        compose->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                            QStringLiteral("101,"), {});
        compose->takeSubjects(subjectId + QLatin1Char(','), subjectName);
        QCoreApplication::processEvents();
        testsupport::tapAndType(compose->contextView(), text);
        return compose;
    }

    // The same homework written in the publisher of class 101's day.
    HomeworkPublishScreen* openHomeworkPublisher(const QString& subjectId, const QString& text)
    {
        logInForHomework();
        auto* day = push<HomeworkDayScreen>("Homework", "HomeworkViewController", {},
                                            [](HomeworkDayScreen* screen) {
                                                screen->setClassName(QStringLiteral("一年级(1)班"));
                                                screen->setClass_id(QStringLiteral("101"));
                                                screen->setTeacher_ClassID(101);
                                            });
        writeflowtable::settle();
        day->publishHomework();
        auto* publisher = topAs<HomeworkPublishScreen>();
        publisher->chooseSubjects();
        SharedSubjectsView* subjects = found(publisher->subjectView(), "the subjects");
        waitUntil([subjects] { return !subjects->boxes().isEmpty(); });
        testsupport::child<QCheckBox*>(subjects, QStringLiteral("subject_") + subjectId)
            ->setChecked(true);
        testsupport::tap(publisher->rightBtnItem()); // confirms the panel
        testsupport::tapAndType(publisher->textView(), text);
        return publisher;
    }

    // A switch of 设置 whose state the service keeps for the account (3/12 push, 3/13 the phone
    // number public), flipped: it stays as flipped while its answer is lost, so flipped again it
    // asks for the state it had, which goes once the first change has ended.
    Row settingsScreenSwitchRow(const char* name, int command2, int tag, const char* field)
    {
        // The state the switch showed when the walk's screen first opened.
        auto wasOn = std::make_shared<bool>(false);
        return {
            .name = name,
            .scene = "Setting/SettingViewController",
            .command = 3,
            .command2 = command2,
            .scenarios = kSwitchKeepingNewState | writeflowtable::OpenedWhileUnanswered |
                         writeflowtable::SavedAfterRestart | writeflowtable::QuitAgainBeforeItLands,
            .open =
                [this, tag, wasOn] {
                    logIn("teacher", 0);
                    auto* settings = push<SettingsScreen>("Setting", "SettingViewController");
                    // Every opening reads the service's state.
                    waitUntil([settings, tag] { return settings->switchWithTag(tag) != nullptr; });
                    waitUntil(writeflowtable::requestsIdle);
                    QCoreApplication::processEvents();
                    if (!writeflowtable::heldOnPurpose()) {
                        *wasOn = settings->switchWithTag(tag)->showsOn();
                    }
                    return settings;
                },
            .button = [this, tag] { return topAs<SettingsScreen>()->switchWithTag(tag); },
            .carriesChange =
                [wasOn, field](const QVariantMap& c) {
                    return (c.value(QLatin1String(field)).toInt() != 0) == *wasOn;
                },
            .pressFlips = true,
        };
    }

    std::vector<Row> attendanceRows();
    std::vector<Row> growthRows();
    std::vector<Row> terminalRows();
    std::vector<Row> locationRows();
    std::vector<Row> messageRows();
    std::vector<Row> appRows();
    std::vector<Row> sessionRows();
    std::vector<Row> allRows()
    {
        std::vector<Row> all;
        for (auto group : {&WriteFlowTableTest::attendanceRows, &WriteFlowTableTest::growthRows,
                           &WriteFlowTableTest::terminalRows, &WriteFlowTableTest::locationRows,
                           &WriteFlowTableTest::messageRows, &WriteFlowTableTest::appRows,
                           &WriteFlowTableTest::sessionRows}) {
            for (Row& row : (this->*group)()) {
                all.push_back(std::move(row));
            }
        }
        return all;
    }

    // The rows whose screen's storyboard is one of storyboards, or with in false, none of them.
    static std::vector<Row> inStoryboards(std::vector<Row> rows, const QStringList& storyboards,
                                          bool in = true)
    {
        std::vector<Row> kept;
        for (Row& row : rows) {
            if (storyboards.contains(row.scene.section(QLatin1Char('/'), 0, 0)) == in) {
                kept.push_back(std::move(row));
            }
        }
        return kept;
    }

    // The parent's right to the terminal settings of the seed's card.
    static void grantTerminalSettings()
    {
        auto rights = std::make_shared<FeatureRightsModel>();
        rights->setContext(QVariantList{2, 122});
        BaseUser::shareInstance().setPermissionModel(rights);
    }

    Marks marks;
    // The album the pictures are chosen from.
    QTemporaryDir album;

    sandbox::SeedData seed;
    ScopedFakeWebViewFactory webViews;
    AppWindow window;
    NavigationController* nav = nullptr;
};

std::vector<Row> WriteFlowTableTest::attendanceRows()
{
    using namespace writeflowtable;
    std::vector<Row> table;

    // The parent's new leave note (16/3), its reason added to after the first press.
    table.push_back(onParentLeaveForm({
        .name = "parent's new leave note",
        .scene = "AskForLeaveBarSB/WriteAskForLeaveBarController",
        .command = 16,
        .command2 = 3,
        .scenarios = kNewRecordForm,
        .makesRecord = true,
        .open =
            [this] {
                logIn("parent", 1);
                auto* form = push<ParentLeaveFormScreen>("AskForLeaveBarSB",
                                                         "WriteAskForLeaveBarController");
                // A fixed hour: the form opened anew holds the same note.
                const QDateTime start(QDate::currentDate().addDays(3), QTime(10, 0));
                pickLeaveTime(form, 1, start);
                pickLeaveTime(form, 2, start.addSecs(3600));
                testsupport::tapAndType(found(form->jdTextView(), "the reason"),
                                        QStringLiteral("发烧"));
                return form;
            },
    }));

    // The parent's change of a waiting note (16/3), opened from the list's "修改".
    table.push_back(onParentLeaveForm({
        .name = "parent's leave note change",
        .scene = "AskForLeaveBarSB/WriteAskForLeaveBarController",
        .command = 16,
        .command2 = 3,
        .scenarios = kPageForm,
        .open =
            [this] {
                logIn("parent", 1);
                auto* list = openParentLeaveList();
                testsupport::tap(parentLeaveActions(list)->modifiButton());
                return topAs<ParentLeaveFormScreen>();
            },
    }));

    // The parent's delete of a waiting note from the list (16/7).
    table.push_back({
        .name = "parent's leave note delete",
        .scene = "AskForLeaveBarSB/GenearchAskForLeavrListController",
        .command = 16,
        .command2 = 7,
        .scenarios = kNoChange,
        .flowMadeOnPress = true,
        .open =
            [this] {
                logIn("parent", 1);
                return openParentLeaveList();
            },
        .button =
            [this] { return parentLeaveActions(topAs<ParentLeaveListScreen>())->deleteButton(); },
        .flow = [this] { return newestFlow(topAs<ParentLeaveListScreen>()); },
    });

    // The teacher's note for a chosen student (16/3), its reason added to. A teacher's note
    // cannot be changed: a change pressed while the first waits asks, once the first is known
    // made, whether to publish it as another note.
    table.push_back({
        .name = "teacher's new leave note",
        .scene = "TeacherAskForLeaveSB/TeacherWriteAskForLeaveBarController",
        .command = 16,
        .command2 = 3,
        .scenarios = kNewRecordForm,
        .makesRecord = true,
        .asksToPublishAnother = true,
        .open =
            [this] {
                logIn("teacher", 0);
                auto* form = push<TeacherLeaveFormScreen>("TeacherAskForLeaveSB",
                                                          "TeacherWriteAskForLeaveBarController");
                LeaveStudentModel student;
                student.uid = 2001;
                student.class_id = 101;
                student.real_name = QStringLiteral("学生");
                form->chooseStudent(student);
                const QDateTime start(QDate::currentDate().addDays(4), QTime(10, 0));
                pickLeaveTime(form, 1, start);
                pickLeaveTime(form, 2, start.addSecs(3600));
                testsupport::tapAndType(found(form->jdTextView(), "the reason"),
                                        QStringLiteral("参加比赛"));
                return form;
            },
        .button = [this] { return topAs<TeacherLeaveFormScreen>()->rightBtnItem(); },
        .change =
            [this] { typeAtEnd(topAs<TeacherLeaveFormScreen>()->jdTextView(), marks.next()); },
        .carriesChange = markIn("remark"),
        .flow = [this] { return topAs<TeacherLeaveFormScreen>()->writeFlow(); },
    });

    // The teacher's decision on a waiting note (16/2), opened from the list: the same decision
    // pressed again.
    table.push_back({
        .name = "teacher's leave decision",
        .scene = "TeacherAskForLeaveSB/TeacherAskForLeaveDetailController",
        .command = 16,
        .command2 = 2,
        .scenarios = kNoChange,
        .open =
            [this] {
                logIn("teacher", 0);
                auto* lists = push<TeacherLeaveListScreen>("TeacherAskForLeaveSB",
                                                           "TeacherAskForLeaveListController");
                WaitingLeavePageView* waiting = lists->prepareView();
                waitUntil([waiting] {
                    return !waiting->listKit()->isLoading() && !waiting->statusArrays().isEmpty();
                });
                writeflowtable::settle();
                testsupport::tap(
                    found(waiting->tableView()->cellForRow(IndexPath{0, 0}), "a waiting note"));
                auto* detail = topAs<TeacherLeaveDetailScreen>();
                waitUntil([detail] { return !detail->classNameLabel()->text().isEmpty(); });
                return detail;
            },
        .button =
            [this] {
                return testsupport::child<Button*>(topAs<TeacherLeaveDetailScreen>(),
                                                   "agreeButton");
            },
        .flow = [this] { return newestFlow(topAs<TeacherLeaveDetailScreen>()); },
    });

    return table;
}

std::vector<Row> WriteFlowTableTest::growthRows()
{
    using namespace writeflowtable;
    std::vector<Row> table;

    // The teacher's new activity (9/6), its title added to.
    table.push_back(onActivityForm<PublishActivityScreen>({
        .name = "new activity",
        .scene = "ActivityCenterSB/PublishActivityViewController",
        .command = 9,
        .command2 = 6,
        .scenarios = kNewRecordForm | PictureFromNewForm,
        .makesRecord = true,
        .changeCommand = 9,
        .changeCommand2 = 7,
        .open = [this]() -> ViewController* {
            logIn("teacher", 0);
            bool classes = false;
            TeacherSelectionRequests::requestPermissionInAllClassSuccess(
                [&classes](const TeacherSharedSelections::GradeList&) { classes = true; }, {});
            waitUntil([&classes] { return classes; });
            auto* form =
                push<PublishActivityScreen>("ActivityCenterSB", "PublishActivityViewController");
            const auto taught = TeacherSharedSelections::shareInstance().persionInGrade();
            form->classesChosen(
                found(taught ? &*taught : nullptr, "the teacher's classes")->mid(0, 1));
            form->tableView()->scrollToRow(IndexPath{1, 0}, TableView::ScrollPosition::Top, false);
            QCoreApplication::processEvents();
            testsupport::tap(testsupport::child<Button*>(
                form->tableView()->cellForRow(IndexPath{1, 0}), "genearchIdentityBtn"));
            ActivityTextCell* texts = activityTexts(form);
            testsupport::tapAndType(texts->titleTextField(), QStringLiteral("班级春游"));
            testsupport::tapAndType(texts->contextTextView(),
                                    QStringLiteral("周五去植物园，请带好水壶。"));
            form->timePicked(QDateTime::currentDateTime().addSecs(3600));
            return form;
        },
        .addPicture = [this] { chooseAlbumPicture(); },
    }));

    // The teacher's change of an own activity under review (9/7), its title added to.
    table.push_back(onActivityForm<EditActivityScreen>({
        .name = "activity edit",
        .scene = "ActivityCenterSB/EditerActivityViewController",
        .command = 9,
        .command2 = 7,
        .scenarios = kPageForm,
        .open = [this]() -> ViewController* {
            logIn("teacher", 0);
            ActivityListScreen* list = openActivityList();
            int own = 0;
            for (const auto& frame : list->modelFrames()) {
                if (frame->state().isOwn() && frame->state().status == 0) {
                    own = frame->state().mes_send_id;
                    break;
                }
            }
            if (!own) {
                testsupport::nothingFound("an own activity under review");
            }
            auto* edit =
                push<EditActivityScreen>("ActivityCenterSB", "EditerActivityViewController");
            edit->setMes_id(own);
            waitUntil([edit] { return edit->flow()->isLoaded(); });
            return edit;
        },
    }));

    // A teacher's own activity deleted from the list (9/3).
    table.push_back({
        .name = "activity list delete",
        .scene = "ActivityCenterSB/ActivityCenterViewController",
        .command = 9,
        .command2 = 3,
        .scenarios = kNoChange,
        .open =
            [this] {
                logIn("teacher", 0);
                return openActivityList();
            },
        .prepare =
            [this] {
                auto* list = topAs<ActivityListScreen>();
                const int row = ownActivityRow(list);
                list->tableView()->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::Top,
                                               false);
                found(dynamic_cast<ActivityCenterListTableViewCell*>(
                          list->tableView()->cellForRow(IndexPath{0, row})),
                      "the activity's row")
                    ->showSwipeButtons();
            },
        .button = [this]() -> QWidget* {
            auto* list = topAs<ActivityListScreen>();
            auto* cell = dynamic_cast<ActivityCenterListTableViewCell*>(
                list->tableView()->cellForRow(IndexPath{0, ownActivityRow(list)}));
            for (Button* button : found(cell, "the activity's row")->rightButtons()) {
                if (button->text() == QStringLiteral("删除")) {
                    return button;
                }
            }
            return nullptr;
        },
        .flow = [this] { return topAs<ActivityListScreen>()->deleteFlow(); },
    });

    // A like of an approved activity (9/10): after a lost answer the button shows no like.
    table.push_back({
        .name = "activity like",
        .scene = "ActivityCenterSB/ActivityDetailViewController",
        .command = 9,
        .command2 = 10,
        .scenarios = kSwitchShowingOldState,
        .open =
            [this] {
                logIn("teacher", 0);
                return openActivityDetail(3);
            },
        .button =
            [this] { return topAs<ActivityDetailScreen>()->headerBarView()->amazingButton(); },
        .flow = [this] { return topAs<ActivityDetailScreen>()->likeFlow(); },
    });

    // A comment on an activity (9/8), typed into its bar.
    table.push_back({
        .name = "activity comment",
        .scene = "ActivityCenterSB/ActivityDetailViewController",
        .command = 9,
        .command2 = 8,
        .scenarios = kNewRecordForm,
        .makesRecord = true,
        .open =
            [this] {
                logIn("teacher", 0);
                ActivityDetailScreen* detail = openActivityDetail(3);
                testsupport::tapAndType(activityCommentBar()->textView(), QStringLiteral("好活动"));
                return detail;
            },
        .button = [this] { return activityCommentBar()->buttonView(); },
        .change = [this] { typeAtEnd(activityCommentBar()->textView(), marks.next()); },
        .carriesChange = markIn("comment"),
        .flow = [this] { return topAs<ActivityDetailScreen>()->commentFlow(); },
    });

    // A comment on a record, from the timeline's bar (18/1).
    table.push_back({
        .name = "timeline comment",
        .scene = "GrowthProcess/GrowthProcessMainViewController",
        .command = 18,
        .command2 = 1,
        .scenarios = kNewRecordForm,
        .makesRecord = true,
        .open =
            [this] {
                logIn("parent", 1);
                GrowthTimelineScreen* timeline = openTimeline(0);
                const QString id =
                    recordOn(timeline, [](const GrowthRecordModel&) { return true; });
                testsupport::tap(cardOf(timeline, id)->commentButton());
                testsupport::tapAndType(commentBar<GrowthTimelineScreen>()->textView(),
                                        QStringLiteral("写得真好"));
                return timeline;
            },
        .button = [this] { return commentBar<GrowthTimelineScreen>()->sendButton(); },
        .change =
            [this] { typeAtEnd(commentBar<GrowthTimelineScreen>()->textView(), marks.next()); },
        .carriesChange = markIn("comment"),
        .flow = [this] { return topAs<GrowthTimelineScreen>()->commentFlow(); },
    });

    // The user's own record deleted from the own timeline (18/6), confirmed in its question.
    table.push_back({
        .name = "timeline record delete",
        .scene = "GrowthProcess/GrowthProcessMainViewController",
        .command = 18,
        .command2 = 6,
        .scenarios = kNoChange,
        .open =
            [this] {
                logIn("parent", 1);
                return openTimeline(1);
            },
        .prepare =
            [this] {
                auto* timeline = topAs<GrowthTimelineScreen>();
                timeline->tableView()->scrollToRow(IndexPath{0, 0}, TableView::ScrollPosition::Top,
                                                   false);
                auto* cell = qobject_cast<GrowthTimelineCell*>(
                    timeline->tableView()->cellForRow(IndexPath{0, 0}));
                testsupport::tap(found(cell, "the own record's row")->deleteButton());
                waitUntil([] { return writeflowtable::alertUp(QStringLiteral("确认删除？")); });
            },
        .button = [] { return alertButton(QStringLiteral("确认删除？"), QStringLiteral("删除")); },
        .flow = [this] { return removalFlow(topAs<GrowthTimelineScreen>()); },
    });

    // A like of a record from the timeline (18/7): the like outlives the list, owned by no
    // screen; after a lost answer the row shows no like.
    auto timelineLike = std::make_shared<QString>();
    table.push_back({
        .name = "timeline like",
        .scene = "GrowthProcess/GrowthProcessMainViewController",
        .command = 18,
        .command2 = 7,
        .scenarios = kSwitchShowingOldState,
        .flowMadeOnPress = true,
        .open =
            [this, timelineLike] {
                logIn("parent", 1);
                GrowthTimelineScreen* timeline = openTimeline(0);
                *timelineLike =
                    recordOn(timeline, [](const GrowthRecordModel& r) { return !r.isLiked(); });
                return timeline;
            },
        .button =
            [this, timelineLike] {
                return cardOf(topAs<GrowthTimelineScreen>(), *timelineLike)->likeButton();
            },
    });

    // A like of a record on its own screen (18/7).
    table.push_back({
        .name = "record like",
        .scene = "GrowthRecordScreen",
        .command = 18,
        .command2 = 7,
        .scenarios = kSwitchShowingOldState,
        .open =
            [this] {
                logIn("parent", 1);
                return openGrowthRecord([](const GrowthRecordModel& r) { return !r.isLiked(); });
            },
        .button = [this] { return topAs<GrowthRecordScreen>()->detailsView()->likeButton(); },
        .flow =
            [this] {
                return &found(topAs<GrowthRecordScreen>()->findChild<LikeToggle*>(), "the like")
                            ->flow();
            },
    });

    // A comment on a record's own screen (18/1).
    table.push_back({
        .name = "record comment",
        .scene = "GrowthRecordScreen",
        .command = 18,
        .command2 = 1,
        .scenarios = kNewRecordForm,
        .makesRecord = true,
        .open =
            [this] {
                logIn("parent", 1);
                GrowthRecordScreen* record =
                    openGrowthRecord([](const GrowthRecordModel&) { return true; });
                testsupport::tap(record->detailsView()->commentButton());
                testsupport::tapAndType(commentBar<GrowthRecordScreen>()->textView(),
                                        QStringLiteral("写得真好"));
                return record;
            },
        .button = [this] { return commentBar<GrowthRecordScreen>()->sendButton(); },
        .change = [this] { typeAtEnd(commentBar<GrowthRecordScreen>()->textView(), marks.next()); },
        .carriesChange = markIn("comment"),
        .flow = [this] { return topAs<GrowthRecordScreen>()->commentFlow(); },
    });

    // A comment deleted from the user's own record (18/3), its row slid open.
    table.push_back({
        .name = "record comment delete",
        .scene = "GrowthRecordScreen",
        .command = 18,
        .command2 = 3,
        .scenarios = kNoChange,
        .open =
            [this] {
                logIn("parent", 1);
                const QString me = myUid();
                return openGrowthRecord([me](const GrowthRecordModel& r) {
                    return r.uid_send() == me && r.commentCount().toInt() > 0;
                });
            },
        .prepare =
            [this] {
                auto* record = topAs<GrowthRecordScreen>();
                record->swipe().openRow(0);
                auto* row = qobject_cast<GrowthCommentCell*>(
                    record->tableView()->cellForRow(IndexPath{0, 0}));
                waitUntil([row] { return row && row->offset() == row->openWidth(); });
            },
        .button = [this]() -> QWidget* {
            auto* row = qobject_cast<GrowthCommentCell*>(
                topAs<GrowthRecordScreen>()->tableView()->cellForRow(IndexPath{0, 0}));
            return found(row, "the comment's row")->actions().value(0);
        },
        .flow = [this] { return removalFlow(topAs<GrowthRecordScreen>()); },
    });

    // A new growth record from the timeline's "发布" (18/4), its text added to.
    table.push_back({
        .name = "new growth record",
        .scene = "NewGrowthRecordScreen",
        .command = 18,
        .command2 = 4,
        .scenarios = kNewRecordForm | PictureFromNewForm,
        .makesRecord = true,
        .asksToPublishAnother = true,
        .open =
            [this] {
                logIn("parent", 1);
                testsupport::tap(openTimeline(0)->rightBtnItem());
                auto* form = topAs<NewGrowthRecordScreen>();
                testsupport::tapAndType(form->textView(), QStringLiteral("第一次自己系鞋带"));
                return form;
            },
        .button = [this] { return topAs<NewGrowthRecordScreen>()->rightBtnItem(); },
        .change = [this] { typeAtEnd(topAs<NewGrowthRecordScreen>()->textView(), marks.next()); },
        .carriesChange = markIn("context"),
        .flow = [this] { return topAs<NewGrowthRecordScreen>()->flow(); },
        .addPicture = [this] { chooseAlbumPicture(); },
    });

    return table;
}

std::vector<Row> WriteFlowTableTest::terminalRows()
{
    using namespace writeflowtable;
    std::vector<Row> table;

    // The card's family numbers (7/14), a number typed in a free row.
    table.push_back({
        .name = "family numbers",
        .scene = "Main/CGFamilyCommunicateSettingVC",
        .command = 7,
        .command2 = 14,
        .scenarios = kPageForm,
        .open =
            [this] {
                logIn("parent", 1);
                grantTerminalSettings();
                auto* editor = push<PhoneListEditorScreen>("Main", "CGFamilyCommunicateSettingVC",
                                                           {{"imei", kCard}, {"typeNumber", 0}});
                waitUntil([editor] { return editor->form()->isLoaded(); });
                return editor;
            },
        .button = [this] { return topAs<PhoneListEditorScreen>()->rightBtnItem(); },
        .change =
            [this] {
                auto* editor = topAs<PhoneListEditorScreen>();
                testsupport::tapAndRetype(
                    testsupport::child<QLineEdit*>(editor->tableView()->cellForRow(IndexPath{0, 1}),
                                                   "telTextField"),
                    marks.nextNumber());
            },
        .carriesChange =
            [this](const QVariantMap& c) {
                for (const QVariant& row : c.value("mt_family").toList()) {
                    if (marks.in(row.toMap().value("tel"))) {
                        return true;
                    }
                }
                return false;
            },
        .flow = [this] { return topAs<PhoneListEditorScreen>()->saveFlow(); },
    });

    // A terminal deleted from the list (3/23), confirmed in its question.
    table.push_back({
        .name = "terminal delete",
        .scene = "Setting/CGSetting_TerminalVC",
        .command = 3,
        .command2 = 23,
        .scenarios = kNoChange,
        .open =
            [this] {
                logIn("parent", 1);
                return openTerminalList();
            },
        .prepare =
            [this] {
                testsupport::tap(terminalAction(
                    topAs<MyTerminalsScreen>(),
                    [](const MyTerminalModel& t) { return t.imei == kWatch; },
                    QStringLiteral("删除")));
                waitForAlert(QStringLiteral("确认删除当前终端？"));
            },
        .button = [] { return alertButton(QStringLiteral("确认删除当前终端？"), "删除"); },
        .flow = [this] { return topAs<MyTerminalsScreen>()->deleteFlow(); },
    });

    // A terminal unbound from its child in the list, confirmed in its question.
    table.push_back({
        .name = "terminal unbind",
        .scene = "Setting/CGSetting_TerminalVC",
        .command = 7,
        .command2 = 41,
        .scenarios = kNoChange,
        .open =
            [this] {
                logIn("parent", 1);
                return openTerminalList();
            },
        .prepare =
            [this] {
                testsupport::tap(terminalAction(
                    topAs<MyTerminalsScreen>(),
                    [](const MyTerminalModel& t) { return t.imei == kCardOfList; },
                    QStringLiteral("解绑")));
                waitForAlert(kUnbindQuestion);
            },
        .button = [] { return alertButton(kUnbindQuestion, "确认"); },
        .flow = [this] { return ownFlows(topAs<MyTerminalsScreen>()).value(0); },
    });

    // An unbound terminal of the list bound to a child chosen in the children's list (7/40):
    // choosing another child is the change.
    struct Choice {
        int row = 1;
        QString chosen;
        QString changedTo;
    };
    auto listBind = std::make_shared<Choice>();
    table.push_back({
        .name = "terminal bind from the list",
        .scene = "Setting/CGSetting_TerminalVC",
        .command = 7,
        .command2 = 40,
        .scenarios = kChoice,
        .open =
            [this, listBind] {
                *listBind = {};
                logIn("parent", 1);
                // The list shows its first terminal as bound to nobody.
                const auto listed = server.handler(7, 45);
                server.setHandler(7, 45, [listed](const QVariantMap& request) {
                    QVariantMap reply = listed(request);
                    QVariantList rows = reply.value("allTerminalSelResult").toList();
                    if (!rows.isEmpty()) {
                        QVariantMap first = rows.first().toMap();
                        first.insert("bind_child_uid", 0);
                        rows[0] = first;
                    }
                    reply.insert("allTerminalSelResult", rows);
                    return reply;
                });
                return openTerminalList();
            },
        .prepare =
            [this] {
                testsupport::tap(terminalAction(
                    topAs<MyTerminalsScreen>(),
                    [](const MyTerminalModel& t) { return !t.isBound(); }, QStringLiteral("绑定")));
                auto* people = topAs<CaredChildrenScreen>();
                waitUntil([people] { return people->dataSource().size() > 1; });
            },
        .button = [this, listBind] { return childRow(listBind->row, &listBind->chosen); },
        .change =
            [listBind] {
                listBind->row = 0;
                listBind->changedTo.clear();
            },
        .carriesChange =
            [listBind](const QVariantMap& c) {
                return listBind->row == 0 && c.value("uid_child").toString() == listBind->chosen;
            },
        .flow = [this] { return ownFlows(inStack<MyTerminalsScreen>()).value(2); },
    });

    // A child deleted from the cared-for list (7/46), its row slid open, confirmed.
    table.push_back({
        .name = "cared child delete",
        .scene = "Setting/CGSetting_MyAttentionPeopleVC",
        .command = 7,
        .command2 = 46,
        .scenarios = kNoChange,
        .open =
            [this] {
                logIn("parent", 1);
                return openCaredChildren();
            },
        .prepare =
            [this] {
                auto* people = topAs<CaredChildrenScreen>();
                int row = -1;
                for (int i = 0; i < people->dataSource().size(); ++i) {
                    if (people->dataSource().at(i).real_name == QStringLiteral("张小米")) {
                        row = i;
                    }
                }
                people->swipe().openRow(row);
                auto* cell =
                    qobject_cast<SwipeActionCell*>(people->tableView()->cellForRow({0, row}));
                waitUntil([cell] { return cell && cell->offset() == cell->openWidth(); });
                testsupport::tap(found(cell, "the child's row")->actions().value(0));
                waitForAlert(QStringLiteral("确认删除 ？"));
            },
        .button = [] { return alertButtonAt(QStringLiteral("确认删除 ？"), 1); },
        .flow = [this] { return removalFlow(topAs<CaredChildrenScreen>()); },
    });

    // A new terminal bound to a child chosen in the cared-for list (7/39), reached through
    // the manual entry: choosing another child is the change.
    auto newBind = std::make_shared<Choice>();
    table.push_back({
        .name = "new terminal binding",
        .scene = "Setting/CGSetting_MyAttentionPeopleVC",
        .command = 7,
        .command2 = 39,
        .scenarios = kChoice | OpenedAnewLaterMinute | PressedAgainAfterRestart,
        .open =
            [this, newBind] {
                *newBind = {};
                logIn("parent", 1);
                return openNewTerminalBinding();
            },
        .button = [this, newBind] { return childRow(newBind->row, &newBind->chosen); },
        .change = [newBind] { newBind->row = 0; },
        .carriesChange =
            [newBind](const QVariantMap& c) {
                return newBind->row == 0 && c.value("uid_child").toString() == newBind->chosen;
            },
        .flow = [this] { return ownFlows(inStack<CaredChildrenScreen>()).value(0); },
    });

    // A child added to the cared-for list (7/38), its name added to.
    table.push_back({
        .name = "cared child add",
        .scene = "Setting/CGSetting_addAttentionPeopleVC",
        .command = 7,
        .command2 = 38,
        .scenarios = kNewRecordForm,
        .makesRecord = true,
        .open =
            [this] {
                logIn("parent", 1);
                openCaredChildren();
                auto* add = push<AddCaredChildScreen>("Setting", "CGSetting_addAttentionPeopleVC");
                testsupport::tapAndType(add->nameField(), QStringLiteral("张小新"));
                add->birthdayLabel()->setText("2010-03-15");
                return add;
            },
        .button =
            [this] {
                return testsupport::child<Button*>(
                    testsupport::child<QWidget*>(topAs<AddCaredChildScreen>(), "doneFooter"));
            },
        .change = [this] { typeAtEnd(topAs<AddCaredChildScreen>()->nameField(), marks.next()); },
        .carriesChange = markInContext(),
        .flow = [this] { return topAs<AddCaredChildScreen>()->flow(); },
    });

    // A child's sex chosen on the profile (7/42): choosing the other one is the change.
    auto sex = std::make_shared<QString>();
    table.push_back({
        .name = "child profile sex",
        .scene = "Setting/StudentMaterialVC",
        .command = 7,
        .command2 = 42,
        .scenarios = kChoice | SavedAfterRestart,
        .open =
            [this, sex] {
                logIn("parent", 1);
                auto* people = openCaredChildren();
                int row = 0;
                for (int i = 0; i < people->dataSource().size(); ++i) {
                    if (people->dataSource().at(i).real_name == QStringLiteral("张小明")) {
                        row = i;
                    }
                }
                tapRow(people->tableView(), row);
                auto* profile = topAs<ChildProfileScreen>();
                *sex = profile->valueText(0, 0) == QStringLiteral("男") ? QStringLiteral("女")
                                                                        : QStringLiteral("男");
                return profile;
            },
        .prepare =
            [this] {
                auto* profile = topAs<ChildProfileScreen>();
                testsupport::tap(
                    found(profile->tableView()->cellForRow(IndexPath{0, 0}), "the sex row"));
            },
        .button = [this, sex] { return sexOption(*sex); },
        .change =
            [sex] {
                *sex = *sex == QStringLiteral("男") ? QStringLiteral("女") : QStringLiteral("男");
            },
        .carriesChange =
            [sex](const QVariantMap& c) {
                return c.value("gender").toInt() == (*sex == QStringLiteral("男") ? 1 : 0);
            },
        .flow = [this] { return ownFlows(topAs<ChildProfileScreen>()).value(0); },
    });

    // A card's number saved on the older card pages (3/20), typed anew.
    table.push_back({
        .name = "card pages save",
        .scene = "Setting/MyTerminalMain",
        .command = 3,
        .command2 = 20,
        .scenarios = kPageForm,
        .open =
            [this] {
                logIn("parent", 1);
                auto* pages = openCardPages();
                testsupport::tapAndRetype(pages->telField(0), QStringLiteral("13911112222"));
                return pages;
            },
        .button =
            [this] {
                return testsupport::child<Button*>(
                    testsupport::child<QWidget*>(topAs<StudentCardPagesScreen>(), "page0"),
                    "saveButton");
            },
        .change =
            [this] {
                testsupport::tapAndRetype(topAs<StudentCardPagesScreen>()->telField(0),
                                          marks.nextNumber());
            },
        .carriesChange = markInContext(),
        .flow = [this] { return ownFlows(topAs<StudentCardPagesScreen>()).value(0); },
    });

    // The card deleted from the older card pages (3/23), confirmed.
    table.push_back({
        .name = "card pages delete",
        .scene = "Setting/MyTerminalMain",
        .command = 3,
        .command2 = 23,
        .scenarios = kNoChange,
        .open =
            [this] {
                logIn("parent", 1);
                return openCardPages();
            },
        .prepare =
            [this] {
                testsupport::tap(testsupport::child<Button*>(
                    testsupport::child<QWidget*>(topAs<StudentCardPagesScreen>(), "page0"),
                    "deleteButton"));
                waitForAlert(QStringLiteral("确定要删除当前绑定的智能学生卡?"));
            },
        .button =
            [] { return alertButton(QStringLiteral("确定要删除当前绑定的智能学生卡?"), "删除"); },
        .flow = [this] { return removalFlow(inStack<StudentCardPagesScreen>()); },
    });

    // The card's silent periods: a period's switch (7/26) and its delete (7/26).
    const SettingsTab silences{"LocationSetting/SilentSettingViewController", 1, 0};
    table.push_back(settingsSwitchRow<SilentPeriodsScreen>(
        "silent period switch", silences, 7, 26,
        [this] { return rowSwitch<SilentPeriodsScreen>(0); }, limiterOn("mt_silence")));
    table.push_back(
        settingsDeleteRow<SilentPeriodsScreen>("silent period delete", silences, 7, 26));

    // The card's alarms: an alarm's switch (7/22), its delete (7/22), the whole list's switch
    // (7/34).
    const SettingsTab alarms{"LocationSetting/AlarmSettingViewController", 1, 1};
    table.push_back(settingsSwitchRow<AlarmListScreen>(
        "alarm switch", alarms, 7, 22, [this] { return rowSwitch<AlarmListScreen>(0); },
        limiterOn("mt_alarm")));
    table.push_back(settingsDeleteRow<AlarmListScreen>("alarm delete", alarms, 7, 22));
    table.push_back(settingsSwitchRow<AlarmListScreen>(
        "alarms' whole-list switch", alarms, 7, 34,
        [this] { return settingsPage<AlarmListScreen>()->headerSwitch(); },
        limiterOn("mt_status_alarm_silence")));

    // The shoes' drop alerts: a period's switch (7/56) and its delete (7/57).
    const SettingsTab dropAlerts{"LocationSetting/CGDropListViewController", 3, 2};
    table.push_back(settingsSwitchRow<DropAlertListScreen>(
        "drop alert switch", dropAlerts, 7, 56,
        [this] { return rowSwitch<DropAlertListScreen>(1); },
        [](const QVariantMap& c) { return c.value("is_open").toInt() != 0; }));
    table.push_back(settingsDeleteRow<DropAlertListScreen>("drop alert delete", dropAlerts, 7, 57));

    // The watch's reminder deleted from its list (7/62), its row slid open.
    table.push_back({
        .name = "reminder delete",
        .scene = "LocationSetting/CGCNetWatchAlertListViewController",
        .command = 7,
        .command2 = 62,
        .scenarios = kNoChange,
        .flowMadeOnPress = true,
        .open = [this] { return openSettingsTab<WatchReminderListScreen>(2, 0); },
        .prepare = [this] { settingsPage<WatchReminderListScreen>()->swipe().openRow(0); },
        .button = [this]() -> QWidget* {
            auto* cell = qobject_cast<SwipeActionCell*>(
                settingsPage<WatchReminderListScreen>()->tableView()->cellForRow({0, 0}));
            return found(cell, "the reminder's row")->actions().value(0);
        },
        .flow = [this] { return newestFlow(settingsPage<WatchReminderListScreen>()); },
    });

    // The watch's ring mode (7/58): a mode chosen, saved by the bar's button.
    table.push_back({
        .name = "ring mode",
        .scene = "LocationSetting/CGCNetBellViewController",
        .command = 7,
        .command2 = 58,
        .scenarios = kPageForm,
        .open =
            [this] {
                TerminalSettingsTabsScreen* tabs = openSettingsTab<WatchRingModeScreen>(2, 1);
                testsupport::tap(settingsPage<WatchRingModeScreen>()->shakeBtn());
                return tabs;
            },
        .button = [this] { return tabsRightButton(); },
        .change =
            [this] { testsupport::tap(settingsPage<WatchRingModeScreen>()->bellAndShakeBtn()); },
        .carriesChange =
            [this](const QVariantMap& c) {
                (void)this;
                return c.value("pattern").toString() != QStringLiteral("2");
            },
        .flow = [this] { return newestFlow(settingsPage<WatchRingModeScreen>()); },
    });

    // The watch's own number (7/63), typed anew and saved by the bar's button.
    table.push_back({
        .name = "terminal number",
        .scene = "LocationSetting/CGTerminalBasiceSettingViewController",
        .command = 7,
        .command2 = 63,
        .scenarios = kPageForm,
        .open =
            [this] {
                TerminalSettingsTabsScreen* tabs =
                    openSettingsTab<TerminalBasicSettingsScreen>(2, 2);
                testsupport::tapAndRetype(
                    settingsPage<TerminalBasicSettingsScreen>()->telTextField(),
                    QStringLiteral("13911113333"));
                return tabs;
            },
        .button = [this] { return tabsRightButton(); },
        .change =
            [this] {
                testsupport::tapAndRetype(
                    settingsPage<TerminalBasicSettingsScreen>()->telTextField(),
                    marks.nextNumber());
            },
        .carriesChange = markInContext(),
        .flow = [this] { return newestFlow(settingsPage<TerminalBasicSettingsScreen>()); },
    });

    // A new silent period from the list's editor (7/26), another day added.
    table.push_back({
        .name = "new silent period",
        .scene = "LocationSetting/AddNewSilentViewController",
        .command = 7,
        .command2 = 26,
        .scenarios = kNewRecordForm,
        .makesRecord = true,
        .open =
            [this] {
                openSettingsTab<SilentPeriodsScreen>(1, 0);
                settingsPage<SilentPeriodsScreen>()->gotoAddSilentViewController();
                auto* editor = topAs<PeriodEditorScreen>();
                RepeatSelector* days = editor->repeatSelector();
                testsupport::tap(days->buttons().at(0));
                testsupport::tap(days->buttons().at(2));
                editor->datePicker()->setTime(QTime(22, 0));
                editor->endTimeBtbClicked();
                editor->datePicker()->setTime(QTime(6, 5));
                return editor;
            },
        .button = [this] { return topAs<PeriodEditorScreen>()->rightBtnItem(); },
        .change =
            [this] {
                testsupport::tap(topAs<PeriodEditorScreen>()->repeatSelector()->buttons().at(4));
            },
        .carriesChange =
            [](const QVariantMap& c) {
                return c.value("mt_silence")
                    .toMap()
                    .value("day")
                    .toString()
                    .contains(QLatin1Char('5'));
            },
        .flow = [this] { return topAs<PeriodEditorScreen>()->saveFlow(); },
    });

    // A new reminder of the watch (7/61), its time moved.
    table.push_back({
        .name = "new reminder",
        .scene = "LocationSetting/CGCNetAddAlertViewController",
        .command = 7,
        .command2 = 61,
        .scenarios = kNewRecordForm,
        .makesRecord = true,
        .open =
            [this] {
                logIn("parent", 1);
                grantTerminalSettings();
                auto* editor = push<WatchReminderEditorScreen>(
                    "LocationSetting", "CGCNetAddAlertViewController", {{"imei", kSettingsImei}});
                editor->LabelledDatePicker(editor->datePicker(),
                                           QDateTime(QDate(2027, 1, 2), QTime(7, 0)));
                return editor;
            },
        .button = [this] { return topAs<WatchReminderEditorScreen>()->rightBtnItem(); },
        .change =
            [this] {
                auto* editor = topAs<WatchReminderEditorScreen>();
                editor->LabelledDatePicker(editor->datePicker(),
                                           QDateTime(QDate(2027, 1, 2), QTime(8, 0)));
            },
        .carriesChange =
            [](const QVariantMap& c) {
                return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(c)).toJson())
                    .contains(QStringLiteral("08:00"));
            },
        .flow = [this] { return topAs<WatchReminderEditorScreen>()->saveFlow(); },
    });

    // The watch's partners saved together (7/66, one request each), a number typed anew.
    table.push_back({
        .name = "partners save",
        .scene = "Main/CGPartnerListViewController",
        .command = 7,
        .command2 = 66,
        .requestsPerPress = 3,
        .scenarios = kPageForm,
        .open = [this] { return openPartners(); },
        .button = [this] { return topAs<WatchPartnerListScreen>()->rightBtnItem(); },
        .change =
            [this] {
                auto* partners = topAs<WatchPartnerListScreen>();
                auto* cell = found(qobject_cast<WatchPartnerCell*>(
                                       partners->tableView()->cellForRow(IndexPath{0, 0})),
                                   "the partner's row");
                testsupport::tapAndRetype(cell->telTF(), marks.nextNumber());
            },
        .carriesChange = markInContext(),
        .flow = [this] { return topAs<WatchPartnerListScreen>()->saveFlow(); },
    });

    // A partner deleted from the watch's list (7/53), its row slid open.
    table.push_back({
        .name = "partner delete",
        .scene = "Main/CGPartnerListViewController",
        .command = 7,
        .command2 = 53,
        .scenarios = kNoChange,
        .flowMadeOnPress = true,
        .open = [this] { return openPartners(); },
        .prepare = [this] { topAs<WatchPartnerListScreen>()->swipe().openRow(0); },
        .button = [this]() -> QWidget* {
            auto* cell = qobject_cast<SwipeActionCell*>(
                topAs<WatchPartnerListScreen>()->tableView()->cellForRow({0, 0}));
            return found(cell, "the partner's row")->actions().value(0);
        },
        .flow = [this] { return newestFlow(topAs<WatchPartnerListScreen>()); },
    });

    // The older screen of all the card's lists (7/14), a family number typed anew.
    table.push_back({
        .name = "card's lists save",
        .scene = "Main/PhoneNumberSettingViewController",
        .command = 7,
        .command2 = 14,
        .scenarios = kPageForm,
        .open =
            [this] {
                logIn("parent", 1);
                grantTerminalSettings();
                QFile::remove(StudentCardPhoneListsScreen::editCopyPath());
                auto* lists = push<StudentCardPhoneListsScreen>(
                    "Main", "PhoneNumberSettingViewController", {{"imei", kCard}});
                waitUntil([lists] { return lists->form()->isLoaded(); });
                lists->showOrHideSection(0);
                return lists;
            },
        .button = [this] { return topAs<StudentCardPhoneListsScreen>()->rightBtnItem(); },
        .change =
            [this] {
                testsupport::tapAndRetype(
                    testsupport::child<QLineEdit*>(
                        topAs<StudentCardPhoneListsScreen>()->tableView(), "phoneNOTextField"),
                    marks.nextNumber());
            },
        .carriesChange = markInContext(),
        .flow = [this] { return topAs<StudentCardPhoneListsScreen>()->saveFlow(); },
    });

    // The card's hands-free switch (7/19): after a lost answer it shows its old state again.
    table.push_back({
        .name = "hands-free switch",
        .scene = "Main/CGMainFamilyCommunicateVC",
        .command = 7,
        .command2 = 19,
        .scenarios = kSwitchShowingOldState,
        .flowMadeOnPress = true,
        .open =
            [this] {
                logIn("parent", 1);
                grantTerminalSettings();
                auto* menu = push<PhoneListsScreen>("Main", "CGMainFamilyCommunicateVC",
                                                    {{"imei", kCard}, {"type", 1}});
                waitUntil([menu] { return menu->form()->isLoaded(); });
                return menu;
            },
        .button =
            [this] { return found(topAs<PhoneListsScreen>()->handsFreeSwitch(), "the switch"); },
        .flow = [this] { return newestFlow(topAs<PhoneListsScreen>()); },
    });
    return table;
}

std::vector<Row> WriteFlowTableTest::locationRows()
{
    using namespace writeflowtable;
    std::vector<Row> table;

    // A fence of the watch changed in its editor (7/30): another radius.
    auto radius = std::make_shared<int>(0);
    table.push_back({
        .name = "fence edit",
        .scene = "Main/AddNewFenceViewController",
        .command = 7,
        .command2 = 30,
        .scenarios = kPageForm,
        .open =
            [this] {
                FenceEditorScreen* editor = openFenceEdit();
                chooseRadius(editor, 1);
                return editor;
            },
        .button = [this] { return topAs<FenceEditorScreen>()->rightBtnItem(); },
        .change =
            [this, radius] {
                chooseRadius(topAs<FenceEditorScreen>(), 4);
                *radius = topAs<FenceEditorScreen>()->fenceRadius();
            },
        .carriesChange =
            [radius](const QVariantMap& c) {
                return c.value("mt_fence").toMap().value("radius").toInt() == *radius;
            },
        .flow = [this] { return topAs<FenceEditorScreen>()->saveFlow(); },
    });

    // A new fence of the watch (7/30), named by the place service: another radius.
    auto newRadius = std::make_shared<int>(0);
    table.push_back({
        .name = "new fence",
        .scene = "Main/AddNewFenceViewController",
        .command = 7,
        .command2 = 30,
        .scenarios = kNewRecordForm,
        .makesRecord = true,
        .open =
            [this] {
                logIn("parent", 1);
                grantTerminalSettings();
                qputenv("LUMAPOST_GEOCODER",
                        "http://127.0.0.1:" + QByteArray::number(server.httpPort()));
                qputenv("LUMAPOST_POSITION", "39.90275,116.39010");
                auto* editor = push<FenceEditorScreen>("Main", "AddNewFenceViewController",
                                                       {{"IMEI", kWatch}, {"fenceId", 0}});
                waitUntil([editor] { return !editor->fenceName().isEmpty(); });
                chooseRadius(editor, 3);
                return editor;
            },
        .button = [this] { return topAs<FenceEditorScreen>()->rightBtnItem(); },
        .change =
            [this, newRadius] {
                chooseRadius(topAs<FenceEditorScreen>(), 1);
                *newRadius = topAs<FenceEditorScreen>()->fenceRadius();
            },
        .carriesChange =
            [newRadius](const QVariantMap& c) {
                return c.value("mt_fence").toMap().value("radius").toInt() == *newRadius;
            },
        .flow = [this] { return topAs<FenceEditorScreen>()->saveFlow(); },
    });

    // A fence deleted from one terminal's list (7/30), its row slid open.
    table.push_back({
        .name = "fence delete, one terminal's list",
        .scene = "LocationSetting/FenceSettingViewController",
        .command = 7,
        .command2 = 30,
        .scenarios = kNoChange,
        .open =
            [this] {
                logIn("parent", 1);
                grantTerminalSettings();
                auto* list = push<TerminalFenceListScreen>(
                    "LocationSetting", "FenceSettingViewController", {{"imei", kWatch}});
                waitUntil([list] { return !list->kit()->isLoading(); });
                return list;
            },
        .button =
            [this] {
                return rowAction(topAs<TerminalFenceListScreen>()->tableView(), IndexPath{0, 1},
                                 QStringLiteral("删除"));
            },
        .flow = [this] { return topAs<TerminalFenceListScreen>()->actions()->deleteFlow(); },
    });

    // A fence deleted from the list of every terminal's fences (7/30), its row slid open.
    table.push_back({
        .name = "fence delete, all terminals' list",
        .scene = "Main/CGMainFenceViewController",
        .command = 7,
        .command2 = 30,
        .scenarios = kNoChange,
        .open =
            [this] {
                logIn("parent", 1);
                grantTerminalSettings();
                auto* list = push<FenceListScreen>("Main", "CGMainFenceViewController");
                waitUntil([list] { return !list->kit()->isLoading(); });
                writeflowtable::settle();
                return list;
            },
        .button =
            [this] {
                // The second terminal's fences, its section opened.
                auto* list = topAs<FenceListScreen>();
                if (list->isCollapsed(1)) {
                    list->showOrHideSection(1);
                }
                waitUntil([list] { return list->tableView()->numberOfRows(1) > 0; });
                return rowAction(list->tableView(), IndexPath{1, 0}, QStringLiteral("删除"));
            },
        .flow = [this] { return topAs<FenceListScreen>()->actions()->deleteFlow(); },
    });

    // Listening to the watch from its footprints' toolbar (7/51).
    table.push_back({
        .name = "footprints listen",
        .scene = "Map/MapFootPrintsViewController",
        .command = 7,
        .command2 = 51,
        .scenarios = kNoChange,
        .open = [this] { return openFootprints(); },
        .button = [this] { return footprintsTool(6); },
        .flow = [this] { return topAs<FootprintsScreen>()->watchCommands()->listenFlow(); },
    });

    // Ringing the watch from its footprints' toolbar (7/52), agreed in its question.
    table.push_back({
        .name = "footprints find",
        .scene = "Map/MapFootPrintsViewController",
        .command = 7,
        .command2 = 52,
        .scenarios = kNoChange,
        .open = [this] { return openFootprints(); },
        .prepare =
            [this] {
                testsupport::tap(footprintsTool(5));
                waitForAlert(kRingQuestion);
            },
        .button = [] { return alertButton(kRingQuestion, "寻找手表"); },
        .flow = [this] { return topAs<FootprintsScreen>()->watchCommands()->ringFlow(); },
    });

    // A child's default terminal chosen in the map's chooser (7/64): the child's other terminal
    // is the change.
    struct TerminalChoice {
        QStringList imeis; // the child's two terminals
        int chosen = 0;
        QString current() const { return imeis.value(chosen); }
    };
    auto terminalChoice = std::make_shared<TerminalChoice>();
    table.push_back({
        .name = "map's terminal choice",
        .scene = "Map/MapLocationViewController",
        .command = 7,
        .command2 = 64,
        .scenarios = kChoice | OpenedWhileUnanswered | SavedAfterRestart | QuitAgainBeforeItLands,
        .open =
            [this, terminalChoice] {
                if (!writeflowtable::heldOnPurpose()) {
                    *terminalChoice = {};
                }
                logIn("parent", 1);
                // No desktop location service here: the phone's position fails at once.
                qputenv("LUMAPOST_POSITION", "none");
                auto* map = push<LocationMapScreen>("Map", "MapLocationViewController",
                                                    {{"identityType", 1}});
                waitUntil([map] { return map->curChildModel() != nullptr; });
                return map;
            },
        .prepare =
            [this, terminalChoice] {
                auto* map = topAs<LocationMapScreen>();
                testsupport::tap(map->rightBtnItem());
                // The chooser lists the terminals as read now.
                waitUntil([map] {
                    return map->terminalsView() && map->terminalsView()->isVisible() &&
                           map->terminalsView()->datas().size() >= 3 &&
                           writeflowtable::requestsIdle();
                });
                QCoreApplication::processEvents();
                if (!terminalChoice->imeis.isEmpty()) {
                    return;
                }
                const QList<ChildrenModelPtr> rows =
                    found(map->terminalsView(), "the chooser")->datas();
                for (int i = 0; i < rows.size() && terminalChoice->imeis.isEmpty(); ++i) {
                    for (int j = 0; j < i; ++j) {
                        if (rows.at(i)->childId == rows.at(j)->childId) {
                            terminalChoice->imeis = {rows.at(j)->terminalModel.IMEIText,
                                                     rows.at(i)->terminalModel.IMEIText};
                            break;
                        }
                    }
                }
            },
        .button = [this, terminalChoice]() -> QWidget* {
            TerminalChooserView* chooser =
                found(topAs<LocationMapScreen>()->terminalsView(), "the chooser");
            const QList<ChildrenModelPtr> rows = chooser->datas();
            for (int i = 0; i < rows.size(); ++i) {
                if (rows.at(i)->terminalModel.IMEIText == terminalChoice->current()) {
                    chooser->terminalsTableView()->scrollToRow(
                        IndexPath{0, i}, TableView::ScrollPosition::Top, false);
                    QCoreApplication::processEvents();
                    return chooser->terminalsTableView()->cellForRow(IndexPath{0, i});
                }
            }
            testsupport::nothingFound(QStringLiteral("a child's terminal to choose"));
        },
        .change = [terminalChoice] { terminalChoice->chosen = 1 - terminalChoice->chosen; },
        .carriesChange =
            [terminalChoice](const QVariantMap& c) {
                return c.value("imei").toString() == terminalChoice->current();
            },
    });

    return table;
}

std::vector<Row> WriteFlowTableTest::messageRows()
{
    using namespace writeflowtable;
    std::vector<Row> table;

    // A new notice to class 101 written in the compose screen (10/4), its text added to; the
    // older publisher makes the same notice.
    table.push_back(onComposeScreen({
        .name = "compose: new notice",
        .scene = "Notification/PublishViewController",
        .command = 10,
        .command2 = 4,
        .scenarios = kNewRecordForm | PictureFromNewForm | FromTheOtherScreen,
        .makesRecord = true,
        .changeCommand = 10,
        .changeCommand2 = 5,
        .open = [this] { return openComposeNotice(); },
        .addPicture = [this] { chooseAlbumPicture(); },
        .openOther = [this] { return openOlderNotice(); },
        .otherButton = [this] { return topAs<NoticePublishScreen>()->rightBtnItem(); },
    }));

    // The same new notice written in the older publisher (10/4), its text added to; the compose
    // screen makes the same notice.
    table.push_back({
        .name = "older publisher: new notice",
        .scene = "Notification/NotificationPubishVC",
        .command = 10,
        .command2 = 4,
        .scenarios = kNewRecordForm | PictureFromNewForm | FromTheOtherScreen,
        .makesRecord = true,
        .changeCommand = 10,
        .changeCommand2 = 5,
        .open = [this] { return openOlderNotice(); },
        .button = [this] { return topAs<NoticePublishScreen>()->rightBtnItem(); },
        .change = [this] { typeAtEnd(topAs<NoticePublishScreen>()->contentView(), marks.next()); },
        .carriesChange = markInContext(),
        .flow = [this] { return newestFlow(topAs<NoticePublishScreen>()); },
        .addPicture = [this] { chooseAlbumPicture(); },
        .openOther = [this] { return openComposeNotice(); },
        .otherButton = [this] { return topAs<ComposeScreen>()->rightBtnItem(); },
    });

    // A notice of the teacher changed in the compose screen (10/5), its text added to.
    table.push_back(onComposeScreen({
        .name = "compose: notice change",
        .scene = "Notification/PublishViewController",
        .command = 10,
        .command2 = 5,
        .scenarios = kPageForm,
        .open =
            [this] {
                logIn("teacher", 0);
                const QString id = publishedNotice();
                auto* compose = push<ComposeScreen>(
                    "Notification", "PublishViewController",
                    {{"controllerType", 2}, {"publishType", 1}, {"mes_id", id.toInt()}});
                waitUntil([compose] { return compose->chooseGradeId() == QStringLiteral("101"); });
                writeflowtable::settle();
                return compose;
            },
    }));

    // A notice of the teacher changed in the older publisher (10/5), its text added to.
    table.push_back({
        .name = "older publisher: notice change",
        .scene = "Notification/NotificationPubishVC",
        .command = 10,
        .command2 = 5,
        .scenarios = kPageForm,
        .open =
            [this] {
                logIn("teacher", 0);
                const QString id = publishedNotice();
                auto* older = push<NoticePublishScreen>(
                    "Notification", "NotificationPubishVC", {},
                    [id](NoticePublishScreen* screen) { screen->setNotiID(id); });
                waitUntil([older] { return !older->titleField()->text().isEmpty(); });
                writeflowtable::settle();
                return older;
            },
        .button = [this] { return topAs<NoticePublishScreen>()->rightBtnItem(); },
        .change = [this] { typeAtEnd(topAs<NoticePublishScreen>()->contentView(), marks.next()); },
        .carriesChange = markInContext(),
        .flow = [this] { return newestFlow(topAs<NoticePublishScreen>()); },
    });

    // A received notice deleted from the notice list (10/7), its row slid open and confirmed.
    table.push_back({
        .name = "notice delete",
        .scene = "Notification/NotificationViewController",
        .command = 10,
        .command2 = 7,
        .scenarios = kNoChange,
        .flowMadeOnPress = true,
        .open =
            [this] {
                logIn("teacher", 0);
                auto* list = push<NoticeListScreen>("Notification", "NotificationViewController");
                // The unread notices show first.
                waitUntil([list] {
                    return list->page(1) && !list->page(1)->kit()->isLoading() &&
                           !list->page(1)->listData().isEmpty();
                });
                writeflowtable::settle();
                return list;
            },
        .prepare =
            [this] {
                testsupport::tap(
                    rowAction(found(topAs<NoticeListScreen>()->page(1), "the list")->tableView(),
                              IndexPath{0, 0}, QStringLiteral("删除")));
                waitUntil([] { return !AlertPresenter::shareInstance().alertViews().isEmpty(); });
            },
        .button = []() -> QWidget* {
            const auto alerts = AlertPresenter::shareInstance().alertViews();
            return alerts.isEmpty() ? nullptr : alerts.last()->buttons().value(1);
        },
        .flow = [this] { return newestFlow(topAs<NoticeListScreen>()); },
    });

    // A new homework written in the compose screen from the homework list (5/5), its text added
    // to; the publisher of a class's day makes the same homework.
    table.push_back(onComposeScreen({
        .name = "compose: new homework",
        .scene = "Notification/PublishViewController",
        .command = 5,
        .command2 = 5,
        .scenarios = kNewRecordForm | PictureFromNewForm | FromTheOtherScreen,
        .makesRecord = true,
        .changeCommand = 5,
        .changeCommand2 = 4,
        .open =
            [this] {
                return openComposeHomework(QStringLiteral("1"), QStringLiteral("语文"),
                                           QStringLiteral("抄写生字"));
            },
        .addPicture = [this] { chooseAlbumPicture(); },
        .openOther =
            [this] {
                return openHomeworkPublisher(QStringLiteral("1"), QStringLiteral("抄写生字"));
            },
        .otherButton = [this] { return topAs<HomeworkPublishScreen>()->rightBtnItem(); },
    }));

    // A homework of the teacher changed in the compose screen from the list's "编辑" (5/4).
    table.push_back(onComposeScreen({
        .name = "compose: homework change",
        .scene = "Notification/PublishViewController",
        .command = 5,
        .command2 = 4,
        .scenarios = kPageForm,
        .open =
            [this] {
                logInForHomework();
                HomeworkListScreen* list = openHomeworkList();
                RowActionButton edit;
                edit.type = 1;
                edit.homework_id = ownHomework(list);
                list->deleteOrEditHomeworkWithButton(&edit);
                auto* compose = topAs<ComposeScreen>();
                waitUntil([compose] { return !compose->saveInputContext().isEmpty(); });
                writeflowtable::settle();
                return compose;
            },
    }));

    // A homework of the teacher deleted from the homework list (5/3), confirmed.
    table.push_back({
        .name = "homework delete",
        .scene = "GGHomework/CGHomeworkViewController",
        .command = 5,
        .command2 = 3,
        .scenarios = kNoChange,
        .flowMadeOnPress = true,
        .open =
            [this] {
                logInForHomework();
                return openHomeworkList();
            },
        .prepare =
            [this] {
                auto* list = topAs<HomeworkListScreen>();
                RowActionButton remove;
                remove.type = 0;
                remove.homework_id = ownHomework(list);
                list->deleteOrEditHomeworkWithButton(&remove);
                waitForAlert(kHomeworkDeleteQuestion);
            },
        .button = [] { return alertButtonAt(kHomeworkDeleteQuestion, 1); },
        .flow = [this] { return newestFlow(topAs<HomeworkListScreen>()); },
    });

    // A homework for class 101 from the class's day (5/5): a subject chosen, its text added to;
    // the compose screen of the homework list makes the same homework.
    table.push_back({
        .name = "homework publisher: new homework",
        .scene = "Homework/PublishHomework_Main_VC",
        .command = 5,
        .command2 = 5,
        .scenarios = kNewRecordForm | PictureFromNewForm | FromTheOtherScreen,
        .makesRecord = true,
        .changeCommand = 5,
        .changeCommand2 = 4,
        .open =
            [this] {
                return openHomeworkPublisher(QStringLiteral("2"),
                                             QStringLiteral("班级日程里布置的作业"));
            },
        .button = [this] { return topAs<HomeworkPublishScreen>()->rightBtnItem(); },
        .change = [this] { typeAtEnd(topAs<HomeworkPublishScreen>()->textView(), marks.next()); },
        .carriesChange = markInContext(),
        .flow = [this] { return topAs<HomeworkPublishScreen>()->writeFlow(); },
        .addPicture = [this] { chooseAlbumPicture(); },
        .openOther =
            [this] {
                return openComposeHomework(QStringLiteral("2"), QStringLiteral("数学"),
                                           QStringLiteral("班级日程里布置的作业"));
            },
        .otherButton = [this] { return topAs<ComposeScreen>()->rightBtnItem(); },
    });
    return table;
}

std::vector<Row> WriteFlowTableTest::appRows()
{
    using namespace writeflowtable;
    std::vector<Row> table;

    // The account's user name on the profile (3/11), typed anew.
    table.push_back({
        .name = "profile user name",
        .scene = "Setting/PersonMaterialVC",
        .command = 3,
        .command2 = 11,
        .scenarios = kPageForm,
        .flowMadeOnPress = true,
        .open =
            [this] {
                logIn("teacher", 0);
                auto* profile = push<ProfileScreen>("Setting", "PersonMaterialVC");
                testsupport::tapAndRetype(found(profile->userNameField(), "the user name"),
                                          QStringLiteral("wangli2"));
                return profile;
            },
        .button = [this] { return topAs<ProfileScreen>()->rightBtnItem(); },
        .change =
            [this] {
                testsupport::tapAndRetype(topAs<ProfileScreen>()->userNameField(),
                                          QStringLiteral("wangli") + marks.next());
            },
        .carriesChange = markInContext(),
        .flow = [this] { return newestFlow(topAs<ProfileScreen>()); },
    });

    // A student's password set by the teacher (3/7), typed anew.
    table.push_back(onSetPasswordForm({
        .name = "student password",
        .scene = "Setting/ManageStudentMaterialVC",
        .command = 3,
        .command2 = 7,
        .scenarios = kPageForm,
        .flowMadeOnPress = true,
        // The password sent before now logs the student in, not the one typed since.
        .toldOverChange = QStringLiteral("之前提交的密码已生效"),
        .open =
            [this] {
                logIn("teacher", 0);
                const QString student = QString::number(seed.students().first().uid);
                auto* password = push<SetPasswordScreen>("Setting", "ManageStudentMaterialVC");
                password->setForm(0);
                password->setStudent_uid(student);
                waitUntil([password] { return password->passwordField() != nullptr; });
                testsupport::tapAndType(password->passwordField(), QStringLiteral("abc123"));
                testsupport::tapAndType(password->repeatField(), QStringLiteral("abc123"));
                return password;
            },
    }));

    // The user's own password (3/7) from 我, typed anew: a success ends the session.
    table.push_back(onSetPasswordForm({
        .name = "own password",
        .scene = "Setting/ManageStudentMaterialVC",
        .command = 3,
        .command2 = 7,
        .scenarios = kPageForm,
        .flowMadeOnPress = true,
        // The password sent before now logs in, not the one typed since.
        .toldOverChange = QStringLiteral("之前提交的密码已生效"),
        .open =
            [this] {
                logIn("teacher", 0);
                auto* password =
                    push<SetPasswordScreen>("Setting", "ManageStudentMaterialVC", {{"form", 1}});
                waitUntil([password] { return password->passwordField() != nullptr; });
                testsupport::tapAndType(password->passwordField(), QStringLiteral("abc123"));
                testsupport::tapAndType(password->repeatField(), QStringLiteral("abc123"));
                return password;
            },
    }));

    // A new account's password after its phone number was checked (3/30), typed anew.
    table.push_back(onNewPasswordForm(
        {
            .name = "registration password",
            .scene = "Main/InputPasswordViewController",
            .command = 3,
            .command2 = 30,
            .scenarios = kNewRecordForm,
            .makesRecord = true,
            .flowMadeOnPress = true,
            // A number registers once: the account the first press made is the answer to the
            // second, which would only be told that the number is taken; the user learns which
            // password the account has.
            .changeAnsweredByFirst = QStringLiteral("注册成功，之前提交的密码已生效"),
        },
        [](NewPasswordScreen* screen) {
            screen->setInputPWDType(0);
            screen->setTelStr(QStringLiteral("13912345678"));
        }));

    // A forgotten password set anew (3/7), typed anew.
    table.push_back(onNewPasswordForm(
        {
            .name = "forgotten password",
            .scene = "Main/InputPasswordViewController",
            .command = 3,
            .command2 = 7,
            .scenarios = kPageForm,
            .flowMadeOnPress = true,
            // The password sent before now logs in, not the one typed since.
            .toldOverChange = QStringLiteral("之前提交的密码已生效"),
            .waitsForLastRun = true,
        },
        [](NewPasswordScreen* screen) {
            screen->setInputPWDType(1);
            screen->setUid(1002);
        }));
    return table;
}

std::vector<Row> WriteFlowTableTest::sessionRows()
{
    using namespace writeflowtable;
    std::vector<Row> table;

    // The switches of 设置 kept on the service.
    table.push_back(settingsScreenSwitchRow("设置: public phone number switch", 13,
                                            SettingsScreen::kPhoneNumberTag, "tel_published"));
    table.push_back(
        settingsScreenSwitchRow("设置: push switch", 12, SettingsScreen::kPushTag, "getting"));

    // The identity in use chosen on 切换身份 (3/34): choosing the other card is the change. No
    // read shows which identity the service holds: after a restart a choice waits for the held
    // one.
    auto card = std::make_shared<int>(1);
    table.push_back({
        .name = "identity choice",
        .scene = "Main/UserIdentityChooseViewController",
        .command = 3,
        .command2 = 34,
        .scenarios = kChoice | OpenedWhileUnanswered | SavedAfterRestart | QuitAgainBeforeItLands,
        .open =
            [this, card] {
                if (!writeflowtable::heldOnPurpose()) {
                    *card = 1;
                }
                logIn("multi", 0);
                // As 我 opens it; with no home under it the chooser stays after a choice.
                auto* chooser = push<IdentityChooserScreen>(
                    "Main", "UserIdentityChooseViewController", {{"jumpType", 1}});
                waitUntil([chooser] { return chooser->cellForItemAtIndexPath({0, 1}) != nullptr; });
                return chooser;
            },
        .button =
            [this, card] {
                return topAs<IdentityChooserScreen>()->cellForItemAtIndexPath({0, *card});
            },
        .change = [card] { *card = 1 - *card; },
        .carriesChange =
            [card](const QVariantMap& c) {
                const BaseUser::IdentityList identities =
                    BaseUser::shareInstance().userIndentityArr().value_or(BaseUser::IdentityList());
                if (*card >= identities.size()) {
                    return false;
                }
                const auto& chosen = identities.at(*card);
                return c.value("type").toString() == chosen->user_type().toString() &&
                       c.value("uid_child").toString() == chosen->uid_child().toString();
            },
        .waitsForLastRun = true,
    });
    return table;
}

// Every screen a storyboard makes is opened as the app opens it, for a teacher and for a parent,
// and looked at once loaded: each that owns write flows (or the settings form that makes one
// per press) has its rows in the table, at least one for each flow it made by then; a screen
// that makes its flows only at a press says so in its rows. A screen a storyboard does not make
// (pushed by its opener) is in the table under its class name, and not looked at here.
TEST_F(WriteFlowTableTest, EveryScreenThatWritesHasItsRows)
{
    std::map<QString, int> rowsMadeWithScreen; // scene: rows whose flow the screen makes at once
    std::set<QString> inTable;
    for (const Row& row : allRows()) {
        inTable.insert(row.scene);
        rowsMadeWithScreen[row.scene] += row.flowMadeOnPress ? 0 : 1;
        if (row.scene.contains(QLatin1Char('/'))) {
            const QStringList parts = row.scene.split(QLatin1Char('/'));
            EXPECT_TRUE(Storyboard::hasScene(parts.at(0), parts.at(1)))
                << "a row for a scene no storyboard has: " << row.scene.toStdString();
        }
    }
    const QList<Storyboard::Scene> scenes = Storyboard::scenes();
    ASSERT_FALSE(scenes.isEmpty());
    struct Owned {
        QString screen;
        qsizetype flows = 0;
        qsizetype forms = 0;
    };
    std::map<QString, Owned> owners; // scene: the most it owned for either identity
    for (const auto& [user, userType] :
         {std::pair{QStringLiteral("teacher"), 0}, std::pair{QStringLiteral("parent"), 1}}) {
        logIn(user, userType);
        for (const Storyboard::Scene& scene : scenes) {
            const QString key = scene.name + QLatin1Char('/') + scene.identifier;
            QPointer<ViewController> screen = Storyboard::instantiate(scene.name, scene.identifier);
            ASSERT_TRUE(screen) << key.toStdString();
            nav->pushViewController(screen, false);
            writeflowtable::settle();
            if (screen) {
                Owned& owned = owners[key];
                owned.screen = QLatin1String(screen->metaObject()->className());
                owned.flows = std::max(owned.flows, screen->findChildren<WriteFlow*>().size());
                owned.forms = std::max(owned.forms, screen->findChildren<SettingsForm*>().size());
            }
            QCoreApplication::sendPostedEvents();
            AlertPresenter::shareInstance().removeAllObject();
            nav->popToRootViewController(false);
            writeflowtable::settle();
        }
    }
    for (const auto& [scene, owned] : owners) {
        const std::string what = scene.toStdString() + " (" + owned.screen.toStdString() + ": " +
                                 std::to_string(owned.flows) + " write flows, " +
                                 std::to_string(owned.forms) + " settings forms)";
        if ((owned.flows > 0 || owned.forms > 0) && !inTable.count(scene)) {
            ADD_FAILURE() << "a screen that writes has no row in the table: " << what;
        } else if (owned.flows > rowsMadeWithScreen[scene]) {
            ADD_FAILURE() << "a screen has more write flows than rows in the table: " << what
                          << ", " << rowsMadeWithScreen[scene] << " rows";
        }
    }
}

TEST_F(WriteFlowTableTest, LeaveWritesCountEachPressOnce)
{
    writeflowtable::walk(stage(), attendanceRows());
}

TEST_F(WriteFlowTableTest, GrowthWritesCountEachPressOnce)
{
    writeflowtable::walk(stage(), growthRows());
}

// The terminal's rows are walked in three cases, by the storyboard of their screens, so that each
// ends well within the time a case may take: the terminal list, the children and the older card
// pages; the settings tabs; the phone lists, the partners and any other.
TEST_F(WriteFlowTableTest, TerminalListAndChildWritesCountEachPressOnce)
{
    writeflowtable::walk(stage(), inStoryboards(terminalRows(), {"Setting"}));
}

TEST_F(WriteFlowTableTest, TerminalSettingsWritesCountEachPressOnce)
{
    writeflowtable::walk(stage(), inStoryboards(terminalRows(), {"LocationSetting"}));
}

TEST_F(WriteFlowTableTest, TerminalPhoneListWritesCountEachPressOnce)
{
    writeflowtable::walk(stage(),
                         inStoryboards(terminalRows(), {"Setting", "LocationSetting"}, false));
}

TEST_F(WriteFlowTableTest, LocationWritesCountEachPressOnce)
{
    writeflowtable::walk(stage(), locationRows());
}

TEST_F(WriteFlowTableTest, NoticeAndHomeworkWritesCountEachPressOnce)
{
    writeflowtable::walk(stage(), messageRows());
}

TEST_F(WriteFlowTableTest, AccountWritesCountEachPressOnce)
{
    writeflowtable::walk(stage(), appRows());
}

TEST_F(WriteFlowTableTest, SettingsAndIdentityWritesCountEachPressOnce)
{
    writeflowtable::walk(stage(), sessionRows());
}

// One row walked on its own while working on its flow: WRITEFLOW_ROW names it, and
// WRITEFLOW_SCENARIOS (hexadecimal, the Scenario bits) chooses its walks, all of its own when
// unset. Skipped without a name.
TEST_F(WriteFlowTableTest, OneRowNamedInTheEnvironment)
{
    const QString name = qEnvironmentVariable("WRITEFLOW_ROW");
    if (name.isEmpty()) {
        GTEST_SKIP() << "WRITEFLOW_ROW names no row";
    }
    bool ok = false;
    const unsigned mask = qEnvironmentVariable("WRITEFLOW_SCENARIOS").toUInt(&ok, 16);
    std::vector<Row> rows;
    for (Row row : allRows()) {
        if (QString::fromUtf8(row.name) == name) {
            if (ok) {
                row.scenarios = mask;
            }
            rows.push_back(row);
        }
    }
    ASSERT_FALSE(rows.empty()) << "no row named " << name.toStdString();
    writeflowtable::walk(stage(), rows);
}
} // namespace

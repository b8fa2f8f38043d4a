#pragma once
// The rules every press of every write obeys, walked for one write at a time against the
// in-process sandbox while it holds the write's answer past a short reply wait: a form changed
// after a lost answer and left unpressed is not closed by the late answer, nor told it was saved,
// nor does it lose the keyboard; pressed again as it was, nothing more is sent; a change pressed
// again goes once the first write has ended, and carries the change; a double click sends once;
// and a press that waits when its screen is left still goes once its turn comes, unless back
// asked first. A feature's rows say how to open their screen, change the form and press; the runner
// brings each situation about and reads what the service received and what the screen did.
//
// Header-only, like the sandbox fixture: it names the presenter, the navigation and the write
// flow, which only the screen tests link.
#include "net/Client.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/BarButtonItem.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"
#include "sandbox/SandboxServer.h"
#include "support/HeldReply.h"
#include "support/Lookup.h"
#include "support/RestartedRun.h"
#include "support/TestSupport.h"
#include "support/UserTyping.h"
#include "ui/BaseScreen.h"
#include "uicore/AlertPresenter.h"
#include "write/PressJournal.h"
#include "write/WriteFlow.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

namespace writeflowtable
{

// The situations a row is walked through.
enum Scenario : unsigned {
    // After a lost answer the form is changed and not pressed; then the late answer comes.
    ChangedAfterLostAnswer = 1u << 0,
    // Pressed again as it was after a lost answer: nothing more is sent.
    PressedAgainAfterLostAnswer = 1u << 1,
    // A change pressed again while the first write waits for its answer.
    ChangedAndPressedAgain = 1u << 2,
    // The press double-clicked.
    DoubleClicked = 1u << 3,
    // Pressed again (with the change, where the row has one) and back pressed while it waits.
    LeftWhileWaiting = 1u << 4,
    // A new record's form left after a lost answer, opened anew a minute later with the same
    // content and pressed: the record is made once.
    OpenedAnewLaterMinute = 1u << 5,
    // The same after a quit with the write held and a restart: the record is made once.
    PressedAgainAfterRestart = 1u << 6,
    // A quit with a save held, a restart, the page opened (it shows the service's data at once)
    // and saved with a change: the save goes at once, and the service ends with the change even
    // when the held save lands after it.
    SavedAfterRestart = 1u << 7,
    // The same, and the program quits again before the held save lands: after the next start the
    // service still ends with the change, within a few reads of the page, not at the bound.
    QuitAgainBeforeItLands = 1u << 8,
    // The page opened again while its save is unanswered: it shows what the service holds at
    // once and takes a change, which goes after the held save.
    OpenedWhileUnanswered = 1u << 9,
    // A new record with a picture, its form left after a lost answer, the same content with the
    // same picture on a form opened anew: made once.
    PictureFromNewForm = 1u << 10,
    // A new record whose first press landed after its form was left, the same content pressed on
    // a form opened anew: the user is asked before another is published, and says no.
    PressedAfterFirstLanded = 1u << 11,
    // The same record pressed on the other screen that makes it, while the first is held: made
    // once.
    FromTheOtherScreen = 1u << 12,
};
// What applies to each kind of write: a form (new record, edit, settings) has all; a write with
// nothing to change (a deletion, a decision) is pressed again as it was; a write made by
// choosing a row of a list (a child to bind) has no form left to change, choosing another row is
// its change; a switch that shows its old state again after a lost answer (the list loaded
// again) is pressed again for the same wish, and a double click on it is two wishes.
constexpr unsigned kForm = ChangedAfterLostAnswer | PressedAgainAfterLostAnswer |
                           ChangedAndPressedAgain | DoubleClicked | LeftWhileWaiting;
constexpr unsigned kNoChange = PressedAgainAfterLostAnswer | DoubleClicked | LeftWhileWaiting;
constexpr unsigned kChoice =
    PressedAgainAfterLostAnswer | ChangedAndPressedAgain | DoubleClicked | LeftWhileWaiting;
constexpr unsigned kSwitchShowingOldState = PressedAgainAfterLostAnswer | LeftWhileWaiting;
// A form that makes a record, and one that saves a page, meet a minute and a restart too.
constexpr unsigned kNewRecordForm =
    kForm | OpenedAnewLaterMinute | PressedAgainAfterRestart | PressedAfterFirstLanded;
constexpr unsigned kPageForm =
    kForm | SavedAfterRestart | QuitAgainBeforeItLands | OpenedWhileUnanswered;

// What back asks when leaving may lose a write: a lost answer, and what becomes of the press
// that waits for it.
inline const QString kLostAnswerLeaving = QStringLiteral("上次提交未收到答复，可能已经成功。");
inline const QString kWaitingPressGoes =
    QStringLiteral("刚才的提交正在等待上次的结果，退出后也不会取消。");
inline const QString kWaitingPressDropped =
    QStringLiteral("刚才的提交尚未发出，退出后将不再发出。");
inline const QString kConfirmLeaving = QStringLiteral("确认退出？");

struct Row {
    // How failures name the row.
    const char* name;
    // The scene whose screen owns the flow, as "storyboard/identifier" (the guard's key), or
    // the class name of a screen that no storyboard makes.
    QString scene;
    // The pair the write sends.
    int command = 0;
    int command2 = 0;
    // How many requests of the pair one press sends (a list saved item by item).
    int requestsPerPress = 1;
    unsigned scenarios = kForm;
    // The write makes a record: a late answer to a changed form tells the record was made.
    bool makesRecord = false;
    // The flow is made at the press (a list's switch or deletion), not with the screen.
    bool flowMadeOnPress = false;
    // What a late answer to a form changed since, and not pressed, tells where the write's
    // landing changes more than the form shows: which password now logs in, over a newer one
    // typed. Otherwise nothing but a record made is told over an unsaved change.
    QString toldOverChange = {};
    // A record made once for good (an account for a number): a change pressed while the first
    // waits is answered by the record the first made, told with this, and the form closes;
    // nothing more is sent.
    QString changeAnsweredByFirst = {};
    // A new record whose form, once the first press's record is known made, changes it: a change
    // pressed while the first waits goes as this pair (the record's change) after it.
    int changeCommand = 0;
    int changeCommand2 = 0;
    // A new record the service has no change for: a change pressed while the first waits asks
    // whether to publish it as another record once the first is known made, and the user says
    // yes.
    bool asksToPublishAnother = false;

    // Opens the screen, loaded and ready to press (a new record's form filled in); answers it.
    std::function<ViewController*()> open;
    // What comes before the press's last click (a row swiped open, a menu...).
    std::function<void()> prepare = {};
    // The widget of the press's last click.
    std::function<QWidget*()> button;
    // Changes what the next press sends, as the user does (a tap and typed keys for a text, a
    // tap on another choice).
    std::function<void()> change = {};
    // Whether a request's context carries the change; none where a press again is the same
    // press (a deletion, a switch showing its old state).
    std::function<bool(const QVariantMap& context)> carriesChange = {};
    // The flow the last press ran; none where no screen owns it (a like of a list's row, which
    // outlives the list): the runner then reads the service and what the user was told.
    std::function<WriteFlow*()> flow = {};
    // Adds a picture to the form, as the user does from the album (PictureFromNewForm).
    std::function<void()> addPicture = {};
    // The other screen that makes the same record, opened and filled in with the same content,
    // its button, and its flow (FromTheOtherScreen).
    std::function<ViewController*()> openOther = {};
    std::function<QWidget*()> otherButton = {};
    // No read can show what the service holds of the thing (a password): after a restart a save
    // waits for the last run's save to it, and goes once that can no longer land.
    bool waitsForLastRun = false;
    // A switch that stays as flipped, each press the opposite wish: after a restart its page shows
    // what the service holds, not the held save, so the save made then is two presses, the newest
    // asking again for what the held save changed away from.
    bool pressFlips = false;
};

// Where the rows run: the service, the screen on top, and a way back to an empty stack.
struct Stage {
    sandbox::SandboxServer* server = nullptr;
    std::function<ViewController*()> top;
    // Takes every screen off the stack and waits until nothing is left running.
    std::function<void()> reset;
};

// The requests of one pair in the order the service took them, and for each how many earlier
// ones had been answered when it arrived: a request sent only after an earlier one's end found
// it answered. Wraps the handler in place (a HeldReply's), and puts it back when it goes.
class PairTurns
{
public:
    PairTurns(sandbox::SandboxServer& server, int command, int command2)
        : m_server(server), m_command(command), m_command2(command2),
          m_inner(server.handler(command, command2))
    {
        const auto state = m_state;
        const auto inner = m_inner;
        server.setHandler(command, command2, [state, inner](const QVariantMap& request) {
            qsizetype arrival = 0;
            {
                QMutexLocker lock(&state->mutex);
                arrival = state->contexts.size();
                state->contexts.append(request.value(QStringLiteral("context")).toMap());
                state->answeredAtArrival.append(state->answered);
            }
            const QVariantMap reply = inner(request);
            QMutexLocker lock(&state->mutex);
            ++state->answered;
            state->completed.append(request.value(QStringLiteral("context")).toMap());
            state->completedArrivals.append(arrival);
            return reply;
        });
    }
    ~PairTurns() { m_server.setHandler(m_command, m_command2, m_inner); }
    PairTurns(const PairTurns&) = delete;
    PairTurns& operator=(const PairTurns&) = delete;

    int count() const
    {
        QMutexLocker lock(&m_state->mutex);
        return int(m_state->contexts.size());
    }
    QVariantMap context(int i) const
    {
        QMutexLocker lock(&m_state->mutex);
        return m_state->contexts.value(i);
    }
    // The contexts the service finished from the request it took first on, that one included
    // (none while it has not finished): a first request held, what the service ends holding is
    // among these. Known by its place, as a switch's presses repeat the same contexts.
    QList<QVariantMap> completedFromFirst() const
    {
        QMutexLocker lock(&m_state->mutex);
        const qsizetype at = m_state->completedArrivals.indexOf(0);
        return at < 0 ? QList<QVariantMap>() : m_state->completed.mid(at);
    }
    // The contexts the service finished, in order.
    QList<QVariantMap> completed() const
    {
        QMutexLocker lock(&m_state->mutex);
        return m_state->completed;
    }
    // How many earlier requests had been answered when request i arrived.
    int answeredBefore(int i) const
    {
        QMutexLocker lock(&m_state->mutex);
        return m_state->answeredAtArrival.value(i, -1);
    }

private:
    struct State {
        QMutex mutex;
        QList<QVariantMap> contexts;
        QList<int> answeredAtArrival;
        QList<QVariantMap> completed;
        // For each finished, its place in the order of arrival.
        QList<qsizetype> completedArrivals;
        int answered = 0;
    };
    sandbox::SandboxServer& m_server;
    int m_command;
    int m_command2;
    sandbox::SandboxServer::Handler m_inner;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The service holds its answer to the first request of one pair, as a write left open when the
// program quit, and answers every later one at once.
class HeldFirst
{
public:
    HeldFirst(sandbox::SandboxServer& server, int command, int command2)
        : m_server(server), m_command(command), m_command2(command2),
          m_own(server.handler(command, command2))
    {
        const auto state = m_state;
        const auto own = m_own;
        server.setHandler(command, command2, [state, own](const QVariantMap& request) {
            if (state->count.fetch_add(1) == 0) {
                {
                    QMutexLocker lock(&state->mutex);
                    state->held = request.value(QStringLiteral("context")).toMap();
                }
                testsupport::holdUntil(state->release, 60000);
                QVariantMap reply = own(request);
                state->landed.store(true);
                return reply;
            }
            return own(request);
        });
    }
    // The context of the request held.
    QVariantMap heldContext() const
    {
        QMutexLocker lock(&m_state->mutex);
        return m_state->held;
    }
    ~HeldFirst()
    {
        release();
        m_server.setHandler(m_command, m_command2, m_own);
    }
    HeldFirst(const HeldFirst&) = delete;
    HeldFirst& operator=(const HeldFirst&) = delete;

    bool arrived() const { return m_state->count.load() > 0; }
    int count() const { return m_state->count.load(); }
    void release() { m_state->release.store(true); }
    // The service has taken the request held.
    bool landed() const { return m_state->landed.load(); }

private:
    struct State {
        std::atomic<bool> release{false};
        std::atomic<bool> landed{false};
        std::atomic<int> count{0};
        QMutex mutex;
        QVariantMap held;
    };
    sandbox::SandboxServer& m_server;
    int m_command;
    int m_command2;
    sandbox::SandboxServer::Handler m_own;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The program quits and starts again: the writes still open are known only as the profile
// remembers them, their bound boundMs from now (a short one, so that a test sees it pass). A
// press that waited for its turn and has not gone keeps its own, longer bound: it is to go once
// what it waits for has ended.
inline void restartProgram(qint64 boundMs = PressJournal::boundMs())
{
    testsupport::restartWithOpenWrites(boundMs);
}

// Two clicks at one place as fast as a double click, through w's window as the platform delivers
// them: whatever the first click puts over w (an overlay, a sign) gets the second.
inline void doubleTap(QWidget* w)
{
    QWindow* window = testsupport::activeWindowOf(w);
    QWidget* top = w->window();
    const QPoint at = w->mapTo(top, w->rect().center());
    if (!testsupport::waitUntil(
            [&] {
                QWidget* hit = top->childAt(at);
                return hit == w || w->isAncestorOf(hit);
            },
            5000)) {
        throw testsupport::LookupFailed(
            ("something covers the double-clicked widget " + w->objectName()).toStdString());
    }
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

// The alert up with that message, or null.
inline AlertView* alertUp(const QString& message)
{
    for (AlertView* alert : AlertPresenter::shareInstance().alertViews()) {
        if (alert->name() == message || alert->text() == message) {
            return alert;
        }
    }
    return nullptr;
}

// Taps the button of the alert with that title, as the user does.
inline void tapAlertButton(AlertView* alert, const QString& title)
{
    for (QAbstractButton* button : alert->buttons()) {
        if (button->text() == title) {
            testsupport::tap(button);
            return;
        }
    }
    testsupport::nothingFound(QStringLiteral("button \"%1\" on \"%2\"").arg(title, alert->text()));
}

// The user reads the alerts up and taps them away: the one about the lost answer waits for
// "确定" over the screen.
inline void tapAlertsAway()
{
    QCoreApplication::sendPostedEvents();
    for (int i = 0; i < 5; ++i) {
        const QList<AlertView*> alerts = AlertPresenter::shareInstance().alertViews();
        if (alerts.isEmpty()) {
            return;
        }
        AlertView* alert = alerts.last();
        const QList<QAbstractButton*> buttons = alert->buttons();
        if (buttons.isEmpty()) {
            testsupport::waitUntil([alert = QPointer<AlertView>(alert)] { return !alert; }, 3000);
        } else {
            testsupport::tap(buttons.first());
        }
        QCoreApplication::sendPostedEvents();
    }
}

// The messages shown from now on are recorded afresh (notices close at once).
inline void recordMessagesAfresh()
{
    QCoreApplication::sendPostedEvents();
    AlertPresenter::setAutoDismissDelayForTesting(10);
}

inline QStringList messagesShown()
{
    QStringList messages;
    for (const auto& shown : AlertPresenter::shareInstance().shownAlertsForTesting()) {
        messages << shown.message;
    }
    return messages;
}

// While on, an exchange that starts gives up its reply after a moment: the runner turns it on
// only while the press's own write goes out and the service takes it, so nothing but that write
// loses its answer, and the answer is given up soon rather than after seconds of each walk.
inline void shortReplyWait(bool on)
{
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         on ? 300 : gateframes::kDefaultReplyTimeoutMs);
}

inline bool requestsIdle()
{
    return Client::shareInstance().usedOperations().isEmpty();
}

// While a walk keeps an answer held on purpose (a form opened anew while the first press may
// still land), settling waits only for what is on its way.
inline bool& heldOnPurpose()
{
    static bool held = false;
    return held;
}

// Until nothing is on its way and no late answer is awaited.
inline void settle()
{
    testsupport::waitUntil(
        [] {
            return requestsIdle() &&
                   (heldOnPurpose() || Client::shareInstance().lateReplies().keptCount() == 0);
        },
        30000);
    QCoreApplication::sendPostedEvents();
}

class Runner
{
public:
    Runner(const Stage& stage, const Row& row) : m_stage(stage), m_row(row) {}

    void run()
    {
        const struct {
            Scenario scenario;
            const char* name;
            void (Runner::*walk)();
        } walks[] = {
            {ChangedAfterLostAnswer, "changed after a lost answer, left unpressed",
             &Runner::changedAfterLostAnswer},
            {PressedAgainAfterLostAnswer, "pressed again as it was after a lost answer",
             &Runner::pressedAgainAfterLostAnswer},
            {ChangedAndPressedAgain, "changed and pressed again", &Runner::changedAndPressedAgain},
            {DoubleClicked, "double-clicked", &Runner::doubleClicked},
            {LeftWhileWaiting, "left while a press waits", &Runner::leftWhileWaiting},
            {OpenedAnewLaterMinute, "the same record from a form opened anew a minute later",
             &Runner::openedAnewLaterMinute},
            {PressedAgainAfterRestart, "the same record pressed again after a restart",
             &Runner::pressedAgainAfterRestart},
            {SavedAfterRestart, "a restart with a save held, then the page opened and saved",
             &Runner::savedAfterRestart},
            {QuitAgainBeforeItLands, "saved after a restart, quit again before the held lands",
             &Runner::quitAgainBeforeItLands},
            {OpenedWhileUnanswered, "the page opened again while its save is unanswered",
             &Runner::openedWhileUnanswered},
            {PictureFromNewForm, "the same record with a picture from a form opened anew",
             &Runner::pictureFromNewForm},
            {PressedAfterFirstLanded, "the same record pressed after the first landed",
             &Runner::pressedAfterFirstLanded},
            {FromTheOtherScreen, "the same record from the other screen that makes it",
             &Runner::fromTheOtherScreen},
        };
        for (const auto& walk : walks) {
            if (!(m_row.scenarios & walk.scenario)) {
                continue;
            }
            SCOPED_TRACE(std::string(m_row.name) + ": " + walk.name);
            // Each walk starts with a journal that knows nothing: the records an earlier walk
            // made are of another test's making. A thing with an open pair is read often.
            PressJournal::forgetAllForTesting();
            PressJournal::setReadIntervalForTesting(300);
            try {
                (this->*walk.walk)();
            } catch (const testsupport::LookupFailed& failed) {
                ADD_FAILURE() << failed.what();
            }
            shortReplyWait(false);
            Clock::setOffsetForTesting(0);
            WriteFlow::setLastRunLookUpIntervalForTesting(0);
            m_stage.reset();
            PressJournal::setReadIntervalForTesting(0);
        }
    }

private:
    ViewController* top() const { return m_stage.top(); }

    // The screen's way back: its own back button, or the bar's where it has none.
    static QWidget* backOf(ViewController* screen)
    {
        if (auto* base = qobject_cast<BaseScreen*>(screen); base && base->backBtnItem()) {
            return base->backBtnItem();
        }
        if (BarButtonItem* own = testsupport::found(screen, QStringLiteral("the screen"))
                                     ->navigationItem()
                                     ->leftBarButtonItem();
            own && own->customView()) {
            return own->customView();
        }
        NavigationController* nav =
            testsupport::found(screen, QStringLiteral("the screen"))->navigationController();
        return testsupport::found(nav, QStringLiteral("the screen's stack"))
            ->navigationBar()
            ->backButton();
    }

    ViewController* open()
    {
        ViewController* screen = m_row.open();
        EXPECT_TRUE(screen) << "the screen opened";
        settle();
        m_stage.server->clearRecords();
        recordMessagesAfresh();
        return screen;
    }

    QPointer<WriteFlow> flow() const { return m_row.flow ? m_row.flow() : nullptr; }

    void prepare()
    {
        if (m_row.prepare) {
            m_row.prepare();
        }
    }

    void tapButton()
    {
        testsupport::tap(testsupport::found(m_row.button(), QStringLiteral("the press's button")));
    }

    void press()
    {
        prepare();
        tapButton();
    }

    // Presses, the write's own requests going out under the short reply wait: what the press
    // opens first (a question, a list to choose from) loads as ever. An exchange takes its wait
    // as it starts, before the service has its request: once the service has them all, what the
    // screen sends next (the loads after the lost answer) waits as long as ever.
    template <class Held> void pressLosingAnswer(const Held& held)
    {
        prepare();
        shortReplyWait(true);
        tapButton();
        testsupport::waitUntil([&] { return held.count() >= m_row.requestsPerPress; }, 20000);
        shortReplyWait(false);
    }

    // Presses and waits until the service holds the write and the client has given up waiting
    // for its answer; the flow that sent it.
    QPointer<WriteFlow> pressAndLoseAnswer(const testsupport::HeldReply& held)
    {
        pressLosingAnswer(held);
        QPointer<WriteFlow> flow = this->flow();
        EXPECT_TRUE(flow || !m_row.flow) << "the press ran a flow";
        EXPECT_TRUE(testsupport::waitUntil(
            [&] {
                return held.arrived() &&
                       (m_row.flow ? flow && flow->isLastOutcomeUnknown()
                                   : messagesShown().contains(WriteFlow::unknownOutcomeText()));
            },
            20000))
            << "the write reached the service and its answer was lost";
        tapAlertsAway();
        // What the screen loads again after a lost answer has come before the user goes on.
        testsupport::waitUntil(requestsIdle);
        return flow;
    }

    // Presses, loses the answer, changes the form where asked and presses again; false where the
    // row has a flow and the first press's is gone.
    bool pressLoseAnswerAndPressAgain(const testsupport::HeldReply& held, bool changed)
    {
        const QPointer<WriteFlow> first = pressAndLoseAnswer(held);
        if (!first && m_row.flow) {
            return false;
        }
        if (changed) {
            changeForm();
        }
        press();
        return true;
    }

    // Presses the service received, each of requestsPerPress requests.
    int presses(const PairTurns& turns) const { return turns.count() / m_row.requestsPerPress; }

    void expectChangeSecond(const PairTurns& turns)
    {
        const int per = m_row.requestsPerPress;
        ASSERT_EQ(turns.count(), 2 * per) << "sent twice in all";
        EXPECT_GE(turns.answeredBefore(per), per) << "the second went after the first had ended";
        if (m_row.carriesChange) {
            bool firstCarries = false;
            bool secondCarries = false;
            for (int i = 0; i < per; ++i) {
                firstCarries = firstCarries || m_row.carriesChange(turns.context(i));
                secondCarries = secondCarries || m_row.carriesChange(turns.context(per + i));
            }
            EXPECT_FALSE(firstCarries) << "the first was as pressed";
            EXPECT_TRUE(secondCarries) << "the second carries the change";
        }
    }

    void changedAfterLostAnswer()
    {
        QPointer<ViewController> screen = open();
        ASSERT_TRUE(screen);
        testsupport::HeldReply held(*m_stage.server, m_row.command, m_row.command2);
        PairTurns turns(*m_stage.server, m_row.command, m_row.command2);
        QPointer<WriteFlow> flow = pressAndLoseAnswer(held);
        ASSERT_TRUE(flow || !m_row.flow);
        changeForm();
        // Where the change left the user typing, the late answer leaves the typing alone.
        QPointer<QWidget> typing = QApplication::focusWidget();
        recordMessagesAfresh();
        held.release();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !flow || !flow->isLastOutcomeUnknown(); }))
            << "the late answer came";
        settle();
        testsupport::processEventsFor(200);
        EXPECT_TRUE(screen && top() == screen) << "the changed form stays open";
        if (!m_row.toldOverChange.isEmpty()) {
            EXPECT_EQ(messagesShown(), QStringList{m_row.toldOverChange})
                << "told what took effect, over the unsaved change";
        } else if (!m_row.makesRecord) {
            EXPECT_EQ(messagesShown(), QStringList()) << "nothing told over the unsaved change";
        }
        // The user reads what was told (a record made) and goes on typing.
        tapAlertsAway();
        if (typing && screen && screen->isAncestorOf(typing)) {
            QWidget* now = QApplication::focusWidget();
            EXPECT_EQ(now, typing.data())
                << "the late answer took the keyboard from the changed form, to "
                << (now ? std::string(now->metaObject()->className()) + " \"" +
                              now->objectName().toStdString() + "\""
                        : std::string("nothing"));
        }
        EXPECT_EQ(presses(turns), 1) << "nothing more sent";
    }

    void changeForm()
    {
        if (m_row.change) {
            m_row.change();
        }
    }

    void pressedAgainAfterLostAnswer()
    {
        QPointer<ViewController> screen = open();
        ASSERT_TRUE(screen);
        testsupport::HeldReply held(*m_stage.server, m_row.command, m_row.command2);
        PairTurns turns(*m_stage.server, m_row.command, m_row.command2);
        ASSERT_TRUE(pressLoseAnswerAndPressAgain(held, false));
        testsupport::processEventsFor(200);
        EXPECT_EQ(held.count(), m_row.requestsPerPress)
            << "nothing more goes while the first is open";
        held.release();
        settle();
        testsupport::processEventsFor(200);
        EXPECT_EQ(presses(turns), 1) << "the same press is sent once";
    }

    void changedAndPressedAgain()
    {
        QPointer<ViewController> screen = open();
        ASSERT_TRUE(screen);
        testsupport::HeldReply held(*m_stage.server, m_row.command, m_row.command2);
        PairTurns turns(*m_stage.server, m_row.command, m_row.command2);
        ASSERT_TRUE(pressLoseAnswerAndPressAgain(held, true));
        testsupport::processEventsFor(200);
        EXPECT_EQ(held.count(), m_row.requestsPerPress)
            << "nothing more goes while the first is open";
        if (!m_row.changeAnsweredByFirst.isEmpty()) {
            recordMessagesAfresh();
            held.release();
            EXPECT_TRUE(testsupport::waitUntil([&] { return !screen || top() != screen; }))
                << "the form closed on the record the first made";
            settle();
            testsupport::processEventsFor(200);
            EXPECT_EQ(messagesShown(), QStringList{m_row.changeAnsweredByFirst});
            EXPECT_EQ(presses(turns), 1) << "nothing more sent";
            return;
        }
        if (m_row.changeCommand) {
            // The first press's record is known made: the change goes as its change.
            PairTurns changes(*m_stage.server, m_row.changeCommand, m_row.changeCommand2);
            held.release();
            EXPECT_TRUE(testsupport::waitUntil([&] { return changes.count() >= 1; }))
                << "the change goes as a change of the record the first made";
            settle();
            testsupport::processEventsFor(200);
            EXPECT_EQ(presses(turns), 1) << "the record is made once";
            ASSERT_EQ(changes.count(), 1);
            if (m_row.carriesChange) {
                EXPECT_TRUE(m_row.carriesChange(changes.context(0))) << "and carries the change";
            }
            return;
        }
        held.release();
        if (m_row.asksToPublishAnother) {
            QAbstractButton* publish = nullptr;
            EXPECT_TRUE(testsupport::waitUntil([&] {
                return (publish = buttonBeside(QStringLiteral("发布"), "发布")) != nullptr;
            })) << "asked whether to publish the change as another record";
            if (publish) {
                testsupport::tap(publish);
            }
        }
        testsupport::waitUntil([&] { return presses(turns) >= 2; });
        settle();
        testsupport::processEventsFor(200);
        expectChangeSecond(turns);
    }

    void doubleClicked()
    {
        QPointer<ViewController> screen = open();
        ASSERT_TRUE(screen);
        testsupport::HeldReply held(*m_stage.server, m_row.command, m_row.command2);
        PairTurns turns(*m_stage.server, m_row.command, m_row.command2);
        if (m_row.prepare) {
            m_row.prepare();
        }
        doubleTap(testsupport::found(m_row.button(), QStringLiteral("the press's button")));
        ASSERT_TRUE(testsupport::waitUntil([&] { return held.arrived(); }))
            << "the write reached the service";
        testsupport::processEventsFor(200);
        held.release();
        settle();
        testsupport::processEventsFor(200);
        EXPECT_EQ(presses(turns), 1) << "sent once";
    }

    void leftWhileWaiting()
    {
        QPointer<ViewController> screen = open();
        ASSERT_TRUE(screen);
        testsupport::HeldReply held(*m_stage.server, m_row.command, m_row.command2);
        PairTurns turns(*m_stage.server, m_row.command, m_row.command2);
        ASSERT_TRUE(pressLoseAnswerAndPressAgain(held, true));
        QPointer<WriteFlow> second = flow();
        if (m_row.flow) {
            ASSERT_TRUE(second);
            ASSERT_TRUE(testsupport::waitUntil([&] {
                return second && (second->isWaitingForEarlierWrite() || second->hasPendingPress());
            })) << "the second press waits";
        } else {
            // Long enough for a switch to tell its new state, once its slide has ended.
            testsupport::processEventsFor(400);
        }
        const bool drops = second && second->leavingDropsPress();
        // Pressed again as it was, the press sends nothing more: leaving loses nothing.
        const bool changed = bool(m_row.carriesChange);
        // The question says whether the press that waits goes on or is dropped with the screen
        // (a flow the row does not name may do either).
        const QString lostAnswer = second && second->isRemoval() ? QString() : kLostAnswerLeaving;
        QStringList questions;
        if (!second || !drops) {
            questions << lostAnswer + kWaitingPressGoes + kConfirmLeaving;
        }
        if (!second || drops) {
            questions << lostAnswer + kWaitingPressDropped + kConfirmLeaving;
        }
        const auto questionUp = [&questions]() -> AlertView* {
            for (const QString& question : questions) {
                if (AlertView* alert = alertUp(question)) {
                    return alert;
                }
            }
            return nullptr;
        };
        recordMessagesAfresh();
        testsupport::tap(backOf(screen));
        const bool asked = testsupport::waitUntil(
                               [&] { return questionUp() || !screen || top() != screen; }, 5000) &&
                           questionUp();
        if (asked) {
            tapAlertButton(questionUp(), QStringLiteral("退出"));
        } else if (screen && top() == screen) {
            QStringList up;
            for (AlertView* alert : AlertPresenter::shareInstance().alertViews()) {
                up << alert->text();
            }
            ADD_FAILURE() << "back neither left the screen nor asked while the press waited ("
                          << up.join(QLatin1Char('|')).toStdString() << ")";
            held.release();
            settle();
            return;
        } else if (changed) {
            EXPECT_FALSE(drops) << "a changed press that cannot go without its screen was left "
                                   "unasked";
        }
        EXPECT_TRUE(testsupport::waitUntil([&] { return !screen || top() != screen; }, 5000))
            << "back left the screen";
        held.release();
        const int expected = drops || !changed ? 1 : 2;
        testsupport::waitUntil([&] { return presses(turns) >= expected; });
        settle();
        testsupport::processEventsFor(200);
        if (drops) {
            EXPECT_EQ(presses(turns), 1) << "the press that could not go on was dropped";
        } else if (!changed) {
            EXPECT_EQ(presses(turns), 1) << "the same press is sent once";
        } else {
            expectChangeSecond(turns);
        }
    }

    // Leaves the screen by back, as the user does, answering "退出" where it asks.
    void leave(QPointer<ViewController> screen)
    {
        testsupport::tap(backOf(screen));
        const auto quitButton = []() -> QAbstractButton* {
            for (AlertView* alert : AlertPresenter::shareInstance().alertViews()) {
                for (QAbstractButton* button : alert->buttons()) {
                    if (button->text() == QStringLiteral("退出")) {
                        return button;
                    }
                }
            }
            return nullptr;
        };
        testsupport::waitUntil([&] { return quitButton() || !screen || top() != screen; }, 5000);
        if (QAbstractButton* quit = quitButton()) {
            testsupport::tap(quit);
        }
        ASSERT_TRUE(testsupport::waitUntil([&] { return !screen || top() != screen; }, 5000))
            << "back left the screen";
    }

    // The row's screen opened again, while an answer is still held: only what it asks is
    // waited for.
    ViewController* openAgain()
    {
        heldOnPurpose() = true;
        ViewController* screen = m_row.open();
        heldOnPurpose() = false;
        EXPECT_TRUE(screen) << "the screen opened again";
        testsupport::waitUntil(requestsIdle);
        recordMessagesAfresh();
        return screen;
    }

    // After the first press's form has gone (and, where asked, the program restarted), the form
    // opened anew with the same content is pressed: nothing more goes while the first may still
    // land, and once it has, the record is there once.
    void sameRecordFromFormOpenedAnew(bool restart, bool picture = false)
    {
        QPointer<ViewController> screen = open();
        ASSERT_TRUE(screen);
        if (picture) {
            ASSERT_TRUE(m_row.addPicture) << "the row adds a picture";
            m_row.addPicture();
        }
        testsupport::HeldReply held(*m_stage.server, m_row.command, m_row.command2);
        PairTurns turns(*m_stage.server, m_row.command, m_row.command2);
        pressAndLoseAnswer(held);
        ASSERT_NO_FATAL_FAILURE(leave(screen));
        if (restart) {
            restartProgram();
            WriteFlow::setLastRunLookUpIntervalForTesting(500);
        }
        // A minute later by the program's clock: a time the form fills in as now differs.
        Clock::setOffsetForTesting(61000);
        QPointer<ViewController> again = openAgain();
        ASSERT_TRUE(again);
        if (picture) {
            // The same picture chosen again: a new copy of it, with the same content.
            m_row.addPicture();
        }
        press();
        testsupport::processEventsFor(600);
        EXPECT_EQ(held.count(), m_row.requestsPerPress)
            << "nothing more goes while the first may still land";
        held.release();
        // Where nothing can look the record up, the user is asked whether to send again: the
        // user, knowing the first may have made it, says no.
        EXPECT_TRUE(testsupport::waitUntil(
            [&] {
                if (QAbstractButton* cancel = buttonBeside(QStringLiteral("再次提交"), "取消")) {
                    testsupport::tap(cancel);
                }
                if (!again || top() != again) {
                    return true;
                }
                const QPointer<WriteFlow> f = flow();
                return f && !f->isInFlight();
            },
            20000))
            << "the press ended once the first had landed";
        settle();
        testsupport::processEventsFor(300);
        EXPECT_EQ(presses(turns), 1) << "the record is made once";
        EXPECT_FALSE(messagesShown().contains(WriteFlow::unknownOutcomeText()))
            << "the press was told what the service holds";
    }

    // The button titled other of the alert up that has a button titled title, or null.
    static QAbstractButton* buttonBeside(const QString& title, const char* other)
    {
        for (AlertView* alert : AlertPresenter::shareInstance().alertViews()) {
            const QList<QAbstractButton*> buttons = alert->buttons();
            const bool has = std::any_of(buttons.cbegin(), buttons.cend(),
                                         [&](QAbstractButton* b) { return b->text() == title; });
            for (QAbstractButton* button : buttons) {
                if (has && button->text() == QString::fromUtf8(other)) {
                    return button;
                }
            }
        }
        return nullptr;
    }

    void openedAnewLaterMinute() { sameRecordFromFormOpenedAnew(false); }
    void pressedAgainAfterRestart() { sameRecordFromFormOpenedAnew(true); }
    void pictureFromNewForm() { sameRecordFromFormOpenedAnew(false, true); }

    // The first press's record landed after its form was left; the same content pressed on a
    // form opened anew is not made again: known made, the user is asked before another is
    // published and says no; landed unheard (its screen had gone), it is looked up and found.
    void pressedAfterFirstLanded()
    {
        QPointer<ViewController> screen = open();
        ASSERT_TRUE(screen);
        PairTurns turns(*m_stage.server, m_row.command, m_row.command2);
        {
            testsupport::HeldReply held(*m_stage.server, m_row.command, m_row.command2);
            pressAndLoseAnswer(held);
            ASSERT_NO_FATAL_FAILURE(leave(screen));
            held.release();
            ASSERT_TRUE(testsupport::waitUntil([&] {
                return int(turns.completed().size()) >= m_row.requestsPerPress;
            })) << "the first press landed";
        }
        settle();
        QPointer<ViewController> again = open();
        ASSERT_TRUE(again);
        recordMessagesAfresh();
        press();
        EXPECT_TRUE(testsupport::waitUntil(
            [&] {
                if (QAbstractButton* cancel = buttonBeside(QStringLiteral("发布"), "取消")) {
                    EXPECT_TRUE(
                        alertUp(QStringLiteral("之前提交的内容已发布，是否再发布当前内容？")));
                    testsupport::tap(cancel);
                }
                if (!again || top() != again) {
                    return true;
                }
                const QPointer<WriteFlow> f = flow();
                return f && !f->isInFlight() && requestsIdle();
            },
            20000))
            << "the press ended";
        settle();
        testsupport::processEventsFor(300);
        EXPECT_EQ(presses(turns), 1) << "the record is made once";
        EXPECT_FALSE(messagesShown().contains(WriteFlow::unknownOutcomeText()))
            << "the press was told what the service holds";
    }

    // The same record pressed on the other screen that makes it while the first is held.
    void fromTheOtherScreen()
    {
        ASSERT_TRUE(m_row.openOther && m_row.otherButton) << "the row names the other screen";
        QPointer<ViewController> screen = open();
        ASSERT_TRUE(screen);
        testsupport::HeldReply held(*m_stage.server, m_row.command, m_row.command2);
        PairTurns turns(*m_stage.server, m_row.command, m_row.command2);
        pressAndLoseAnswer(held);
        ASSERT_NO_FATAL_FAILURE(leave(screen));
        heldOnPurpose() = true;
        QPointer<ViewController> other = m_row.openOther();
        heldOnPurpose() = false;
        ASSERT_TRUE(other) << "the other screen opened";
        testsupport::waitUntil(requestsIdle);
        recordMessagesAfresh();
        testsupport::tap(
            testsupport::found(m_row.otherButton(), QStringLiteral("the other screen's button")));
        testsupport::processEventsFor(600);
        EXPECT_EQ(held.count(), m_row.requestsPerPress)
            << "nothing more goes while the first may still land";
        held.release();
        EXPECT_TRUE(testsupport::waitUntil(
            [&] {
                if (QAbstractButton* no = buttonBeside(QStringLiteral("再次提交"), "取消")) {
                    testsupport::tap(no);
                }
                return requestsIdle() && presses(turns) >= 1 &&
                       Client::shareInstance().lateReplies().keptCount() == 0;
            },
            20000));
        settle();
        testsupport::processEventsFor(300);
        EXPECT_EQ(presses(turns), 1) << "the record is made once, whichever screen asks";
    }

    // The page opened again while its save is still unanswered shows the service's data at once
    // and takes a change, which goes after the held save.
    void openedWhileUnanswered()
    {
        QPointer<ViewController> screen = open();
        ASSERT_TRUE(screen);
        HeldFirst held(*m_stage.server, m_row.command, m_row.command2);
        PairTurns turns(*m_stage.server, m_row.command, m_row.command2);
        pressLosingAnswer(held);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                const QPointer<WriteFlow> f = flow();
                return held.arrived() &&
                       (m_row.flow ? f && f->isLastOutcomeUnknown()
                                   : messagesShown().contains(WriteFlow::unknownOutcomeText()));
            },
            20000))
            << "the save reached the service and its answer was lost";
        tapAlertsAway();
        ASSERT_NO_FATAL_FAILURE(leave(screen));
        QPointer<ViewController> again = openAgain();
        ASSERT_TRUE(again) << "the page opens while its save is unanswered";
        // It shows what the service holds, so the user can change it at once.
        changeForm();
        press();
        testsupport::processEventsFor(300);
        EXPECT_EQ(held.count(), m_row.requestsPerPress) << "the change waits for the held save";
        held.release();
        testsupport::waitUntil([&] { return presses(turns) >= 2; });
        settle();
        testsupport::processEventsFor(200);
        expectChangeSecond(turns);
    }

    void savedAfterRestart() { saveAfterRestart(false); }
    void quitAgainBeforeItLands() { saveAfterRestart(true); }

    // A quit with a save held, a restart, the page opened and saved with a change; where asked,
    // a second quit before the held save lands. The service ends with the change soon after the
    // held save lands: a read of the page shows it, and the change goes again.
    void saveAfterRestart(bool quitAgain)
    {
        QPointer<ViewController> screen = open();
        ASSERT_TRUE(screen);
        HeldFirst held(*m_stage.server, m_row.command, m_row.command2);
        PairTurns turns(*m_stage.server, m_row.command, m_row.command2);
        // The save held is a change too: a page read after the restart shows it, or not.
        changeForm();
        pressLosingAnswer(held);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                const QPointer<WriteFlow> f = flow();
                return held.arrived() &&
                       (m_row.flow ? f && f->isLastOutcomeUnknown()
                                   : messagesShown().contains(WriteFlow::unknownOutcomeText()));
            },
            20000))
            << "the save reached the service and its answer was lost";
        // Of a save made of several requests, the one held may write another part than the
        // change: its landing late then undoes nothing.
        const bool heldCarriesChange =
            m_row.pressFlips || (m_row.carriesChange && m_row.carriesChange(held.heldContext()));
        tapAlertsAway();
        ASSERT_NO_FATAL_FAILURE(leave(screen));
        // Quit with the save held; the service takes it only after the page saved again, and
        // before its bound (which the test ends once it has: a busy machine may take longer
        // than any bound short enough to wait for).
        // A thing no read can show is not pressed over the held save: the press waits for it,
        // up to a bound short enough to wait for here.
        const qint64 bound = m_row.waitsForLastRun ? 4000 : PressJournal::boundMs();
        restartProgram(bound);
        QPointer<ViewController> again = openAgain();
        ASSERT_TRUE(again) << "the page shows the service's data at once after a restart";
        changeForm();
        press();
        if (m_row.waitsForLastRun) {
            testsupport::processEventsFor(500);
            EXPECT_EQ(held.count(), 1) << "the save waits while the held one may still land";
            if (const QPointer<WriteFlow> f = flow()) {
                EXPECT_TRUE(f->isWaitingForEarlierWrite()) << "and says so";
            }
        } else {
            EXPECT_TRUE(testsupport::waitUntil([&] { return held.count() >= 2; }, 3000))
                << "the save goes at once, not after the last run's write";
        }
        if (m_row.pressFlips) {
            // Flipped back: the newest asks again for the state the held save changed.
            press();
            testsupport::processEventsFor(300);
        }
        if (quitAgain) {
            // The program quits again, the older save still held: its screens go as they are.
            heldOnPurpose() = true;
            settle();
            heldOnPurpose() = false;
            if (again) {
                if (NavigationController* nav = again->navigationController()) {
                    nav->popToRootViewController(false);
                }
            }
            AlertPresenter::shareInstance().removeAllObject();
            restartProgram(bound);
        }
        held.release();
        ASSERT_TRUE(testsupport::waitUntil([&] { return held.landed(); }))
            << "the held save landed";
        // The held save landed after the newer one: a read of the page shows it, and the newer
        // goes again where the held one wrote the part changed (unless it asked the same), long
        // before its bound.
        const auto endsWithChange = [&] {
            const QList<QVariantMap> after =
                heldCarriesChange ? turns.completedFromFirst() : turns.completed();
            return m_row.carriesChange &&
                   std::any_of(after.cbegin(), after.cend(), m_row.carriesChange);
        };
        if (m_row.carriesChange) {
            EXPECT_TRUE(testsupport::waitUntil(endsWithChange, 12000))
                << "the service ends with the newest save";
        }
        settle();
        testsupport::processEventsFor(300);
        EXPECT_FALSE(messagesShown().contains(WriteFlow::unknownOutcomeText()))
            << "the newer save was answered";
    }

    const Stage& m_stage;
    const Row& m_row;
};

inline void walk(const Stage& stage, const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        Runner(stage, row).run();
    }
}

} // namespace writeflowtable

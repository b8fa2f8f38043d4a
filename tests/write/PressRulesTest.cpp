// The write flow's rules for every press, against a real request layer and a service on
// loopback: a press is sent once as pressed; one made while its write is on its way goes after
// it; one that would send what is still open sends nothing more and gets that write's outcome; a
// late answer closes the form only while it would send what was sent; a press that waits goes on
// when its screen has gone; what was open when the program ended is waited for after a restart;
// and a read older than a write is asked again.
#include "write/WriteFlow.h"

#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "net/Request.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "session/BaseUser.h"
#include "support/HeldReply.h"
#include "support/RecordingPresenter.h"
#include "support/TestSupport.h"
#include "write/FreshRead.h"
#include "write/PressJournal.h"
#include "write/ReadBacks.h"
#include "write/UnknownOutcomeAlert.h"
#include "write/WriteExchanges.h"
#include "write/WriteSubject.h"

#include <QMutex>
#include <gtest/gtest.h>

#include <memory>

using testsupport::processEventsFor;
using testsupport::RecordingPresenter;
using testsupport::waitUntil;

namespace
{

constexpr int kSave = 90;
constexpr int kSaveValue = 1;
constexpr int kReadValue = 2;

// A setting the service keeps: each save stores its value, in the order the service takes them.
struct StoredValue {
    QMutex mutex;
    QStringList saves;
    QString value;
};

// One screen's form: a value the user types, and the flow that saves it.
struct Form {
    std::unique_ptr<QObject> screen = std::make_unique<QObject>();
    QString value;
    QStringList closed; // the values the form closed on
    WriteFlow* flow = nullptr;

    explicit Form(const QString& subject, bool makesRecord = false)
    {
        flow = new WriteFlow(screen.get());
        flow->write([this](const UploadedPictures&, WriteBlock done) {
                Request::send(screen.get(), Request::make(kSave, kSaveValue, {{"value", value}}),
                              [done](const Reply& reply) {
                                  done(WriteResult::judgeRes(reply, QStringLiteral("保存成功"),
                                                             QStringLiteral("保存失败")));
                              });
            })
            .writesTo([subject] { return subject; })
            .onDone([this](const WriteResult&) { closed << value; });
        if (makesRecord) {
            flow->createsRecord({}, QStringLiteral("保存成功"));
        }
    }
};

class PressRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        presenter = RecordingPresenter::install();
        presenter->setAutoDismissDelay(5000);
        BaseUser::shareInstance().setIsFreeExperience(false);
        server.setHandler(kSave, kSaveValue, [store = store](const QVariantMap& request) {
            QMutexLocker lock(&store->mutex);
            const QString value = request.value("context").toMap().value("value").toString();
            store->saves << value;
            store->value = value;
            return QVariantMap{{"res", 1}};
        });
        server.setHandler(kSave, kReadValue, [store = store](const QVariantMap&) {
            QMutexLocker lock(&store->mutex);
            return QVariantMap{{"res", 1}, {"value", store->value}};
        });
        ASSERT_TRUE(server.start());
        GateTransport::resetForTesting();
        Connector::setGateAddress(QStringLiteral("127.0.0.1"), server.gatePort());
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("com.isReachabilityKey"));
    }

    void TearDown() override
    {
        shortReplyWait(false);
        waitUntil([] { return Client::shareInstance().usedOperations().isEmpty(); }, 30000);
        processEventsFor(50);
        server.stop();
        RecordingPresenter::uninstall();
    }

    // The reply wait runs out in a moment, so that an answer held by the service is lost.
    static void shortReplyWait(bool on)
    {
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             on ? 1500 : gateframes::kDefaultReplyTimeoutMs);
    }

    QStringList saves() const
    {
        QMutexLocker lock(&store->mutex);
        return store->saves;
    }
    QString stored() const
    {
        QMutexLocker lock(&store->mutex);
        return store->value;
    }
    bool told(const QString& text) const { return presenter->alertTexts().contains(text); }

    // The kind pattern's things are the service's one value: a press asks the value it saves,
    // and the value read is what the service holds.
    static void addValueReadBack(const QString& pattern)
    {
        ReadBacks::add(
            {pattern,
             [](const QStringList&, const QList<QVariantMap>& requests) {
                 const std::optional<QVariantMap> saved =
                     ReadBacks::lastContext(requests, kSave, kSaveValue);
                 return saved ? saved->value("value").toString() : QString();
             },
             [](const QStringList&, std::function<void(const std::optional<QString>&)> a) {
                 RequestOptions quietly;
                 quietly.useIndicator = false;
                 quietly.useErrorAlertView = false;
                 Request::send(nullptr, Request::make(kSave, kReadValue, {}), quietly,
                               [a](const Reply& reply) {
                                   if (reply.error) {
                                       a(std::nullopt);
                                       return;
                                   }
                                   a(reply.context().toMap().value("value").toString());
                               });
             }});
    }

    // The program starts again: the writes of this run are known only as the profile remembers
    // them, their bound boundMs from now.
    // unanswered: the program quit as the answers came, before it noted any of them.
    static void restart(qint64 boundMs, bool unanswered = false)
    {
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        QVariantList entries =
            defaults.objectForKey(QStringLiteral("lumapost.openWrites")).toList();
        for (QVariant& entry : entries) {
            QVariantMap map = entry.toMap();
            if (unanswered) {
                map.insert(QStringLiteral("outcome"), QStringLiteral("open"));
            }
            map.insert(QStringLiteral("until"), QDateTime::currentMSecsSinceEpoch() + boundMs);
            entry = map;
        }
        defaults.setObject(entries, QStringLiteral("lumapost.openWrites"));
        PressJournal::restartForTesting();
    }

    // Presses save on form with value; the service holds it past the reply wait, and the user is
    // told the outcome is unknown.
    void pressAndLoseAnswer(Form& form, const QString& value, testsupport::HeldReply& held)
    {
        form.value = value;
        shortReplyWait(true);
        ASSERT_TRUE(form.flow->submit());
        ASSERT_TRUE(waitUntil([&] { return held.arrived() && form.flow->isLastOutcomeUnknown(); }));
        shortReplyWait(false);
        ASSERT_TRUE(told(UnknownOutcomeAlert::text()));
    }

    std::shared_ptr<RecordingPresenter> presenter;
    std::shared_ptr<StoredValue> store = std::make_shared<StoredValue>();
    sandbox::SandboxServer server;
};

// Pressed again while the save is still within its reply wait: the same value is one press, a
// changed one goes after the first, and only the latest of several changes is sent.
TEST_F(PressRulesTest, APressWhileTheWriteIsOnItsWayIsSentOnceAndInOrder)
{
    struct Case {
        const char* name;
        QStringList pressed; // the first goes; the rest are pressed while it is held
        QStringList saved;
    };
    const Case cases[] = {
        {"a double press", {"A", "A"}, {"A"}},
        {"changed and pressed again", {"A", "B"}, {"A", "B"}},
        {"changed twice", {"A", "B", "C"}, {"A", "C"}},
        {"changed back to what is on its way", {"A", "B", "A"}, {"A"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->saves.clear();
        Form form(WriteSubject::of("setting", QString::number(++n)));
        testsupport::HeldReply held(server, kSave, kSaveValue);
        for (const QString& value : c.pressed) {
            form.value = value;
            form.flow->submit();
            if (&value == &c.pressed.first()) {
                ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
            }
        }
        processEventsFor(100);
        EXPECT_EQ(held.count(), 1) << "nothing goes while the first is on its way";
        held.release();
        ASSERT_TRUE(waitUntil([&] { return !form.flow->isInFlight() && saves() == c.saved; }));
        EXPECT_EQ(stored(), c.saved.last());
        EXPECT_EQ(form.closed, QStringList{c.pressed.last()}) << "closed once, on the last";
    }
}

// The answer of a save is lost while the service still holds it. What the user does next, and
// what the late answer then does: the form closes only while it would send what was sent; a
// change pressed again goes after the held one and is the one kept; the same press again sends
// nothing more and gets the held one's outcome; the alert of the lost answer goes once it is
// answered.
TEST_F(PressRulesTest, AfterALostAnswerEveryPressCountsOnceAndTheLaterChangeIsKept)
{
    struct Case {
        const char* name;
        const char* changedTo; // null: not changed
        bool pressedAgain;
        bool left; // the screen goes while the press waits
        QStringList saved;
        QStringList closed;
        bool successTold;
    };
    const Case cases[] = {
        {"left as it was", nullptr, false, false, {"A"}, {"A"}, true},
        {"pressed again as it was", nullptr, true, false, {"A"}, {"A"}, true},
        {"changed and left unpressed", "B", false, false, {"A"}, {}, false},
        {"changed and pressed again", "B", true, false, {"A", "B"}, {"B"}, true},
        {"changed, pressed again and left", "B", true, true, {"A", "B"}, {}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->saves.clear();
        presenter->removeAll();
        Form form(WriteSubject::of("lost", QString::number(++n)));
        testsupport::HeldReply held(server, kSave, kSaveValue);
        ASSERT_NO_FATAL_FAILURE(pressAndLoseAnswer(form, QStringLiteral("A"), held));
        if (c.changedTo) {
            form.value = QString::fromUtf8(c.changedTo);
        }
        if (c.pressedAgain) {
            form.flow->submit();
            ASSERT_TRUE(waitUntil([&] { return form.flow->isWaitingForEarlierWrite(); }));
            EXPECT_FALSE(
                told(QStringLiteral("上次提交未收到答复，可能已经成功。确定再次提交吗？")));
        }
        if (c.left) {
            EXPECT_FALSE(form.flow->leavingDropsPress()) << "it can go on without its screen";
            form.screen.reset();
        }
        processEventsFor(100);
        EXPECT_EQ(held.count(), 1);
        held.release();
        ASSERT_TRUE(waitUntil([&] { return saves() == c.saved; }));
        ASSERT_TRUE(waitUntil([] { return Client::shareInstance().usedOperations().isEmpty(); }));
        processEventsFor(200);
        EXPECT_EQ(saves(), c.saved) << "nothing sent twice";
        EXPECT_EQ(stored(), c.saved.last());
        EXPECT_EQ(form.closed, c.closed);
        EXPECT_EQ(presenter->withdrawn().contains(UnknownOutcomeAlert::text()), true)
            << "the answer that came takes the lost answer's alert away";
        EXPECT_EQ(told(QStringLiteral("保存成功")) ||
                      presenter->shownTexts().contains(QStringLiteral("保存成功")),
                  c.successTold);
    }
}

// Two writes told of in the same words: the answer of one leaves the alert up while the other's
// may still come, and the last answer takes it away.
TEST_F(PressRulesTest, TheLostAnswerAlertStandsUntilEveryWriteItToldOfIsAnswered)
{
    const auto openWrite = [](const QString& subject) {
        const std::shared_ptr<OpenExchange> exchange = OpenExchange::placeholder();
        PressJournal::shared().noteWaiting(subject, PressJournal::Kind::State, {}, exchange);
        UnknownOutcomeAlert::tell(WriteExchanges::openTo(subject), subject);
        return exchange;
    };
    const std::shared_ptr<OpenExchange> first = openWrite(WriteSubject::of("told", "1"));
    const std::shared_ptr<OpenExchange> second = openWrite(WriteSubject::of("told", "2"));
    ASSERT_TRUE(told(UnknownOutcomeAlert::text()));
    first->markEnded(true);
    processEventsFor(100);
    EXPECT_FALSE(presenter->withdrawn().contains(UnknownOutcomeAlert::text()))
        << "the other write's answer may still come";
    second->markEnded(true);
    EXPECT_TRUE(
        waitUntil([&] { return presenter->withdrawn().contains(UnknownOutcomeAlert::text()); }));
}

// The same write pressed on the screen opened again while the first screen's is still open:
// nothing more is sent while it is, and the press ends as that write did, whose answer is judged
// also where the first screen has gone.
TEST_F(PressRulesTest, ThePressOfAWriteStillOpenFromAnotherScreenWaitsForIt)
{
    struct Case {
        const char* name;
        bool firstScreenGone;
        QStringList saved;
    };
    const Case cases[] = {
        {"the first screen heard the answer", false, {"A"}},
        {"the first screen has gone", true, {"A"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->saves.clear();
        const QString subject = WriteSubject::of("joined", QString::number(++n));
        testsupport::HeldReply held(server, kSave, kSaveValue);
        auto first = std::make_unique<Form>(subject);
        ASSERT_NO_FATAL_FAILURE(pressAndLoseAnswer(*first, QStringLiteral("A"), held));
        if (c.firstScreenGone) {
            first.reset();
        }
        Form again(subject);
        again.value = QStringLiteral("A");
        ASSERT_TRUE(again.flow->submit());
        ASSERT_TRUE(waitUntil([&] { return again.flow->isWaitingForEarlierWrite(); }));
        processEventsFor(100);
        EXPECT_EQ(held.count(), 1);
        held.release();
        ASSERT_TRUE(waitUntil([&] { return !again.flow->isInFlight() && saves() == c.saved; }));
        processEventsFor(200);
        EXPECT_EQ(saves(), c.saved);
        EXPECT_EQ(again.closed, QStringList{"A"});
    }
}

// A new record names no thing that exists yet: the same record pressed on another screen while
// the first press's answer may still come, or after a restart within that time, waits for it and
// looks the record up rather than making it twice; another record goes at once.
TEST_F(PressRulesTest, TheSameNewRecordPressedElsewhereWaitsForTheFirstAndIsNotMadeTwice)
{
    const auto newRecordForm = [this](const QString& value) {
        auto form = std::make_unique<Form>(QString());
        form->value = value;
        form->flow->createsRecord(
            [this, screen = form->screen.get(),
             value](std::function<void(WriteFlow::Found)> answer) {
                Request::send(screen, Request::make(kSave, kReadValue, {}),
                              [this, answer, value](const Reply&) {
                                  answer(saves().contains(value) ? WriteFlow::Found::Yes
                                                                 : WriteFlow::Found::No);
                              });
            },
            QStringLiteral("已保存"));
        return form;
    };
    {
        SCOPED_TRACE("another screen");
        testsupport::HeldReply held(server, kSave, kSaveValue);
        auto first = newRecordForm(QStringLiteral("R1"));
        ASSERT_NO_FATAL_FAILURE(pressAndLoseAnswer(*first, QStringLiteral("R1"), held));
        first.reset(); // its screen has gone
        auto same = newRecordForm(QStringLiteral("R1"));
        auto other = newRecordForm(QStringLiteral("R2"));
        ASSERT_TRUE(same->flow->submit());
        ASSERT_TRUE(other->flow->submit());
        ASSERT_TRUE(waitUntil([&] { return held.count() == 2; })) << "another record goes";
        processEventsFor(200);
        EXPECT_EQ(held.count(), 2) << "the same record waits";
        held.release();
        ASSERT_TRUE(waitUntil([&] { return !same->flow->isInFlight(); }));
        processEventsFor(200);
        EXPECT_EQ(saves().count("R1"), 1);
        EXPECT_EQ(saves().count("R2"), 1);
        EXPECT_EQ(same->closed, QStringList{"R1"}) << "the record found counts as made";
    }
    {
        SCOPED_TRACE("after a restart, from a form opened anew");
        WriteFlow::setLastRunLookUpIntervalForTesting(200);
        testsupport::HeldReply held(server, kSave, kSaveValue);
        auto pressed = newRecordForm(QStringLiteral("R3"));
        const QDateTime beforeFirst = QDateTime::currentDateTime();
        ASSERT_NO_FATAL_FAILURE(pressAndLoseAnswer(*pressed, QStringLiteral("R3"), held));
        // The first press went out between these two moments.
        const QDateTime afterFirst = QDateTime::currentDateTime();
        pressed.reset();
        restart(PressJournal::boundMs());
        processEventsFor(1100); // a later moment than the first press's

        auto again = newRecordForm(QStringLiteral("R3"));
        ASSERT_TRUE(again->flow->submit());
        ASSERT_TRUE(waitUntil([&] { return again->flow->isWaitingForEarlierWrite(); }))
            << "looked up at once, and waits, saying why, while the first may still land";
        // The sign is started on the main queue, after the press.
        EXPECT_TRUE(waitUntil(
            [&] { return presenter->indicatorTitles().contains(WriteFlow::lastRunLookUpText()); }));
        EXPECT_GE(again->flow->lookUpSince(), beforeFirst);
        EXPECT_LE(again->flow->lookUpSince(), afterFirst) << "looked up from the first press on";
        processEventsFor(500);
        EXPECT_EQ(held.count(), 1) << "nothing more goes meanwhile";
        held.release(); // the service takes the first press now
        ASSERT_TRUE(waitUntil([&] { return !again->flow->isInFlight(); }));
        processEventsFor(300);
        EXPECT_EQ(saves().count("R3"), 1) << "made once";
        EXPECT_EQ(again->closed, QStringList{"R3"}) << "the record found counts as made";
        EXPECT_TRUE(WriteExchanges::lastRunTo(QStringLiteral("made:")).isEmpty());
        WriteFlow::setLastRunLookUpIntervalForTesting(0);
    }
}

// After a restart nothing waits for the last run's writes to a thing that can be read back: a
// change goes at once, marked to go again; while the last run's write may still land the thing
// is read, and the change goes again as soon as the service shows anything else, also after a
// second quit. A thing no read can show is not pressed over the last run's write: the press
// waits for it, saying why, and goes once it can no longer land.
TEST_F(PressRulesTest, AfterARestartTheNewestPressIsWhatTheServiceKeeps)
{
    addValueReadBack(QStringLiteral("restart:*"));
    PressJournal::setReadIntervalForTesting(200);
    struct Case {
        const char* name;
        bool readable;
        bool readShowsLastRun;
        // The last run's form had read "old" and saved it unchanged: a read showing "old" after
        // the restart cannot tell that save landed.
        bool lastRunSavedWhatItRead;
        // The program quits again before the last run's write lands.
        bool quitsAgain;
        QStringList saved;
        // That quit comes as the newest press is answered, before the answer is noted.
        bool quitsAsItIsAnswered = false;
    } cases[] = {
        {"the last run's write lands after the change",
         true,
         false,
         false,
         false,
         {"new", "old", "new"}},
        {"a read showed the last run's write landed", true, true, false, false, {"old", "new"}},
        {"the last run saved what it had read", true, true, true, false, {"new", "old", "new"}},
        {"quit again before the last run's write lands",
         true,
         false,
         false,
         true,
         {"new", "old", "new"}},
        {"a thing no read shows waits for the last run's write",
         false,
         false,
         false,
         false,
         {"old", "new"}},
        {"quit again as the change is answered, before the last run's write lands",
         true,
         false,
         false,
         true,
         {"new", "old", "new"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QMutexLocker lock(&store->mutex);
            store->saves.clear();
            store->value = c.lastRunSavedWhatItRead ? QStringLiteral("old") : QString();
        }
        const QString subject = WriteSubject::of(c.readable ? "restart" : "unread", c.name);
        // The service holds the last run's save until the test lets it land.
        auto land = std::make_shared<std::atomic<bool>>(false);
        const sandbox::SandboxServer::Handler own = server.handler(kSave, kSaveValue);
        server.setHandler(kSave, kSaveValue, [own, land](const QVariantMap& request) {
            if (request.value("context").toMap().value("value") == "old") {
                testsupport::holdUntil(*land, 30000);
            }
            return own(request);
        });
        auto last = std::make_unique<Form>(subject);
        if (c.lastRunSavedWhatItRead) {
            last->flow->load([&last](std::function<void(bool)> loaded) {
                last->value = QStringLiteral("old");
                loaded(true);
            });
        }
        last->value = QStringLiteral("old");
        shortReplyWait(true);
        ASSERT_TRUE(last->flow->submit());
        ASSERT_TRUE(waitUntil([&] { return last->flow->isLastOutcomeUnknown(); }));
        shortReplyWait(false);
        last.reset();
        // Long enough that only a read can send the change again in time.
        restart(c.readable ? 20000 : 2500);

        auto now = std::make_unique<Form>(subject);
        if (c.readShowsLastRun) {
            if (!c.lastRunSavedWhatItRead) {
                land->store(true);
            }
            ASSERT_TRUE(waitUntil([&] { return stored() == "old"; }));
            // The form loads what the service holds: the last run's save, or what it had read.
            now->flow->load([&now](std::function<void(bool)> loaded) {
                now->value = QStringLiteral("old");
                loaded(true);
            });
            EXPECT_EQ(WriteExchanges::lastRunTo(subject).isEmpty(), !c.lastRunSavedWhatItRead)
                << "settled by the read only where it tells";
        }
        now->value = QStringLiteral("new");
        ASSERT_TRUE(now->flow->submit());
        if (!c.readable) {
            EXPECT_TRUE(waitUntil([&] {
                return presenter->indicatorTitles().contains(WriteFlow::lastRunWaitText());
            })) << "says why it waits";
            processEventsFor(500);
            EXPECT_TRUE(now->closed.isEmpty()) << "not told done while the older may undo it";
            EXPECT_TRUE(saves().isEmpty());
            land->store(true);
        } else {
            ASSERT_TRUE(waitUntil([&] { return now->closed == QStringList{"new"}; }, 8000))
                << "the change goes at once, not after the last run's bound";
        }
        if (c.quitsAgain) {
            now.reset();
            restart(20000, c.quitsAsItIsAnswered);
        }
        land->store(true);
        ASSERT_TRUE(waitUntil([&] { return saves() == c.saved; }, 10000))
            << saves().join(',').toStdString();
        processEventsFor(300);
        EXPECT_EQ(saves(), c.saved);
        EXPECT_EQ(stored(), "new") << "the newest press is kept";
        server.setHandler(kSave, kSaveValue, own);
        PressJournal::shared().endLastRunForTesting();
    }
    PressJournal::setReadIntervalForTesting(0);
}

// A change marked to go again after a restart goes no more once the thing is deleted, nor once
// the service keeps refusing it (a read shows the same state after it went again).
TEST_F(PressRulesTest, AMarkedChangeGoesNoMoreOverADeletionOrARefusal)
{
    addValueReadBack(QStringLiteral("marked:*"));
    PressJournal::setReadIntervalForTesting(150);
    for (const bool deleted : {true, false}) {
        SCOPED_TRACE(deleted ? "deleted after the change" : "the service refuses the change");
        {
            QMutexLocker lock(&store->mutex);
            store->saves.clear();
            store->value.clear();
        }
        const QString subject = WriteSubject::of("marked", deleted ? "1" : "2");
        auto land = std::make_shared<std::atomic<bool>>(false);
        auto newSent = std::make_shared<std::atomic<int>>(0);
        const sandbox::SandboxServer::Handler own = server.handler(kSave, kSaveValue);
        server.setHandler(
            kSave, kSaveValue, [own, land, deleted, newSent](const QVariantMap& request) {
                const QString value = request.value("context").toMap().value("value").toString();
                if (value == "new") {
                    ++*newSent;
                }
                if (value == "old") {
                    testsupport::holdUntil(*land, 30000);
                }
                if (!deleted && value == "new" && land->load()) {
                    // Decided since: the service keeps what it holds.
                    QVariantMap kept = request;
                    kept.insert("context", QVariantMap{{"value", "decided"}});
                    own(kept);
                    return QVariantMap{{"res", 1}};
                }
                return own(request);
            });
        auto last = std::make_unique<Form>(subject);
        last->value = QStringLiteral("old");
        shortReplyWait(true);
        ASSERT_TRUE(last->flow->submit());
        ASSERT_TRUE(waitUntil([&] { return last->flow->isLastOutcomeUnknown(); }));
        shortReplyWait(false);
        last.reset();
        restart(20000);
        Form now(subject);
        now.value = QStringLiteral("new");
        ASSERT_TRUE(now.flow->submit());
        ASSERT_TRUE(waitUntil([&] { return now.closed == QStringList{"new"}; }));
        if (deleted) {
            Form removal(subject);
            removal.flow->removes();
            removal.value = QStringLiteral("deleted");
            ASSERT_TRUE(removal.flow->submit());
            ASSERT_TRUE(waitUntil([&] { return removal.closed == QStringList{"deleted"}; }));
        }
        land->store(true);
        ASSERT_TRUE(waitUntil([&] { return saves().contains("old"); }));
        if (!deleted) {
            // Decided on the service meanwhile: what it holds now is neither press.
            QMutexLocker lock(&store->mutex);
            store->value = QStringLiteral("decided");
        }
        // Many reads later, nothing more than one send again over the refusal went.
        processEventsFor(1500);
        if (deleted) {
            EXPECT_EQ(saves(), (QStringList{"new", "deleted", "old"}))
                << "the change does not go again over the deletion";
        } else {
            EXPECT_LE(newSent->load(), 2) << "sent again once, not at every read";
        }
        server.setHandler(kSave, kSaveValue, own);
        PressJournal::shared().endLastRunForTesting();
        processEventsFor(200);
    }
    PressJournal::setReadIntervalForTesting(0);
}

// A press that waits for its turn when the program quits is not lost: it goes as it was pressed
// when the program starts again, and goes once more if the older write lands after it.
TEST_F(PressRulesTest, APressThatWaitsAtAQuitGoesAfterTheRestart)
{
    BaseUser::shareInstance().setResText(QStringLiteral("1001"));
    addValueReadBack(QStringLiteral("waits:*"));
    PressJournal::setReadIntervalForTesting(200);
    const QString subject = WriteSubject::of("waits", "1");
    auto land = std::make_shared<std::atomic<bool>>(false);
    const sandbox::SandboxServer::Handler own = server.handler(kSave, kSaveValue);
    server.setHandler(kSave, kSaveValue, [own, land](const QVariantMap& request) {
        if (request.value("context").toMap().value("value") == "first") {
            testsupport::holdUntil(*land, 30000);
        }
        return own(request);
    });
    auto first = std::make_unique<Form>(subject);
    first->value = QStringLiteral("first");
    ASSERT_TRUE(first->flow->submit());
    auto second = std::make_unique<Form>(subject);
    second->value = QStringLiteral("second");
    ASSERT_TRUE(second->flow->submit());
    ASSERT_TRUE(waitUntil([&] { return second->flow->isWaitingForEarlierWrite(); }));
    // The program quits while the second press waits behind the first.
    restart(PressJournal::boundMs());
    ASSERT_TRUE(waitUntil([&] { return saves().contains("second"); }))
        << "the press that waited goes after the restart, not after the older one";
    land->store(true);
    ASSERT_TRUE(waitUntil([&] { return saves().contains("first"); }));
    EXPECT_TRUE(waitUntil([&] { return stored() == "second" && saves().last() == "second"; }))
        << "the newest press is what the service keeps";
    first.reset();
    second.reset();
    server.setHandler(kSave, kSaveValue, own);
    PressJournal::shared().endLastRunForTesting();
    PressJournal::setReadIntervalForTesting(0);
    BaseUser::shareInstance().setResText(QVariant());
}

// A profile may hold far more remembered writes than the program ever writes (damaged, or
// written by someone else): only the newest are kept, and those whose bound passes together
// end together.
TEST_F(PressRulesTest, RememberedWritesAreBoundedAndEndTogether)
{
    QVariantList entries;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < 10000; ++i) {
        entries.append(QVariantMap{{"subject", QStringLiteral("many:%1").arg(i)},
                                   {"sent", now - 1000},
                                   {"until", now + 300}});
    }
    UserDefaults::standardUserDefaults().setObject(entries, QStringLiteral("lumapost.openWrites"));
    PressJournal::restartForTesting();
    EXPECT_TRUE(WriteExchanges::lastRunTo(QStringLiteral("many:0")).isEmpty()) << "the oldest go";
    const WriteExchanges newest = WriteExchanges::lastRunTo(QStringLiteral("many:9999"));
    EXPECT_TRUE(newest.isOpen());
    EXPECT_EQ(PressJournal::shared().entries().size(), PressJournal::kMaxEntries);
    ASSERT_TRUE(waitUntil([&] { return !newest.isOpen(); }));
    EXPECT_TRUE(UserDefaults::standardUserDefaults()
                    .objectForKey(QStringLiteral("lumapost.openWrites"))
                    .toList()
                    .isEmpty());
    EXPECT_TRUE(newest.endedUnanswered()) << "ended as a write that may have been taken";
}

// A read asked while a write to what it reads is open may be answered with the state before the
// write: its answer is not shown over what the page shows, and the read is asked again once the
// write has ended; a page that shows nothing yet shows it at once, and is read again all the same.
TEST_F(PressRulesTest, AReadOlderThanAWriteIsAskedAgainAfterIt)
{
    for (const bool showsNothing : {false, true}) {
        SCOPED_TRACE(showsNothing ? "a page that shows nothing yet" : "a page that shows data");
        {
            QMutexLocker lock(&store->mutex);
            store->value.clear();
        }
        const QString subject = WriteSubject::of("read", showsNothing ? "2" : "1");
        testsupport::HeldReply held(server, kSave, kSaveValue);
        Form form(subject + QStringLiteral(":value"));
        form.value = QStringLiteral("new");
        ASSERT_TRUE(form.flow->submit());
        ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));

        QObject screen;
        QStringList shown;
        int asked = 0;
        FreshRead::ask(
            &screen, subject,
            [&](FreshRead::Answer answer) {
                ++asked;
                Request::send(&screen, Request::make(kSave, kReadValue, {}),
                              [&, answer](const Reply& reply) {
                                  if (answer.take()) {
                                      shown << reply.context().toMap().value("value").toString();
                                  }
                              });
            },
            showsNothing);
        ASSERT_TRUE(
            waitUntil([&] { return Client::shareInstance().usedOperations().size() == 1; }));
        processEventsFor(100);
        EXPECT_EQ(shown, showsNothing ? QStringList{""} : QStringList())
            << "the answer read before the write is shown only on an empty page";
        held.release();
        ASSERT_TRUE(waitUntil([&] { return shown.contains("new"); }));
        EXPECT_EQ(shown.last(), "new") << "read again once the write has ended";
        EXPECT_EQ(asked, 2);
    }
}

} // namespace

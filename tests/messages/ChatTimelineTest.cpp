// The chat's rows and outgoing queue without a window: pages from both ends merged by id with
// nothing shown twice, rows on their way kept below stored ones, sends that end done or failed,
// where only the user's tap on a failed row sends that row again, and after a restart the same
// message as the last run's open send, which stands for it until its outcome is known.
#include "messages/ChatTimeline.h"
#include "messages/ChatOutbox.h"
#include "net/Client.h"
#include "support/RecordingPresenter.h"
#include "support/RestartedRun.h"
#include "support/TestSupport.h"
#include "write/PressJournal.h"
#include "write/WriteExchanges.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <map>

namespace
{

MessageFrame textFrame(const QString& text)
{
    MessageDetailModel m;
    m.context = text;
    MessageFrame frame;
    frame.setMessageDetail(m);
    return frame;
}

// Rows named by their text; the id is the text too.
std::vector<ChatTimeline::Stored> page(const QStringList& texts)
{
    std::vector<ChatTimeline::Stored> rows;
    for (const QString& text : texts) {
        rows.push_back({textFrame(text), text});
    }
    return rows;
}

QStringList texts(const ChatTimeline& timeline)
{
    QStringList out;
    for (const MessageFrame& f : timeline.frames()) {
        out << f.messageDetail()->context;
    }
    return out;
}

// What a text row carries.
ChatOutbox::Message said(const QString& text)
{
    return {text, QString(), QString()};
}

// Sends that wait for the test to answer them, counted per message.
struct FakeService {
    std::map<QString, WriteBlock> waiting;
    std::map<QString, int> sends;

    ChatOutbox::Send sender(const QString& text)
    {
        return [this, text](QObject*, WriteBlock done) {
            ++sends[text];
            waiting[text] = std::move(done);
        };
    }
    void answer(const QString& text, const WriteResult& result)
    {
        WriteBlock done = std::move(waiting.at(text));
        waiting.erase(text);
        done(result);
    }
};

} // namespace

TEST(ChatTimelineTest, PagesFromBothEndsMergeByIdWithoutRepeats)
{
    ChatTimeline timeline;
    EXPECT_EQ(timeline.prependOlder(page({"c", "d", "e"})), 3);
    // The older page repeats its bound ("c"), and a newer one overlaps the end and itself.
    EXPECT_EQ(timeline.prependOlder(page({"a", "b", "c"})), 2);
    EXPECT_EQ(timeline.mergeNewer(page({"e", "f", "f", "g"})), 2);
    EXPECT_EQ(texts(timeline), QStringList({"a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_TRUE(timeline.contains("a"));
    EXPECT_EQ(timeline.lastStoredRow(), 6);

    // A row on its way stays at the bottom while newer stored rows arrive above it.
    timeline.appendLocal(textFrame("mine"), 7);
    timeline.mergeNewer(page({"h"}));
    EXPECT_EQ(texts(timeline).mid(6), QStringList({"g", "h", "mine"}));
    EXPECT_EQ(timeline.rowOfLocal(7), 8);
    EXPECT_EQ(timeline.lastStoredRow(), 7);
    timeline.removeLocal(7);
    EXPECT_EQ(timeline.rowOfLocal(7), -1);

    // A kept row (a group send, with no page to bring it back) counts as stored.
    timeline.appendLocal(textFrame("group"), 8);
    timeline.appendLocal(textFrame("later"), 9);
    timeline.keepLocal(8);
    EXPECT_EQ(timeline.lastStoredRow(), timeline.rowOfLocal(9) - 1);
    EXPECT_EQ(timeline.localIdOfRow(timeline.lastStoredRow()), 0u);
}

TEST(ChatTimelineTest, SendsEndDoneOrFailedAndOnlyATapResendsThatRow)
{
    ChatTimeline timeline;
    ChatOutbox outbox(timeline);
    FakeService service;
    std::vector<std::pair<quint64, WriteOutcome>> finished;
    QObject::connect(&outbox, &ChatOutbox::finished, [&](quint64 id, const WriteResult& r) {
        finished.push_back({id, r.outcome});
    });

    const quint64 a = outbox.post(textFrame("a"), said("a"), service.sender("a"));
    const quint64 b = outbox.post(textFrame("b"), said("b"), service.sender("b"));
    const quint64 c = outbox.post(textFrame("c"), said("c"), service.sender("c"));
    ASSERT_EQ(timeline.size(), 3);
    for (const MessageFrame& f : timeline.frames()) {
        EXPECT_EQ(f.sendState(), ChatOutbox::Sending);
    }
    // Nothing to resend while a row is on its way.
    EXPECT_FALSE(outbox.resend(a));

    service.answer("a", WriteResult::done(QString()));
    service.answer("b", WriteResult::refused());
    service.answer("c", WriteResult::uncertain());
    EXPECT_EQ(outbox.state(a), ChatOutbox::Sent);
    EXPECT_EQ(timeline.frame(timeline.rowOfLocal(a)).sendState(), ChatOutbox::Sent);
    EXPECT_EQ(timeline.frame(timeline.rowOfLocal(b)).sendState(), ChatOutbox::Failed);
    EXPECT_EQ(timeline.frame(timeline.rowOfLocal(c)).sendState(), ChatOutbox::Failed);
    ASSERT_EQ(finished.size(), 3u);
    EXPECT_EQ(finished[1], std::make_pair(b, WriteOutcome::Refused));

    // Writes are never retried by themselves.
    QCoreApplication::processEvents();
    EXPECT_EQ(service.sends["b"], 1);
    EXPECT_EQ(service.sends["c"], 1);

    // A tap on b's mark sends b again and nothing else; a sent row cannot be resent.
    EXPECT_FALSE(outbox.resend(a));
    EXPECT_TRUE(outbox.resend(b));
    EXPECT_EQ(timeline.frame(timeline.rowOfLocal(b)).sendState(), ChatOutbox::Sending);
    EXPECT_EQ(service.sends["b"], 2);
    EXPECT_EQ(service.sends["c"], 1);
    EXPECT_EQ(service.sends["a"], 1);
    service.answer("b", WriteResult::done(QString()));
    EXPECT_EQ(outbox.state(b), ChatOutbox::Sent);
    EXPECT_EQ(outbox.state(c), ChatOutbox::Failed);
    EXPECT_EQ(outbox.count(), 1);
}

// A row whose answer was lost may be stored: once its exchange has ended the service is asked
// (found, the row ends sent; not found, it gets its mark; not asked, its mark, and nothing is
// called failed), and a tap on the mark asks again before anything goes (found, nothing goes
// again; not found, it goes; not asked, nothing goes). Where nothing can be asked (a group send)
// the user decides.
TEST(ChatTimelineTest, ARowWhoseAnswerWasLostIsLookedForBeforeItGoesAgain)
{
    const auto presenter = testsupport::RecordingPresenter::install();
    struct Uninstall {
        ~Uninstall() { testsupport::RecordingPresenter::uninstall(); }
    } uninstall;
    ChatTimeline timeline;
    ChatOutbox outbox(timeline);
    FakeService service;
    std::vector<std::pair<quint64, WriteOutcome>> finished;
    QObject::connect(&outbox, &ChatOutbox::finished, [&](quint64 id, const WriteResult& r) {
        finished.push_back({id, r.outcome});
    });
    std::vector<std::function<void(WriteFlow::Found)>> lookUps;
    const auto lookUp = [&](QObject*, const QDateTime& sentAt,
                            std::function<void(WriteFlow::Found)> answer) {
        EXPECT_TRUE(sentAt.isValid());
        lookUps.push_back(std::move(answer));
    };
    // Answers the one look-up asked.
    const auto answerLookUp = [&](WriteFlow::Found found) {
        ASSERT_EQ(lookUps.size(), 1u);
        auto answer = std::move(lookUps.front());
        lookUps.clear();
        answer(found);
    };

    const quint64 single = outbox.post(textFrame("a"), said("a"), service.sender("a"), lookUp);
    service.answer("a", WriteResult::uncertain());
    EXPECT_EQ(outbox.state(single), ChatOutbox::Sending) << "asked about, on its way meanwhile";
    ASSERT_NO_FATAL_FAILURE(answerLookUp(WriteFlow::Found::Unknown));
    EXPECT_EQ(outbox.state(single), ChatOutbox::Failed);
    EXPECT_EQ(finished.back(), std::make_pair(single, WriteOutcome::Uncertain));

    struct Step {
        WriteFlow::Found found;
        int sends;
        ChatOutbox::State state;
    };
    const Step steps[] = {
        {WriteFlow::Found::Unknown, 1, ChatOutbox::Failed},
        {WriteFlow::Found::No, 2, ChatOutbox::Sending},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(int(step.found));
        ASSERT_TRUE(outbox.resend(single));
        EXPECT_EQ(outbox.state(single), ChatOutbox::Sending) << "the look-up holds the row";
        ASSERT_NO_FATAL_FAILURE(answerLookUp(step.found));
        EXPECT_EQ(service.sends["a"], step.sends);
        EXPECT_EQ(outbox.state(single), step.state);
    }
    // Sent again and lost again: found this time, it ends sent and nothing goes again.
    service.answer("a", WriteResult::uncertain());
    ASSERT_NO_FATAL_FAILURE(answerLookUp(WriteFlow::Found::Yes));
    EXPECT_EQ(service.sends["a"], 2);
    EXPECT_EQ(outbox.state(single), ChatOutbox::Sent);
    EXPECT_EQ(finished.back(), std::make_pair(single, WriteOutcome::Done));
    EXPECT_TRUE(presenter->alerts().isEmpty()) << "nothing was asked of the user";

    // Not found after its exchange ended: not stored, so its mark sends it again at once.
    const quint64 missing = outbox.post(textFrame("m"), said("m"), service.sender("m"), lookUp);
    service.answer("m", WriteResult::uncertain());
    ASSERT_NO_FATAL_FAILURE(answerLookUp(WriteFlow::Found::No));
    EXPECT_EQ(outbox.state(missing), ChatOutbox::Failed);
    EXPECT_EQ(finished.back(), std::make_pair(missing, WriteOutcome::Refused));
    ASSERT_TRUE(outbox.resend(missing));
    EXPECT_TRUE(lookUps.empty());
    EXPECT_EQ(service.sends["m"], 2);

    // A refused row was surely not stored: its mark sends it again at once.
    const quint64 refused = outbox.post(textFrame("b"), said("b"), service.sender("b"), lookUp);
    service.answer("b", WriteResult::refused());
    ASSERT_TRUE(outbox.resend(refused));
    EXPECT_TRUE(lookUps.empty());
    EXPECT_EQ(service.sends["b"], 2);

    // A group send has nothing to look in: the user is asked, and "取消" sends nothing.
    const quint64 group = outbox.post(textFrame("c"), said("c"), service.sender("c"));
    service.answer("c", WriteResult::uncertain());
    EXPECT_EQ(outbox.state(group), ChatOutbox::Failed);
    EXPECT_EQ(finished.back(), std::make_pair(group, WriteOutcome::Uncertain));
    for (const int button : {0, 1}) {
        ASSERT_TRUE(outbox.resend(group));
        ASSERT_EQ(presenter->alerts().size(), 1);
        EXPECT_EQ(presenter->alerts().first().buttons(), (QStringList{"取消", "再次提交"}));
        ASSERT_TRUE(presenter->tap(button));
        EXPECT_EQ(service.sends["c"], 1 + button);
    }
    EXPECT_EQ(outbox.state(group), ChatOutbox::Sending);
}

// A chat's queue outlives the chat: a message left on its way is shown, still on its way, by
// the chat opened again, and its answer settles it there; the queue goes once nothing shows it
// and nothing is left in it.
TEST(ChatTimelineTest, AChatsQueueShowsItsMessagesOnTheirWayInTheChatOpenedAgain)
{
    FakeService service;
    QPointer<ChatOutbox> queue = ChatOutbox::of(QStringLiteral("chat:test:left"));
    EXPECT_EQ(ChatOutbox::of(QStringLiteral("chat:test:left")), queue.data());
    {
        ChatTimeline left;
        left.prependOlder(page({"old"}));
        queue->attach(left);
        queue->post(textFrame("mine"), said("mine"), service.sender("mine"));
        EXPECT_EQ(texts(left), QStringList({"old", "mine"}));
        queue->detach(left);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(queue) << "kept while a message of it is on its way";

    ChatTimeline again;
    again.prependOlder(page({"old"}));
    queue->attach(again);
    ASSERT_EQ(texts(again), QStringList({"old", "mine"}));
    EXPECT_EQ(again.frame(1).sendState(), ChatOutbox::Sending);
    std::vector<WriteOutcome> finished;
    QObject::connect(queue, &ChatOutbox::finished,
                     [&](quint64, const WriteResult& r) { finished.push_back(r.outcome); });
    service.answer("mine", WriteResult::done());
    EXPECT_EQ(finished, std::vector<WriteOutcome>{WriteOutcome::Done});
    EXPECT_EQ(again.frame(1).sendState(), ChatOutbox::Sent);
    EXPECT_EQ(service.sends["mine"], 1);

    queue->detach(again);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(queue) << "nothing left to show";
}

// After a restart nothing waits for the last run's open send to the chat: another message goes
// at once. The same message, typed again because it was not shown yet, may be that send, which
// the service may still take: its row stands for it, on its way and never failed while that send
// may land, looked for at once (from when the last run sent it) and again while it may land;
// found, or shown by a page, it ends sent and the last run's send with it. Once that send can no
// longer land, a miss is asked once more before the row goes; not learnt then, the row keeps its
// mark and its tap looks again. A group send, with nothing to look in, asks the user.
TEST(ChatTimelineTest, AfterARestartTheSameMessageStandsForTheLastRunsOpenSend)
{
    using Found = WriteFlow::Found;
    enum class Step { No, Yes, Unknown, Ends, Shown };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int sends;
        ChatOutbox::State state;
    };
    const Case cases[] = {
        {"found while it may land", {Step::No, Step::Yes}, 0, ChatOutbox::Sent},
        {"not learnt, then found, while it may land",
         {Step::Unknown, Step::Yes},
         0,
         ChatOutbox::Sent},
        {"shown by a page", {Step::No, Step::Shown}, 0, ChatOutbox::Sent},
        {"found once it can no longer land",
         {Step::No, Step::Ends, Step::No, Step::Yes},
         0,
         ChatOutbox::Sent},
        {"missed twice once it can no longer land",
         {Step::No, Step::Ends, Step::No, Step::No},
         1,
         ChatOutbox::Sending},
        {"not learnt once it can no longer land",
         {Step::Ends, Step::Unknown},
         0,
         ChatOutbox::Failed},
    };
    WriteFlow::setLastRunLookUpIntervalForTesting(30);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString subject = QStringLiteral("chat:test:restart:%1").arg(++n);
        // The last run ended with a send of "qe1" to the chat open.
        const qint64 lastRunSent =
            testsupport::rememberLastRun(subject, ChatOutbox::printOf(said("qe1")));
        PressJournal::restartForTesting();
        ASSERT_TRUE(WriteExchanges::lastRunTo(subject).isOpen());

        FakeService service;
        std::map<QString, std::vector<std::function<void(Found)>>> lookUps;
        QDateTime lookedUpSince;
        const auto lookUpOf = [&](const QString& text) -> ChatOutbox::LookUp {
            return [&, text](QObject*, const QDateTime& sentAt, std::function<void(Found)> a) {
                lookedUpSince = sentAt;
                lookUps[text].push_back(std::move(a));
            };
        };
        const auto answerLookUp = [&](const QString& text, Found found) {
            ASSERT_TRUE(testsupport::waitUntil([&] { return lookUps[text].size() == 1; }));
            auto answer = std::move(lookUps[text].front());
            lookUps[text].clear();
            answer(found);
        };
        ChatTimeline timeline;
        QPointer<ChatOutbox> queue = ChatOutbox::of(subject);
        queue->attach(timeline);
        std::vector<quint64> waiting;
        QObject::connect(queue, &ChatOutbox::waitsForLastRun,
                         [&](quint64 localId) { waiting.push_back(localId); });
        const quint64 again =
            queue->post(textFrame("qe1"), said("qe1"), service.sender("qe1"), lookUpOf("qe1"));
        const quint64 other =
            queue->post(textFrame("qe2"), said("qe2"), service.sender("qe2"), lookUpOf("qe2"));
        EXPECT_EQ(service.sends["qe2"], 1) << "another message goes at once";
        EXPECT_TRUE(lookUps["qe2"].empty());
        EXPECT_EQ(service.sends["qe1"], 0);
        EXPECT_EQ(waiting, std::vector<quint64>{again}) << "told why it waits";
        ASSERT_EQ(lookUps["qe1"].size(), 1u) << "looked for at once";
        EXPECT_EQ(lookedUpSince.toMSecsSinceEpoch(), lastRunSent) << "from the last run's send";

        for (const Step step : c.steps) {
            EXPECT_EQ(queue->state(again), ChatOutbox::Sending) << "on its way, not failed";
            EXPECT_EQ(service.sends["qe1"], 0);
            switch (step) {
            case Step::No:
                ASSERT_NO_FATAL_FAILURE(answerLookUp("qe1", Found::No));
                break;
            case Step::Yes:
                ASSERT_NO_FATAL_FAILURE(answerLookUp("qe1", Found::Yes));
                break;
            case Step::Unknown:
                ASSERT_NO_FATAL_FAILURE(answerLookUp("qe1", Found::Unknown));
                break;
            case Step::Ends:
                for (const auto& open : PressJournal::shared().lastRunTo(subject)) {
                    open->endHere(false);
                }
                break;
            case Step::Shown:
                // An older message of the same words shows nothing of that send.
                EXPECT_FALSE(queue->lastRunShown(
                    said("qe1"), QDateTime::fromMSecsSinceEpoch(lastRunSent).addSecs(-3600)));
                EXPECT_TRUE(queue->lastRunShown(said("qe1"), QDateTime::currentDateTime()));
                break;
            }
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(service.sends["qe1"], c.sends);
        EXPECT_EQ(queue->state(again), c.state);
        EXPECT_EQ(queue->state(other), ChatOutbox::Sending);
        if (c.state == ChatOutbox::Sent) {
            EXPECT_FALSE(WriteExchanges::lastRunTo(subject).isOpen()) << "it landed";
        }
        if (c.state == ChatOutbox::Failed) {
            // Its tap looks for it again before it goes.
            ASSERT_TRUE(queue->resend(again));
            ASSERT_NO_FATAL_FAILURE(answerLookUp("qe1", Found::No));
            ASSERT_NO_FATAL_FAILURE(answerLookUp("qe1", Found::No));
            EXPECT_EQ(service.sends["qe1"], 1);
        }
        for (const QString& text : {QStringLiteral("qe1"), QStringLiteral("qe2")}) {
            if (service.waiting.count(text)) {
                service.answer(text, WriteResult::done());
            }
        }
        queue->detach(timeline);
        testsupport::forgetRemembered(subject);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(queue) << "settled, nothing left in it";
    }

    {
        SCOPED_TRACE("a group send");
        const auto presenter = testsupport::RecordingPresenter::install();
        struct Uninstall {
            ~Uninstall() { testsupport::RecordingPresenter::uninstall(); }
        } uninstall;
        const QString subject = QStringLiteral("chat:test:restart:group");
        testsupport::rememberLastRun(subject, ChatOutbox::printOf(said("qg")));
        PressJournal::restartForTesting();
        FakeService service;
        ChatTimeline timeline;
        QPointer<ChatOutbox> queue = ChatOutbox::of(subject);
        queue->attach(timeline);
        const quint64 row = queue->post(textFrame("qg"), said("qg"), service.sender("qg"));
        ASSERT_EQ(presenter->alerts().size(), 1);
        EXPECT_EQ(presenter->alerts().first().buttons(), (QStringList{"取消", "再次提交"}));
        ASSERT_TRUE(presenter->tap(1));
        EXPECT_EQ(service.sends["qg"], 1) << "the user said to send it";
        service.answer("qg", WriteResult::done());
        EXPECT_EQ(queue->state(row), ChatOutbox::Sent);
        queue->detach(timeline);
        testsupport::forgetRemembered(subject);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    WriteFlow::setLastRunLookUpIntervalForTesting(0);
    PressJournal::restartForTesting();
}

// The write flow without a window, against a recording presenter and fake uploads and writes:
// the order of its steps, one write in flight, what each outcome does, picture upload with
// retry, and answers that arrive after their screen has gone.
#include "write/WriteFlow.h"
#include "common/SensitiveWordFilter.h"
#include "net/Client.h"
#include "net/OpenExchange.h"
#include "net/Request.h"
#include "net/RequestCapture.h"
#include "platform/Dispatch.h"
#include "session/BaseUser.h"
#include "support/RecordingPresenter.h"
#include "support/TestSupport.h"
#include "write/UnsettledWrites.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

using testsupport::processEventsFor;
using testsupport::RecordingPresenter;
using testsupport::waitUntil;

namespace
{

QImage flowPicture(int shade)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(shade, shade, shade));
    return image;
}

// Writes that wait for the test to answer them.
struct FakeWrites {
    QList<UploadedPictures> sent;
    QList<WriteBlock> pending;

    WriteFlow::Write write()
    {
        return [this](const UploadedPictures& pictures, WriteBlock done) {
            // Asked what it would send, a write that sends nothing through the request layer
            // says nothing.
            if (RequestCapture::isCapturing()) {
                return;
            }
            sent << pictures;
            pending << std::move(done);
        };
    }
    // Answers the oldest write still waiting, later as a reply would come.
    void answer(const WriteResult& result)
    {
        ASSERT_FALSE(pending.isEmpty());
        WriteBlock done = pending.takeFirst();
        dispatchMain([done, result] { done(result); });
        processEventsFor(10);
    }
};

// Uploads that answer on the event loop: a name per picture, or failure for the shades listed.
struct FakeUploader {
    QList<int> failing;
    QList<int> uploaded; // shades, in the order asked

    PictureUpload::Uploader uploader()
    {
        return [this](const QImage& image, std::function<void(QString)> answer) {
            const int shade = qRed(image.pixel(0, 0));
            uploaded << shade;
            const QString name =
                failing.contains(shade) ? QString() : QStringLiteral("p%1.jpg;meta").arg(shade);
            dispatchMain([answer, name] { answer(name); });
        };
    }
};

class WriteFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        presenter = RecordingPresenter::install();
        presenter->setAutoDismissDelay(5000); // messages stay while a test reads them
        BaseUser::shareInstance().setIsFreeExperience(false);
        QFile words(dir.filePath("words.txt"));
        ASSERT_TRUE(words.open(QIODevice::WriteOnly));
        words.write("坏话\n");
        words.close();
        SensitiveWordFilter::setWordListFile(words.fileName());
        screen = std::make_unique<QObject>();
        flow = new WriteFlow(screen.get());
        flow->write(writes.write());
        flow->upload()->setUploader(uploads.uploader());
        flow->onDone([this](const WriteResult& r) { outcomes << "done:" + r.message; });
        flow->onRefused([this](const WriteResult& r) { outcomes << "refused:" + r.message; });
        flow->onUncertain([this](const WriteResult&) { outcomes << "refresh"; });
    }

    void TearDown() override
    {
        screen.reset();
        processEventsFor(20);
        SensitiveWordFilter::setWordListFile(QString());
        BaseUser::shareInstance().setIsFreeExperience(false);
        RecordingPresenter::uninstall();
    }

    QTemporaryDir dir;
    std::shared_ptr<RecordingPresenter> presenter;
    std::unique_ptr<QObject> screen;
    WriteFlow* flow = nullptr;
    FakeWrites writes;
    FakeUploader uploads;
    QStringList outcomes;
};

TEST_F(WriteFlowTest, ChecksRunInOrderThenTheDemoRefusalThenTheSensitiveQuestion)
{
    QString title;
    QString body = QStringLiteral("正文");
    QStringList ran;
    flow->check([&] {
            ran << "title";
            return title.isEmpty() ? QStringLiteral("请输入标题") : QString();
        })
        .check(
            [&] {
                ran << "body";
                return body.isEmpty() ? QStringLiteral("请输入内容") : QString();
            },
            WriteFlow::Notice::DismissItself)
        .refuseDemo(QStringLiteral("体验账号不支持发布"))
        .sensitiveText([&] { return title; }, [&](const QString& t) { title = t; })
        .sensitiveText(
            [&] { return body; }, [&](const QString& t) { body = t; },
            {QStringLiteral("警告"), QStringLiteral("内容中存在敏感字"), QStringLiteral("处理")});

    body.clear();
    EXPECT_FALSE(flow->submit());
    // The first failure's message wins and the later checks do not run.
    EXPECT_EQ(presenter->alertTexts(), QStringList{"请输入标题"});
    EXPECT_EQ(ran, QStringList{"title"});
    EXPECT_FALSE(presenter->alerts().first().autoDismiss);
    presenter->removeAll();
    // A check told its own way.
    title = QStringLiteral("标题");
    EXPECT_FALSE(flow->submit());
    EXPECT_EQ(presenter->alertTexts(), QStringList{"请输入内容"});
    EXPECT_TRUE(presenter->alerts().first().autoDismiss);
    presenter->removeAll();

    title = QStringLiteral("标题");
    body = QStringLiteral("一句坏话");
    BaseUser::shareInstance().setIsFreeExperience(true);
    EXPECT_FALSE(flow->submit());
    EXPECT_EQ(presenter->alertTexts(), QStringList{"体验账号不支持发布"});
    EXPECT_TRUE(presenter->alerts().first().autoDismiss) << "a refusal that closes by itself";
    presenter->removeAll();
    BaseUser::shareInstance().setIsFreeExperience(false);

    // The body's question, with its own words; "取消" keeps the text and sends nothing.
    EXPECT_FALSE(flow->submit());
    ASSERT_EQ(presenter->alerts().size(), 1);
    EXPECT_EQ(presenter->alerts().first().title, "警告");
    EXPECT_EQ(presenter->alerts().first().buttons(), (QStringList{"取消", "处理"}));
    ASSERT_TRUE(presenter->tap(0));
    EXPECT_EQ(body, "一句坏话");
    // "处理" puts the processed text back and still sends nothing: the user sees it first.
    EXPECT_FALSE(flow->submit());
    ASSERT_TRUE(presenter->tap(1));
    EXPECT_NE(body, "一句坏话");
    EXPECT_FALSE(body.contains("坏话"));
    processEventsFor(10);
    EXPECT_TRUE(writes.sent.isEmpty());
    EXPECT_FALSE(flow->isInFlight());

    EXPECT_TRUE(flow->submit());
    EXPECT_EQ(writes.sent.size(), 1);
}

TEST_F(WriteFlowTest, OneWriteInFlightAndEachOutcomeDoesItsOwnThing)
{
    QList<bool> inFlight;
    QObject::connect(flow, &WriteFlow::inFlightChanged, [&](bool on) { inFlight << on; });

    // A double press sends once.
    EXPECT_TRUE(flow->submit());
    EXPECT_FALSE(flow->submit());
    EXPECT_EQ(writes.sent.size(), 1);
    EXPECT_TRUE(flow->isInFlight());

    // Refused: its message, the screen keeps its draft for another try.
    writes.answer(WriteResult::refused(QStringLiteral("发布失败")));
    EXPECT_EQ(outcomes, QStringList{"refused:发布失败"});
    EXPECT_EQ(presenter->alertTexts(), QStringList{"发布失败"});
    EXPECT_FALSE(flow->isInFlight());
    presenter->removeAll();

    // Uncertain: the answer did not come. The screen refreshes what shows the record, and the
    // user is told the outcome is unknown, in an alert that waits, not in failure words.
    EXPECT_TRUE(flow->submit());
    writes.answer(WriteResult::uncertain(QStringLiteral("保存失败")));
    EXPECT_EQ(outcomes.last(), "refresh");
    EXPECT_EQ(presenter->alertTexts(), QStringList{WriteFlow::unknownOutcomeText()});
    EXPECT_FALSE(presenter->alerts().first().autoDismiss);
    presenter->removeAll();

    // Done: the message closes by itself while the screen closes.
    EXPECT_TRUE(flow->submit());
    writes.answer(WriteResult::done(QStringLiteral("发布成功")));
    EXPECT_EQ(outcomes.last(), "done:发布成功");
    ASSERT_EQ(presenter->alerts().size(), 1);
    EXPECT_TRUE(presenter->alerts().first().autoDismiss);

    EXPECT_EQ(writes.sent.size(), 3);
    EXPECT_EQ(inFlight, (QList<bool>{true, false, true, false, true, false}));
}

TEST_F(WriteFlowTest, ASecondAnswerOrOneAfterTheScreenHasGoneIsDropped)
{
    EXPECT_TRUE(flow->submit());
    WriteBlock done = writes.pending.first();
    writes.answer(WriteResult::refused());
    done(WriteResult::done()); // a builder that answers twice
    EXPECT_EQ(outcomes, QStringList{"refused:"});

    EXPECT_TRUE(flow->submit());
    done = writes.pending.last();
    screen.reset(); // the screen, and with it its flow, goes
    done(WriteResult::done(QStringLiteral("发布成功")));
    processEventsFor(20);
    EXPECT_EQ(outcomes, QStringList{"refused:"});
    EXPECT_TRUE(presenter->alertTexts().isEmpty());
}

TEST_F(WriteFlowTest, AWriteWhoseRequestWasDroppedEndsAsUncertain)
{
    // The request layer drops a cancelled request's block without calling it, here on a worker.
    EXPECT_TRUE(flow->submit());
    WriteBlock dropped = writes.pending.takeFirst();
    std::thread worker([block = std::move(dropped)]() mutable { block = nullptr; });
    worker.join();
    ASSERT_TRUE(waitUntil([this] { return !flow->isInFlight(); }));
    EXPECT_EQ(outcomes, QStringList{"refresh"});
    EXPECT_TRUE(presenter->alertTexts().isEmpty()) << "nothing is known to tell";
    EXPECT_TRUE(flow->submit()) << "the button is free again";
}

// A write that makes a record and whose answer never came: the user is told the outcome is
// unknown, and the next press asks the service before anything goes again.
TEST_F(WriteFlowTest, ARecordLeftOpenIsLookedUpBeforeItIsSentAgain)
{
    QList<std::function<void(WriteFlow::Found)>> lookUps;
    flow->createsRecord([&](std::function<void(WriteFlow::Found)> answer) { lookUps << answer; },
                        QStringLiteral("已发布"));
    const auto answerLookUp = [&](WriteFlow::Found found) {
        ASSERT_FALSE(lookUps.isEmpty());
        auto answer = lookUps.takeFirst();
        dispatchMain([answer, found] { answer(found); });
        processEventsFor(10);
    };

    // A builder's failure words for the lost answer are not what the user is told.
    EXPECT_TRUE(flow->submit());
    writes.answer(WriteResult::uncertain(QStringLiteral("添加失败")));
    EXPECT_TRUE(flow->isUnsettled());
    EXPECT_EQ(presenter->alertTexts(), QStringList{WriteFlow::unknownOutcomeText()});
    presenter->removeAll();

    // The service could not be asked: nothing is sent, the next press asks again.
    EXPECT_TRUE(flow->submit());
    EXPECT_TRUE(flow->isInFlight()) << "the look-up holds the button";
    processEventsFor(10);
    EXPECT_EQ(presenter->indicatorCount(), 1) << "and waits under the sign a send waits under";
    answerLookUp(WriteFlow::Found::Unknown);
    EXPECT_EQ(presenter->indicatorCount(), 0);
    EXPECT_EQ(writes.sent.size(), 1);
    EXPECT_TRUE(flow->isUnsettled());
    // Not there: the write goes once more.
    EXPECT_TRUE(flow->submit());
    answerLookUp(WriteFlow::Found::No);
    EXPECT_EQ(writes.sent.size(), 2);
    EXPECT_FALSE(flow->isUnsettled());
    writes.answer(WriteResult::uncertain());
    // There: it was written, and ends as done without a second copy.
    EXPECT_TRUE(flow->submit());
    answerLookUp(WriteFlow::Found::Yes);
    EXPECT_EQ(writes.sent.size(), 2);
    EXPECT_EQ(outcomes.last(), "done:已发布");
    EXPECT_FALSE(flow->isUnsettled());

    // A look-up whose request was cancelled never answers: it could not ask.
    EXPECT_TRUE(flow->submit());
    writes.answer(WriteResult::uncertain());
    EXPECT_TRUE(flow->submit());
    lookUps.clear();
    ASSERT_TRUE(waitUntil([this] { return !flow->isInFlight(); }));
    EXPECT_TRUE(flow->isUnsettled());
    EXPECT_EQ(writes.sent.size(), 3);
}

// A record-making write whose answer was lost while the service still holds it, its exchange kept
// open for a late answer: the next press sends nothing and asks nothing until that exchange ends
// (a look-up answered first would miss the held write, and the record would be made twice), and
// back leaves the wait. An exchange answered late is looked up once; one that ended without any
// answer has a miss confirmed once more before the write goes again.
TEST_F(WriteFlowTest, APressWaitsForTheOpenExchangeOfTheLostWriteBeforeItLooksUp)
{
    using Found = WriteFlow::Found;
    struct Case {
        const char* name;
        bool answeredLate;
        QList<Found> lookUps;
        int sent;
    };
    const Case cases[] = {
        {"answered late and stored", true, {Found::Yes}, 1},
        {"answered late and refused", true, {Found::No}, 2},
        {"ended unanswered, a miss confirmed", false, {Found::No, Found::No}, 2},
        {"ended unanswered, found when asked again", false, {Found::No, Found::Yes}, 1},
        {"left by back while it waits", true, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* caseFlow = new WriteFlow(screen.get());
        int sent = 0;
        std::shared_ptr<OpenExchange> exchange;
        QList<std::function<void(Found)>> asked;
        caseFlow->write([&](const UploadedPictures&, WriteBlock done) {
            if (RequestCapture::isCapturing()) {
                return;
            }
            ++sent;
            exchange = OpenExchange::enlist();
            dispatchMain([done] { done(WriteResult::uncertain()); });
        });
        caseFlow->createsRecord([&](std::function<void(Found)> answer) { asked << answer; },
                                QStringLiteral("已发布"));
        ASSERT_TRUE(caseFlow->submit());
        ASSERT_TRUE(exchange) << "the write's request is followed";
        exchange->markKept();
        ASSERT_TRUE(waitUntil([&] { return caseFlow->isUnsettled(); }));
        presenter->removeAll();

        ASSERT_TRUE(caseFlow->submit());
        processEventsFor(20);
        EXPECT_TRUE(caseFlow->isWaitingForEarlierWrite());
        EXPECT_TRUE(asked.isEmpty()) << "nothing is asked while the write may still land";
        EXPECT_EQ(presenter->indicatorCount(), 1) << "it waits under the send's sign";
        if (c.lookUps.isEmpty()) {
            caseFlow->abandon();
            EXPECT_FALSE(caseFlow->isInFlight());
        }
        exchange->markEnded(c.answeredLate);
        processEventsFor(20);
        for (const Found found : c.lookUps) {
            ASSERT_FALSE(asked.isEmpty());
            const auto answer = asked.takeFirst();
            dispatchMain([answer, found] { answer(found); });
            processEventsFor(20);
        }
        EXPECT_TRUE(asked.isEmpty()) << "no further look-up";
        EXPECT_EQ(sent, c.sent);
        EXPECT_FALSE(caseFlow->isWaitingForEarlierWrite());
        EXPECT_EQ(presenter->indicatorCount(), 0);
        delete caseFlow;
        processEventsFor(10);
    }
}

TEST_F(WriteFlowTest, WithoutALookUpTheUserDecidesWhetherToSendAgain)
{
    flow->createsRecord();
    EXPECT_TRUE(flow->submit());
    writes.answer(WriteResult::refused());
    EXPECT_FALSE(flow->isUnsettled()) << "a refusal leaves nothing open";
    EXPECT_TRUE(flow->submit());
    writes.answer(WriteResult::uncertain());
    presenter->removeAll();

    EXPECT_TRUE(flow->submit());
    ASSERT_EQ(presenter->alerts().size(), 1);
    EXPECT_EQ(presenter->alerts().first().buttons(), (QStringList{"取消", "再次提交"}));
    ASSERT_TRUE(presenter->tap(0));
    EXPECT_FALSE(flow->isInFlight());
    EXPECT_EQ(writes.sent.size(), 2);
    EXPECT_TRUE(flow->submit());
    ASSERT_TRUE(presenter->tap(1));
    EXPECT_EQ(writes.sent.size(), 3);
}

// The screen left while its write was on the way: the late answer says nothing.
TEST_F(WriteFlowTest, AnAbandonedWritesAnswerIsDropped)
{
    flow->createsRecord();
    EXPECT_TRUE(flow->submit());
    flow->abandon();
    EXPECT_FALSE(flow->isInFlight());
    writes.answer(WriteResult::uncertain(QStringLiteral("保存失败")));
    EXPECT_TRUE(outcomes.isEmpty());
    EXPECT_TRUE(presenter->alertTexts().isEmpty());
    EXPECT_FALSE(flow->isUnsettled());
}

// The lists that show what a write changes load again when it ends with its outcome unknown,
// or unheard (its screen left or went): those ends are announced, when the request ends. A write
// answered while its screen waits, done or refused, and one refused unheard changed nothing
// unseen.
TEST_F(WriteFlowTest, WritesOfUnknownOutcomeOrUnheardAreAnnouncedWhenTheyEnd)
{
    int announced = 0;
    QObject lists;
    UnsettledWrites::observe(&lists, [&announced] { ++announced; });
    struct Case {
        const char* name;
        bool left;
        WriteResult result;
        int announced;
    };
    const Case cases[] = {
        {"done", false, WriteResult::done(), 0},
        {"refused", false, WriteResult::refused(), 0},
        {"of unknown outcome", false, WriteResult::uncertain(), 1},
        {"done after the screen left", true, WriteResult::done(), 1},
        {"of unknown outcome after the screen left", true, WriteResult::uncertain(), 1},
        {"refused after the screen left", true, WriteResult::refused(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        announced = 0;
        ASSERT_TRUE(flow->submit());
        if (c.left) {
            flow->abandon();
            EXPECT_EQ(announced, 0) << "not before the request ends";
        }
        writes.answer(c.result);
        EXPECT_EQ(announced, c.announced);
    }

    // The request of a screen that has gone is dropped unanswered: it ends unheard.
    announced = 0;
    ASSERT_TRUE(flow->submit());
    WriteBlock dropped = writes.pending.takeFirst();
    screen.reset();
    dropped = nullptr;
    EXPECT_TRUE(waitUntil([&announced] { return announced == 1; }));
}

// Writes whose requests are followed as the request layer follows them: each send enlists an
// exchange, which the test keeps past its reply wait, answers late and ends.
struct FollowedWrites {
    struct Sent {
        QString text;
        WriteBlock done;
        std::shared_ptr<OpenExchange> exchange;
    };
    QList<Sent> sent;

    WriteFlow::Write write(const QString* text)
    {
        return [this, text](const UploadedPictures&, WriteBlock done) {
            if (RequestCapture::isCapturing()) {
                return;
            }
            sent.append({*text, std::move(done), OpenExchange::enlist()});
        };
    }
    // The reply wait of the last write ran out: it is told as of unknown outcome and kept.
    void loseAnswer()
    {
        const Sent& last = sent.last();
        last.exchange->markKept();
        dispatchMain([done = last.done] { done(WriteResult::uncertain()); });
        processEventsFor(10);
    }
    ~FollowedWrites()
    {
        for (const Sent& s : std::as_const(sent)) {
            if (s.exchange) {
                s.exchange->markEnded(false);
            }
        }
    }
};

// A write to what an earlier write still open writes (its answer lost, its exchange kept for a
// late answer) waits for that one's end under the send's sign, whether the earlier came from
// this screen or from the same screen opened again; sent at once, the service could take it
// first and then be undone by the earlier. A write to something else goes at once.
TEST_F(WriteFlowTest, AChangePressedAgainGoesOnlyAfterTheEarlierWriteToItEnded)
{
    struct Case {
        const char* name;
        bool sameScreen;
        QString secondSubject;
        bool waits;
    };
    const Case cases[] = {
        {"pressed again on its screen", true, "homework:7", true},
        {"from the screen opened again", false, "homework:7", true},
        {"to another record", false, "homework:8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's writes have ended, and so has the stand-in of its press that waited.
        ASSERT_TRUE(waitUntil(
            [] { return PressJournal::shared().open(QStringLiteral("homework:7")).isEmpty(); }));
        FollowedWrites followed;
        QString text = QStringLiteral("editC");
        auto first = std::make_unique<QObject>();
        auto* firstFlow = new WriteFlow(first.get());
        firstFlow->write(followed.write(&text)).writesTo([] {
            return QStringLiteral("homework:7");
        });
        ASSERT_TRUE(firstFlow->submit());
        ASSERT_FALSE(followed.sent.isEmpty());
        ASSERT_TRUE(followed.sent.first().exchange) << "the write's request is followed";
        followed.loseAnswer();
        EXPECT_EQ(presenter->alertTexts(), QStringList{WriteFlow::unknownOutcomeText()});
        EXPECT_TRUE(firstFlow->isLastOutcomeUnknown());
        presenter->removeAll();

        std::unique_ptr<QObject> second;
        WriteFlow* secondFlow = firstFlow;
        if (!c.sameScreen) {
            first.reset(); // the screen left; its write goes on
            second = std::make_unique<QObject>();
            secondFlow = new WriteFlow(second.get());
            secondFlow->write(followed.write(&text));
        }
        secondFlow->writesTo([subject = c.secondSubject] { return subject; });
        text = QStringLiteral("editD");
        ASSERT_TRUE(secondFlow->submit());
        processEventsFor(10);
        EXPECT_EQ(followed.sent.size(), c.waits ? 1 : 2);
        EXPECT_EQ(secondFlow->isWaitingForEarlierWrite(), c.waits);
        if (c.waits) {
            EXPECT_EQ(presenter->indicatorCount(), 1) << "it waits under the send's sign";
            followed.sent.first().exchange->markEnded(false);
            ASSERT_TRUE(waitUntil([&] { return followed.sent.size() == 2; }));
            EXPECT_FALSE(secondFlow->isWaitingForEarlierWrite());
        }
        EXPECT_EQ(followed.sent.last().text, QStringLiteral("editD"));
        EXPECT_TRUE(waitUntil([&] { return presenter->indicatorCount() == 0; }));
        dispatchMain([done = followed.sent.last().done] { done(WriteResult::done()); });
        processEventsFor(10);
        EXPECT_FALSE(secondFlow->isInFlight());
    }
}

// The answer given up for lost comes after all: on the screen that sent it, it settles the
// write as an answer in time would, unless the user wrote on or changed a choice of the form
// meanwhile (the form kept, and no success told over the newer change not yet saved) or pressed
// a later write to the same thing (whose own answer is what counts).
TEST_F(WriteFlowTest, ALateAnswerSettlesTheWriteOnItsScreen)
{
    struct Case {
        const char* name;
        WriteResult late;
        bool editedSince;
        bool sentAgain;
        QStringList outcomes;
        QStringList told;
        bool choiceChangedSince = false;
    };
    const Case cases[] = {
        {"done",
         WriteResult::done(QStringLiteral("作业修改成功")),
         false,
         false,
         {"done:作业修改成功"},
         {"作业修改成功"}},
        {"done, written on since",
         WriteResult::done(QStringLiteral("作业修改成功")),
         true,
         false,
         {},
         {}},
        {"done, another class chosen since",
         WriteResult::done(QStringLiteral("作业修改成功")),
         false,
         false,
         {},
         {},
         true},
        {"refused",
         WriteResult::refused(QStringLiteral("请假条已被审核不能修改")),
         false,
         false,
         {"refused:请假条已被审核不能修改"},
         {"请假条已被审核不能修改"}},
        {"a later write went since",
         WriteResult::done(QStringLiteral("作业修改成功")),
         false,
         true,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        processEventsFor(10); // the last case's writes have ended
        FollowedWrites followed;
        QString text = QStringLiteral("editC");
        QString classes = QStringLiteral("1,");
        auto* caseFlow = new WriteFlow(screen.get());
        caseFlow->write(followed.write(&text))
            .sensitiveText([&] { return text; }, [&](const QString& t) { text = t; })
            .formState([&] { return classes; })
            .onDone([this](const WriteResult& r) { outcomes << "done:" + r.message; })
            .onRefused([this](const WriteResult& r) { outcomes << "refused:" + r.message; });
        ASSERT_TRUE(caseFlow->submit());
        followed.loseAnswer();
        presenter->removeAll();
        outcomes.clear();
        const WriteBlock firstDone = followed.sent.first().done;
        if (c.editedSince) {
            text = QStringLiteral("editD");
        }
        if (c.choiceChangedSince) {
            classes = QStringLiteral("1,2,");
        }
        if (c.sentAgain) {
            ASSERT_TRUE(caseFlow->submit());
            followed.sent.first().exchange->markEnded(false);
            ASSERT_TRUE(waitUntil([&] { return followed.sent.size() == 2; }));
            dispatchMain([done = followed.sent.last().done] { done(WriteResult::uncertain()); });
            processEventsFor(10);
            presenter->removeAll();
        }
        dispatchMain([firstDone, late = c.late] { firstDone(late); });
        processEventsFor(20);
        EXPECT_EQ(outcomes, c.outcomes);
        EXPECT_EQ(presenter->alertTexts(), c.told);
        EXPECT_FALSE(caseFlow->isLastOutcomeUnknown() && !c.sentAgain);
        presenter->removeAll();
        delete caseFlow;
    }
}

// A record-making write pressed again while the first is held: the first's late success is the
// press's own record only when the press carries the same words; a comment typed anew is another
// record, and the kind's look-up decides whether it is there.
TEST_F(WriteFlowTest, ALateRecordStandsForAPressOnlyWithTheSameWords)
{
    using Found = WriteFlow::Found;
    struct Case {
        const char* name;
        QString second;
        bool asksAboutWords; // a text the sensitive question reads, or one it does not
        QList<Found> lookUps;
        QStringList sent;
    };
    const Case cases[] = {
        {"same words", QStringLiteral("gcA"), true, {}, {"gcA"}},
        {"other words", QStringLiteral("gcB"), true, {Found::No}, {"gcA", "gcB"}},
        {"other words, no question", QStringLiteral("gcB"), false, {Found::No}, {"gcA", "gcB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        processEventsFor(10);
        FollowedWrites followed;
        QString text = QStringLiteral("gcA");
        QList<std::function<void(Found)>> asked;
        auto* caseFlow = new WriteFlow(screen.get());
        caseFlow->write(followed.write(&text))
            .createsRecord([&](std::function<void(Found)> answer) { asked << answer; });
        if (c.asksAboutWords) {
            caseFlow->sensitiveText([&] { return text; }, [&](const QString& t) { text = t; });
        } else {
            caseFlow->formState([&] { return text; });
        }
        ASSERT_TRUE(caseFlow->submit());
        followed.loseAnswer();
        presenter->removeAll();

        text = c.second;
        ASSERT_TRUE(caseFlow->submit());
        processEventsFor(20);
        ASSERT_TRUE(caseFlow->isWaitingForEarlierWrite());
        const FollowedWrites::Sent first = followed.sent.first();
        dispatchMain([done = first.done] { done(WriteResult::done(QString())); });
        processEventsFor(10);
        first.exchange->markEnded(true);
        processEventsFor(20);
        for (const Found found : c.lookUps) {
            ASSERT_TRUE(waitUntil([&] { return !asked.isEmpty(); }));
            const auto answer = asked.takeFirst();
            dispatchMain([answer, found] { answer(found); });
            processEventsFor(20);
        }
        EXPECT_TRUE(asked.isEmpty());
        QStringList sent;
        for (const FollowedWrites::Sent& s : std::as_const(followed.sent)) {
            sent << s.text;
        }
        EXPECT_EQ(sent, c.sent);
        if (followed.sent.size() == 2) {
            dispatchMain(
                [done = followed.sent.last().done] { done(WriteResult::done(QString())); });
            processEventsFor(10);
        }
        EXPECT_FALSE(caseFlow->isInFlight());
        presenter->removeAll();
        delete caseFlow;
    }
}

TEST_F(WriteFlowTest, PicturesUploadFirstAndFailuresAreRetriedOrAbandoned)
{
    QList<QImage> images{flowPicture(10), flowPicture(20), flowPicture(30)};
    flow->pictures([&] { return images; });
    uploads.failing = {20, 30};

    EXPECT_TRUE(flow->submit());
    EXPECT_FALSE(flow->submit());
    ASSERT_TRUE(waitUntil([&] { return presenter->isVisible(); }));
    EXPECT_EQ(presenter->alertTexts(), QStringList{"你有2张图片上传失败"});
    EXPECT_TRUE(flow->isInFlight());

    // "重新上传" asks again for the failed ones only; the names keep the pictures' order.
    uploads.failing = {30};
    ASSERT_TRUE(presenter->tap(1));
    ASSERT_TRUE(waitUntil([&] { return presenter->isVisible(); }));
    EXPECT_EQ(presenter->alertTexts(), QStringList{"你有1张图片上传失败"});
    EXPECT_EQ(uploads.uploaded, (QList<int>{10, 20, 30, 20, 30}));
    uploads.failing.clear();
    ASSERT_TRUE(presenter->tap(1));
    ASSERT_TRUE(waitUntil([&] { return writes.sent.size() == 1; }));
    const UploadedPictures sent = writes.sent.first();
    EXPECT_EQ(sent.names, (QStringList{"p10.jpg;meta", "p20.jpg;meta", "p30.jpg;meta"}));
    EXPECT_EQ(sent.urlText(), "p10.jpg,p20.jpg,p30.jpg,");
    ASSERT_EQ(sent.pictureList().size(), 3);
    EXPECT_EQ(sent.pictureList().at(2).toMap().value("pic_index").toInt(), 3);
    writes.answer(WriteResult::refused());

    // "取消" ends the run with nothing written; the next run starts empty and uploads all.
    uploads.uploaded.clear();
    uploads.failing = {10};
    EXPECT_TRUE(flow->submit());
    ASSERT_TRUE(waitUntil([&] { return presenter->isVisible(); }));
    ASSERT_TRUE(presenter->tap(0));
    EXPECT_FALSE(flow->isInFlight());
    EXPECT_EQ(writes.sent.size(), 1);
    uploads.failing.clear();
    images = {flowPicture(40)};
    EXPECT_TRUE(flow->submit());
    ASSERT_TRUE(waitUntil([&] { return writes.sent.size() == 2; }));
    EXPECT_EQ(writes.sent.last().names, QStringList{"p40.jpg;meta"});

    // An empty picture is a failed one, not a run that never ends.
    writes.answer(WriteResult::refused());
    images = {QImage()};
    EXPECT_TRUE(flow->submit());
    ASSERT_TRUE(waitUntil([&] { return presenter->isVisible(); }));
    EXPECT_EQ(presenter->alertTexts(), QStringList{"你有1张图片上传失败"});
}

TEST_F(WriteFlowTest, AnEditWaitsForItsRecord)
{
    std::function<void(bool)> loaded;
    flow->load([&](std::function<void(bool)> answer) { loaded = std::move(answer); });
    EXPECT_FALSE(flow->isLoaded());
    EXPECT_FALSE(flow->submit());
    loaded(false);
    EXPECT_FALSE(flow->submit());
    loaded(true);
    EXPECT_TRUE(flow->submit());
    EXPECT_EQ(writes.sent.size(), 1);
}

// Where a text is required, blanks of any kind are no text, and anything else is one.
TEST(WriteFlowTextTest, NothingButBlanksIsNoText)
{
    struct Case {
        const char* text;
        bool none;
    };
    const Case cases[] = {
        {"", true},        {"   ", true},  {"\t\n\r\n", true},  {"\u3000\u3000", true},
        {"\u00a0 ", true}, {" a ", false}, {"\n作业\n", false}, {".", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteFlow::isNoText(QString::fromUtf8(c.text)), c.none) << c.text;
    }
}

// The shared judgement of a pair's answer: a request that never left is refused, one that went
// out without an answer or anything unreadable is uncertain, then "res" decides.
TEST(WriteResultTest, JudgesTheCommonResultCode)
{
    const auto reply = [](const QVariant& context) {
        return Reply{QVariantMap{{"context", context}}, std::nullopt};
    };
    struct Case {
        const char* name;
        Reply reply;
        WriteOutcome outcome;
        QString message;
    };
    const Case cases[] = {
        {"no network", Reply{std::nullopt, Error{"com.connection", -1, "无网络！", {}}},
         WriteOutcome::Refused, QString()},
        {"not sent", Reply{std::nullopt, Request::invalidParametersError()}, WriteOutcome::Refused,
         QString()},
        {"broken exchange", Reply{std::nullopt, Error{"com.network.error", -6, "x", {}}},
         WriteOutcome::Uncertain, QString()},
        {"no answer in time", Reply{std::nullopt, Error{"com.network.error", -5, "x", {}}},
         WriteOutcome::Uncertain, QString()},
        {"gate not reached", Reply{std::nullopt, Error{"com.network.error", 0, "x", {}}},
         WriteOutcome::Refused, QString()},
        {"work server not reached", Reply{std::nullopt, Error{"com.network.error", -1, "x", {}}},
         WriteOutcome::Refused, QString()},
        {"no context", reply(QVariant()), WriteOutcome::Uncertain, QString()},
        {"done", reply(QVariantMap{{"res", 1}}), WriteOutcome::Done, "成功"},
        {"refused with its text", reply(QVariantMap{{"res", 0}, {"message", "已满"}}),
         WriteOutcome::Refused, "已满"},
        {"refused", reply(QVariantMap{{"res", "2"}}), WriteOutcome::Refused, "失败"},
        {"null code", reply(QVariantMap{{"res", QVariant()}}), WriteOutcome::Uncertain, QString()},
        {"code as a map", reply(QVariantMap{{"res", QVariantMap{}}}), WriteOutcome::Uncertain,
         QString()},
    };
    for (const Case& c : cases) {
        const WriteResult r = WriteResult::judgeRes(c.reply, "成功", "失败");
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
    }
}

} // namespace

// What a request makes anew at each send (a random id, a moment that is "now" because none was
// chosen) is not part of what the form asked for: two dry runs a moment apart ask the same.
TEST(RequestCaptureTest, WhatEachSendMakesAnewIsNotWhatTheFormAskedFor)
{
    int sends = 0;
    const auto asked = [&sends](bool nowIsChosen) {
        RequestCapture capture(RequestCapture::Mode::DryRun);
        ++sends;
        if (!nowIsChosen) {
            RequestCapture::madeAnew(QStringLiteral("plan_time"));
        }
        Request::send(nullptr,
                      Request::make(5, 5,
                                    {{"text", "作业"},
                                     {"tempid", 100000 + sends},
                                     {"plan_time", QString::number(sends)}}),
                      [](const Reply&) {});
        return capture.paramsAsAsked();
    };
    EXPECT_EQ(asked(false), asked(false)) << "published now, pressed again";
    EXPECT_NE(asked(true), asked(true)) << "a chosen time that changed is a change";
}

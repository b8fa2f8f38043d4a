// The voice chat with a terminal against the in-process sandbox: the hold-to-talk press and
// its 15 s limit, the path checks on names from the service, sends and resends (two in the
// same second included), sends that go on after the chat has closed and show when it opens
// again, a lost answer looked up before anything goes again (also one held when the program
// ended, on its way after the restart until its outcome is known), the history merged with
// unsent rows, and playback.
#include "TerminalTestSupport.h"

#include "common/TerminalVoiceFiles.h"
#include "common/VoiceConverter.h"
#include "messages/ConversationListScreen.h"
#include "messages/MessageCell.h"
#include "messages/MessagesScenes.h"
#include "messages/VoicePlayer.h"
#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/AppPaths.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "platform/WebImageManager.h"
#include "support/FixedUploadReply.h"
#include "support/HeldUploadReply.h"
#include "support/Lookup.h"
#include "support/ScreenTestEvents.h"
#include "terminal/voice/TalkPress.h"
#include "terminal/voice/TerminalVoiceChatScreen.h"
#include "terminal/voice/UnsentVoiceLedger.h"
#include "terminal/voice/VoiceChatFiles.h"
#include "terminal/voice/VoiceChatRequests.h"
#include "terminal/voice/VoiceChatRows.h"
#include "terminal/voice/VoiceOutbox.h"
#include "terminal/voice/WavFileRecorder.h"
#include "ui/AnimatedImageView.h"
#include "ui/CopyButton.h"
#include "ui/SendStateButton.h"
#include "ui/TalkOverlayView.h"
#include "uicore/AlertPresenter.h"
#include "write/PressJournal.h"
#include "write/UnknownOutcomeAlert.h"
#include "write/WriteExchanges.h"
#include "write/WriteSubject.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

using testsupport::waitUntil;

namespace
{

const QString kImei = QStringLiteral("860000000000001"); // the seed parent's first child

// Seconds of a square wave as an 8000 Hz 16-bit mono WAV; the pitch tells recordings apart.
QByteArray toneWav(double seconds, int period)
{
    QByteArray pcm;
    for (int i = 0; i < int(seconds * 8000); ++i) {
        char bytes[2];
        qToLittleEndian(qint16(i % period < period / 2 ? 5000 : -5000), bytes);
        pcm.append(bytes, 2);
    }
    return VoiceConverter::wavFromPcm(pcm, 8000, 1);
}

QString writeFeed(const QString& name, const QByteArray& wav)
{
    const QString path = AppPaths::documentsDir() + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(wav);
    return path;
}

// A recorder on a clock the test moves, fed from a WAV file.
struct FeedClock {
    qint64 ms = 0;
    QString source;
    bool available = true;
    bool spoil = false; // the recording is written as a broken WAV
};

class TestRecorder : public WavFileRecorder
{
public:
    TestRecorder(const QString& path, FeedClock& clock, QObject* parent)
        : WavFileRecorder(path, clock.source, parent, [&clock] { return clock.ms; }), m_clock(clock)
    {
    }
    bool isAvailable() override { return m_clock.available && WavFileRecorder::isAvailable(); }
    void stop() override
    {
        const bool wasRecording = isRecording();
        WavFileRecorder::stop();
        if (wasRecording && m_clock.spoil) {
            QFile file(path());
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write("RIFF\x04\0\0\0WAVE");
        }
    }

private:
    FeedClock& m_clock;
};

class VoiceChatTest : public TerminalFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TerminalFixture::SetUp());
        // Today's seed message is dated early in the morning; past it, whatever the hour.
        pinClockToday(QTime(12, 0));
        QDir(AppPaths::documentsDir() + "/" + kImei).removeRecursively();
        clock.source = writeFeed("feed.wav", toneWav(3, 20));
        VoiceRecorder::setFactoryForTesting([this](const QString& path, QObject* parent) {
            return new TestRecorder(path, clock, parent);
        });
        Connector::setWebHost(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
    }
    void TearDown() override
    {
        VoiceRecorder::setFactoryForTesting({});
        Connector::setWebHost(QString());
        TerminalFixture::TearDown();
    }

    TerminalVoiceChatScreen* open(const QVariantMap& properties = {{"imei", kImei},
                                                                   {"titleName", "张小明"}})
    {
        logIn("parent", 1);
        auto* chat = push<TerminalVoiceChatScreen>(
            TerminalVoiceChatScreen::kStoryboard, TerminalVoiceChatScreen::kIdentifier, properties);
        return chat;
    }

    bool historyShown(TerminalVoiceChatScreen* chat, int rows)
    {
        return waitUntil([&] {
            return requestsIdle() && !chat->tableView()->refreshHeader()->isRefreshing() &&
                   chat->rows().size() == rows;
        });
    }

    bool historyLoaded(TerminalVoiceChatScreen* chat)
    {
        return waitUntil([&] {
            return requestsIdle() && !chat->tableView()->refreshHeader()->isRefreshing() &&
                   chat->rows().size() > 0;
        });
    }

    // The back button, as the user leaves: the chat goes.
    void leave(QPointer<TerminalVoiceChatScreen>& chat)
    {
        chat->navBarButtonItemAction(chat->backBtnItem());
        ASSERT_TRUE(waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return chat.isNull();
        }));
    }

    // A real click on the status mark of a row.
    void tapMark(TerminalVoiceChatScreen* chat, int row)
    {
        chat->tableView()->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::Middle, false);
        auto* cell = static_cast<MessageCell*>(chat->tableView()->cellForRow(IndexPath{0, row}));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(cell->statusBtn()->isVisible());
        screentest::click(cell->statusBtn());
    }

    // A hold of the talk button for the given recorded seconds, then the release.
    void holdAndRelease(TerminalVoiceChatScreen* chat, double seconds)
    {
        QPushButton* button = chat->talkButton();
        const QPoint at = button->rect().center();
        screentest::press(button, at);
        ASSERT_TRUE(waitUntil([&] { return chat->press()->isRecording(); }));
        clock.ms += qint64(seconds * 1000);
        screentest::release(button, at);
    }

    int uploads() const
    {
        int n = 0;
        for (const auto& r : server.receivedHttpRequests()) {
            n += r.path == "/api/Avatar/FileUploadVoice" ? 1 : 0;
        }
        return n;
    }

    // The AMR of the last upload, from the multipart body.
    QByteArray lastUploadedAmr() const
    {
        const auto requests = server.receivedHttpRequests();
        for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
            if (it->path == "/api/Avatar/FileUploadVoice") {
                const qsizetype start = it->body.indexOf("#!AMR\n");
                const qsizetype end = it->body.lastIndexOf("\r\n--");
                return start < 0 ? QByteArray() : it->body.mid(start, end - start);
            }
        }
        return {};
    }

    static QString ownUid() { return BaseUser::shareInstance().userIdentity()->uid(); }

    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    FeedClock clock;
};

// The press itself, without a window: what each move and release does.
class TalkPressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock.source = writeFeed("press.wav", toneWav(1, 16));
        recorder = new WavFileRecorder(AppPaths::documentsDir() + "/press-out.wav", clock.source,
                                       &owner, [this] { return clock.ms; });
        press = new TalkPress(recorder, &owner);
    }
    QObject owner;
    FeedClock clock;
    WavFileRecorder* recorder = nullptr;
    TalkPress* press = nullptr;
};

TEST_F(TalkPressTest, MovesDecideWhatTheReleaseDoes)
{
    struct Case {
        const char* what;
        QList<qreal> moves; // y of each move, in order
        bool sends;
    };
    // The first press measures from (0, 0): a finger anywhere below it counts as "down".
    const Case cases[] = {
        {"no move", {}, true},
        {"up more than 10 cancels", {300, 289}, false},
        {"up exactly 10 changes nothing", {300, 290}, true},
        {"back down more than 10 sends again", {300, 280, 291}, true},
        {"up, then small moves keep the cancel", {300, 280, 285, 275}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QObject scope;
        auto* r = new WavFileRecorder(AppPaths::documentsDir() + "/case.wav", clock.source, &scope,
                                      [this] { return clock.ms; });
        TalkPress p(r);
        QSignalSpy sent(&p, &TalkPress::finished);
        QSignalSpy dropped(&p, &TalkPress::discarded);
        ASSERT_TRUE(p.began());
        for (qreal y : c.moves) {
            p.changed(QPointF(100, y));
        }
        p.ended();
        EXPECT_EQ(sent.size(), c.sends ? 1 : 0);
        EXPECT_EQ(dropped.size(), c.sends ? 0 : 1);
        EXPECT_FALSE(p.isRecording());
    }
}

TEST_F(TalkPressTest, NextPressMeasuresFromWhereThePreviousLeftOff)
{
    ASSERT_TRUE(press->began());
    press->changed(QPointF(0, 300));
    press->ended();
    // Started 20 points higher than the last judged point: the first move already cancels.
    ASSERT_TRUE(press->began());
    EXPECT_EQ(press->tempPoint(), QPointF(0, 300));
    QSignalSpy cancel(press, &TalkPress::cancelShown);
    press->changed(QPointF(0, 285));
    EXPECT_EQ(cancel.size(), 1);
    EXPECT_EQ(press->endState(), TalkPress::Discard);
}

TEST_F(TalkPressTest, FifteenSecondsSendsOnceAndTheRestOfThePressDoesNothing)
{
    QSignalSpy sent(press, &TalkPress::finished);
    QSignalSpy ticks(press, &TalkPress::ticked);
    ASSERT_TRUE(press->began());
    EXPECT_TRUE(press->timer().isActive());
    for (int s = 1; s <= 14; ++s) {
        clock.ms = s * 1000;
        press->audioTimer();
    }
    EXPECT_EQ(sent.size(), 0);
    EXPECT_EQ(press->second(), 14);
    // 14.96 s shows as 15.0: the limit.
    clock.ms = 14960;
    press->audioTimer();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_NEAR(sent.at(0).at(0).toDouble(), 14.96, 1e-9);
    EXPECT_FALSE(press->timer().isActive());
    EXPECT_EQ(ticks.last().at(0).toInt(), 15);
    press->changed(QPointF(0, -500));
    press->ended();
    press->audioTimer();
    EXPECT_EQ(sent.size(), 1);
    // The recording holds the fed sound repeated over the whole 14.96 s.
    EXPECT_NEAR(VoiceConverter::wavDurationOfFile(recorder->path()), 14.96, 0.001);
}

TEST_F(TalkPressTest, RecorderThatCannotStartSendsNothing)
{
    QObject scope;
    auto* broken = new WavFileRecorder(AppPaths::documentsDir() + "/b.wav",
                                       AppPaths::documentsDir() + "/no-such.wav", &scope);
    TalkPress p(broken);
    QSignalSpy failed(&p, &TalkPress::recordingFailed);
    QSignalSpy sent(&p, &TalkPress::finished);
    EXPECT_FALSE(p.began());
    p.audioTimer();
    p.ended();
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(sent.size(), 0);
    EXPECT_FALSE(p.timer().isActive());
}

TEST(VoiceChatFilesTest, NamesFromTheServiceStayInTheirFolder)
{
    struct ImeiCase {
        QString imei;
        bool safe;
    };
    for (const ImeiCase& c : {ImeiCase{"860000000000001", true},
                              {"A-1_b", true},
                              {"", false},
                              {"..", false},
                              {".", false},
                              {"../x", false},
                              {"a/b", false},
                              {"86 01", false},
                              {QString(65, '1'), false}}) {
        EXPECT_EQ(VoiceChatFiles::isSafeImei(c.imei), c.safe) << c.imei.toStdString();
    }
    struct NameCase {
        QString message;
        QString copy;
    };
    for (const NameCase& c : {NameCase{"12.amr", "12.wav"},
                              {"/files/voice/../../12.amr", "12.wav"},
                              {"http://h/files/voice/7.amr", "7.wav"},
                              {"", ""},
                              {"..", ""},
                              {"a/..", ""},
                              {"a/.", ""},
                              {"dir/", ""}}) {
        EXPECT_EQ(VoiceChatFiles::sentCopyName(c.message), c.copy) << c.message.toStdString();
    }
    EXPECT_TRUE(VoiceChatFiles::pathInTerminal("../up", "x.wav").isEmpty());
    EXPECT_TRUE(VoiceChatFiles::pathInTerminal(kImei, "..").isEmpty());
    EXPECT_EQ(VoiceChatFiles::pathInTerminal(kImei, "x.wav"),
              AppPaths::documentsDir() + "/" + kImei + "/x.wav");
    EXPECT_EQ(VoiceChatFiles::workingPath("2016-03-01 08:05:09", "wav"),
              AppPaths::documentsDir() + "/2016-03-01%2008:05:09.wav");
}

TEST(VoiceChatFilesTest, StampsOfOneSecondStayApart)
{
    const QString imei = QStringLiteral("STAMPS1");
    QDir(AppPaths::documentsDir() + "/" + imei).removeRecursively();
    const QString date = QStringLiteral("2016-03-01 08:05:09");
    EXPECT_EQ(VoiceChatFiles::uniqueStamp(imei, date, {}), "2016-03-01_08:05:09");
    ASSERT_TRUE(TerminalVoiceFiles::writeDataWithIMEI(imei, "2016-03-01_08:05:09.amr", "x"));
    EXPECT_EQ(VoiceChatFiles::uniqueStamp(imei, date, {}), "2016-03-01_08:05:09_2");
    EXPECT_EQ(VoiceChatFiles::uniqueStamp(imei, date, {"2016-03-01_08:05:09_2"}),
              "2016-03-01_08:05:09_3");
}

// A send that an earlier run of the program left under way has ended with that run: the
// message reads as not sent, and as possibly delivered once it had an address to hand over.
TEST(UnsentVoiceLedgerTest, SendsOfAnEarlierRunReadAsNotSent)
{
    const QString imei = QStringLiteral("LEDGER1");
    QDir(AppPaths::documentsDir() + "/" + imei).removeRecursively();
    UnsentVoice uploading;
    uploading.stamp = "2016-03-01_08:05:09";
    uploading.uid = "1002";
    uploading.sender = "an earlier run";
    UnsentVoice delivering = uploading;
    delivering.stamp = "2016-03-01_08:05:10";
    delivering.deliveredUrl = "http://h/files/voice/9.amr";
    UnsentVoice mine = uploading;
    mine.stamp = "2016-03-01_08:05:11";
    UnsentVoiceLedger::markSending(mine);
    for (const UnsentVoice& m : {uploading, delivering, mine}) {
        ASSERT_TRUE(UnsentVoiceLedger::add(imei, m));
    }
    const QList<UnsentVoice> read = UnsentVoiceLedger::read(imei);
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[0].state, UnsentVoice::Failed);
    EXPECT_FALSE(read[0].unsettled);
    EXPECT_EQ(read[1].state, UnsentVoice::Failed);
    EXPECT_TRUE(read[1].unsettled);
    // Its 19/1 went unanswered in that run: the service may take it still.
    EXPECT_TRUE(UnsentVoiceLedger::isHeldByEarlierRun(read[1]));
    EXPECT_FALSE(UnsentVoiceLedger::isHeldByEarlierRun(read[0]));
    // This run's own send is still under way.
    EXPECT_TRUE(UnsentVoiceLedger::isBeingSent(read[2]));
    // An outcome for a message no longer listed does not list it again.
    UnsentVoiceLedger::remove(imei, mine.stamp);
    EXPECT_FALSE(UnsentVoiceLedger::update(imei, mine.stamp,
                                           [](UnsentVoice& m) { m.state = UnsentVoice::Failed; }));
    EXPECT_EQ(UnsentVoiceLedger::read(imei).size(), 2);
}

TEST(VoiceChatRowsTest, UnsentRowsSortAmongTheHistoryAndKeepTheirOwnIds)
{
    auto voice = [](const QString& date, const QString& url) {
        TerminalVoiceMessageModel m;
        m.setVoice_date(date);
        m.url = url;
        return m;
    };
    VoiceChatRows rows;
    const quint64 a = rows.addUnsent(voice("2016-03-01 08:05:09", "a.amr"));
    const quint64 b = rows.addUnsent(voice("2016-03-01 08:05:09", "b.amr"));
    rows.setHistory(
        {voice("2016-03-02 10:00:00", "h2.amr"), voice("2016-03-01T08:05:09.123", "h1.amr")});
    QStringList order;
    for (const MessageFrame& f : rows.frames()) {
        order << f.voiceModel()->url;
    }
    // The "T" date sorts as its plain form; for equal dates history comes first.
    EXPECT_EQ(order, QStringList({"h1.amr", "a.amr", "b.amr", "h2.amr"}));
    EXPECT_EQ(rows.frame(0).voiceModel()->voice_date(), "2016-03-01 08:05:09");
    // The same date, yet each outcome reaches its own row.
    rows.setUnsentState(b, TerminalVoiceMessageModel::Failed);
    EXPECT_EQ(rows.frame(1).voiceModel()->state, 0);
    EXPECT_EQ(rows.frame(2).voiceModel()->state, TerminalVoiceMessageModel::Failed);
    rows.removeUnsent(a);
    EXPECT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.unsentIdOfRow(1), b);
    EXPECT_EQ(rows.unsentStamps(), QSet<QString>{"b"});
}

TEST_F(VoiceChatTest, OpensWithTheHistoryAndTheServerClock)
{
    auto* chat = open();
    ASSERT_TRUE(historyShown(chat, 5));
    EXPECT_EQ(chat->title(), "张小明");
    EXPECT_EQ(contextsOf(12, 7), (QList<QVariantMap>{QVariantMap{{"imei", kImei}}}));
    EXPECT_EQ(contextsOf(3, 35).size(), 1);
    // The terminal's messages on the left, the parent's on the right; dates in order.
    const auto& rows = chat->rows().frames();
    EXPECT_LT(rows[0].iconF().x(), 100);
    EXPECT_GT(rows[1].iconF().x(), 200);
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LE(rows[i - 1].voiceModel()->voice_date(), rows[i].voiceModel()->voice_date());
    }
    EXPECT_EQ(chat->talkButton()->text(), TerminalVoiceChatScreen::talkTitle());
    EXPECT_TRUE(chat->talkButton()->isEnabled());
    shoot("voice-chat-history");
}

TEST_F(VoiceChatTest, RecordedMessageIsSentAndThenShowsInTheHistory)
{
    auto* chat = open();
    ASSERT_TRUE(historyShown(chat, 5));
    holdAndRelease(chat, 2.4);
    // The unsent row is there at once, with its files in the terminal's folder.
    ASSERT_EQ(chat->rows().unsentCount(), 1);
    const QString url = chat->rows().frame(chat->rows().size() - 1).voiceModel()->url;
    const QString folder = AppPaths::documentsDir() + "/" + kImei + "/";
    EXPECT_TRUE(url.endsWith(".amr"));
    EXPECT_TRUE(QFileInfo::exists(folder + url));
    const QString wavName = QString(url).replace(".amr", ".wav");
    EXPECT_NEAR(VoiceConverter::wavDurationOfFile(folder + wavName), 2.4, 0.021);

    ASSERT_TRUE(waitUntil([&] { return chat->rows().unsentCount() == 0; }));
    ASSERT_TRUE(historyShown(chat, 6));
    const QList<QVariantMap> sends = contextsOf(19, 1);
    ASSERT_EQ(sends.size(), 1);
    EXPECT_EQ(sends[0].value("imei"), kImei);
    EXPECT_EQ(sends[0].value("uid"), BaseUser::shareInstance().userIdentity()->uid());
    const QString sentUrl = sends[0].value("url").toString();
    EXPECT_TRUE(sentUrl.startsWith("http://127.0.0.1"));
    EXPECT_EQ(fileBytes(folder + url), lastUploadedAmr());
    // The new history row is the upload, playable from its sent copy without a download.
    const TerminalVoiceMessageModel last = *chat->rows().frame(5).voiceModel();
    EXPECT_EQ(last.url, sentUrl);
    const QString copy = VoicePlayer::wavPathOf(sentUrl, kImei);
    EXPECT_EQ(fileBytes(copy), fileBytes(folder + wavName));
    shoot("voice-chat-sent");
}

TEST_F(VoiceChatTest, ShortPressStillSendsAndSlideUpSendsNothing)
{
    auto* chat = open();
    ASSERT_TRUE(historyShown(chat, 5));
    holdAndRelease(chat, 0.6);
    EXPECT_FALSE(chat->tipsView()->voiceImageView()->isHidden()); // the too-short picture
    ASSERT_TRUE(waitUntil([&] { return contextsOf(19, 1).size() == 1; }));

    QPushButton* button = chat->talkButton();
    const QPoint at = button->rect().center();
    screentest::press(button, at);
    ASSERT_TRUE(waitUntil([&] { return chat->press()->isRecording(); }));
    // The first move is judged from where the last press left the reference point, here the
    // top of the screen: it counts as a move down. Then up by more than 10 points cancels.
    screentest::move(button, at);
    EXPECT_EQ(chat->press()->endState(), TalkPress::Send);
    // The level sign beside the hint stands on the light screen, not on the overlay's dark
    // plate: it shows darker than the screen, with nothing lighter around it.
    auto* sign = testsupport::found(chat->findChild<AnimatedImageView*>("volumeView"),
                                    QStringLiteral("the level sign"));
    ASSERT_TRUE(sign->isVisible());
    const QImage shown = chat->grab(sign->geometry()).toImage();
    const int ground = chat->palette().color(QPalette::Window).lightness();
    int lighter = 0;
    int drawn = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const int lightness = shown.pixelColor(x, y).lightness();
            lighter += lightness > ground + 2;
            drawn += lightness < ground - 60;
        }
    }
    EXPECT_EQ(lighter, 0);
    EXPECT_GT(drawn, 10);
    shoot("voice-chat-recording");
    screentest::move(button, at - QPoint(0, 80));
    EXPECT_EQ(chat->press()->endState(), TalkPress::Discard);
    EXPECT_EQ(chat->findChild<QLabel*>("messageLabel")->text(),
              TerminalVoiceChatScreen::releaseToCancelText());
    shoot("voice-chat-cancel");
    clock.ms += 3000;
    screentest::release(button, at - QPoint(0, 80));
    EXPECT_FALSE(chat->press()->isRecording());
    waitForRequests();
    EXPECT_EQ(uploads(), 1);
}

TEST_F(VoiceChatTest, TwoSendsOfOneSecondKeepTheirOwnFilesAndResends)
{
    auto* chat = open();
    ASSERT_TRUE(historyShown(chat, 5));
    // Nothing answers at the web host: both uploads fail.
    Connector::setWebHost(QStringLiteral("http://127.0.0.1:1"));
    // Back to back, so that both normally fall into one second of the clock.
    ASSERT_TRUE(chat->press()->began());
    clock.ms += 1500;
    chat->press()->ended();
    writeFeed("feed.wav", toneWav(3, 50));
    ASSERT_TRUE(chat->press()->began());
    clock.ms += 2500;
    chat->press()->ended();
    ASSERT_TRUE(waitUntil([&] {
        int failed = 0;
        for (const MessageFrame& f : chat->rows().frames()) {
            failed += f.voiceModel()->state == TerminalVoiceMessageModel::Failed ? 1 : 0;
        }
        return failed == 2;
    }));
    const int first = 5;
    const int second = 6;
    const QString firstUrl = chat->rows().frame(first).voiceModel()->url;
    const QString secondUrl = chat->rows().frame(second).voiceModel()->url;
    EXPECT_NE(firstUrl, secondUrl);
    const QString firstDate = chat->rows().frame(first).voiceModel()->voice_date();
    if (firstDate == chat->rows().frame(second).voiceModel()->voice_date()) {
        EXPECT_EQ(secondUrl, VoiceChatFiles::stamp(firstDate) + "_2.amr");
    }
    const QString folder = AppPaths::documentsDir() + "/" + kImei + "/";
    const QByteArray firstAmr = fileBytes(folder + firstUrl);
    EXPECT_NE(firstAmr, fileBytes(folder + secondUrl));
    EXPECT_TRUE(contextsOf(19, 1).isEmpty());

    // A tap on the first row's mark sends the first recording, and only that row changes.
    Connector::setWebHost(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
    chat->tableView()->scrollToRow(IndexPath{0, first}, TableView::ScrollPosition::Middle, false);
    auto* cell = static_cast<MessageCell*>(chat->tableView()->cellForRow(IndexPath{0, first}));
    ASSERT_NE(cell, nullptr);
    chat->messageCellStatusBtnClick(cell, TerminalVoiceMessageModel::Failed);
    // A second tap while it is on its way sends nothing more.
    chat->messageCellStatusBtnClick(cell, TerminalVoiceMessageModel::Failed);
    ASSERT_TRUE(waitUntil([&] { return chat->rows().unsentCount() == 1; }));
    ASSERT_TRUE(historyShown(chat, 7));
    EXPECT_EQ(uploads(), 1);
    EXPECT_EQ(lastUploadedAmr(), firstAmr);
    EXPECT_EQ(contextsOf(19, 1).size(), 1);
    // The other row still waits for its own tap, wherever the new history row sorts.
    int failedRows = 0;
    for (const MessageFrame& f : chat->rows().frames()) {
        if (f.voiceModel()->state == TerminalVoiceMessageModel::Failed) {
            ++failedRows;
            EXPECT_EQ(f.voiceModel()->url, secondUrl);
        }
    }
    EXPECT_EQ(failedRows, 1);
}

TEST_F(VoiceChatTest, FailedRecordingOrConversionSendsNothingAndAddsNoRow)
{
    auto* chat = open();
    ASSERT_TRUE(historyShown(chat, 5));
    // A good press first, so that its working files are there to be wrongly reused.
    holdAndRelease(chat, 1.5);
    ASSERT_TRUE(waitUntil([&] { return contextsOf(19, 1).size() == 1 && requestsIdle(); }));
    ASSERT_TRUE(historyShown(chat, 6));

    struct Case {
        const char* what;
        QByteArray feed;
        bool spoil;
    };
    const Case cases[] = {
        {"the recorder does not start", VoiceConverter::wavFromPcm(QByteArray(32000, 1), 8000, 2),
         false},
        {"the recording cannot become AMR", toneWav(3, 20), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AlertPresenter::shareInstance().removeAllObject();
        writeFeed("feed.wav", c.feed);
        clock.spoil = c.spoil;
        QPushButton* button = chat->talkButton();
        screentest::press(button, button->rect().center());
        ASSERT_TRUE(waitUntil([&] {
            return chat->press()->isRecording() ||
                   alertTexts().contains(TerminalVoiceChatScreen::recordFailedMessage());
        }));
        clock.ms += 2000;
        screentest::release(button, button->rect().center());
        EXPECT_TRUE(alertShows(TerminalVoiceChatScreen::recordFailedMessage()));
        waitForRequests();
        EXPECT_EQ(chat->rows().size(), 6);
        EXPECT_EQ(chat->rows().unsentCount(), 0);
        EXPECT_EQ(uploads(), 1);
    }
}

TEST_F(VoiceChatTest, AMessageLeftByBackGoesOnAndTheChatOpenedAgainShowsIt)
{
    struct Case {
        const char* what;
        bool uploadAnswers;
    };
    for (const Case& c : {Case{"the upload answers after the chat has closed", true},
                          Case{"the upload fails after the chat has closed", false}}) {
        SCOPED_TRACE(c.what);
        QDir(AppPaths::documentsDir() + "/" + kImei).removeRecursively();
        server.clearRecords();
        testsupport::HeldUploadReply web;
        Connector::setWebHost(web.host());
        QPointer<TerminalVoiceChatScreen> chat = open();
        ASSERT_TRUE(historyLoaded(chat));
        const int history = chat->rows().size();
        holdAndRelease(chat, 1.8);
        ASSERT_TRUE(waitUntil([&] { return web.waiting() == 1; }));
        // Back, as the user leaves: the chat goes, the upload does not.
        ASSERT_NO_FATAL_FAILURE(leave(chat));

        // Opened again meanwhile, the chat shows the message on its way.
        chat = open();
        ASSERT_TRUE(historyShown(chat, history + 1));
        ASSERT_EQ(chat->rows().unsentCount(), 1);
        EXPECT_EQ(chat->rows().frame(history).voiceModel()->state,
                  TerminalVoiceMessageModel::Sending);
        ASSERT_NO_FATAL_FAILURE(leave(chat));

        const QString sentUrl = QStringLiteral("http://127.0.0.1:%1/files/voice/left%2.amr")
                                    .arg(server.httpPort())
                                    .arg(int(c.uploadAnswers));
        web.answer(c.uploadAnswers ? R"({"Status":1,"Message":"left.amr","Message2":")" +
                                         sentUrl.toUtf8() + R"("})"
                                   : QByteArray(R"({"Status":0})"));
        if (c.uploadAnswers) {
            ASSERT_TRUE(waitUntil([&] { return contextsOf(19, 1).size() == 1 && requestsIdle(); }));
        } else {
            // Nothing more goes; the message is kept as not sent.
            ASSERT_TRUE(waitUntil([&] {
                return VoiceOutbox::unsent(kImei, ownUid()).value(0).state == UnsentVoice::Failed;
            }));
        }
        chat = open();
        ASSERT_TRUE(historyShown(chat, history + 1));
        if (c.uploadAnswers) {
            // Arrived once: the history has it, and no row waits any more.
            EXPECT_EQ(chat->rows().unsentCount(), 0);
            EXPECT_EQ(chat->rows().frame(history).voiceModel()->url, sentUrl);
        } else {
            // Not sent, and said so: its mark sends it, once.
            ASSERT_EQ(chat->rows().unsentCount(), 1);
            EXPECT_EQ(chat->rows().frame(history).voiceModel()->state,
                      TerminalVoiceMessageModel::Failed);
            shoot("voice-chat-reopened-not-sent");
            Connector::setWebHost(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
            ASSERT_NO_FATAL_FAILURE(tapMark(chat, history));
            ASSERT_TRUE(waitUntil([&] { return chat->rows().unsentCount() == 0; }));
            ASSERT_TRUE(historyShown(chat, history + 1));
        }
        EXPECT_EQ(contextsOf(19, 1).size(), 1);
        EXPECT_TRUE(VoiceOutbox::unsent(kImei, ownUid()).isEmpty());
        ASSERT_NO_FATAL_FAILURE(leave(chat));
    }
}

// 19/1 reaches the service and its answer is lost: the row shows the failed mark, and its tap
// asks the history before anything goes again.
TEST_F(VoiceChatTest, AMessageWhoseAnswerWasLostIsLookedUpBeforeItGoesAgain)
{
    const auto deliver = server.handler(19, 1);
    struct Case {
        const char* what;
        bool stored;
        int delivered; // 19/1 requests in all
    };
    for (const Case& c : {Case{"stored: the tap finds it", true, 1},
                          Case{"not stored: the tap sends it again", false, 2}}) {
        SCOPED_TRACE(c.what);
        QDir(AppPaths::documentsDir() + "/" + kImei).removeRecursively();
        server.clearRecords();
        server.setHandler(19, 1, [deliver, stored = c.stored](const QVariantMap& r) {
            if (stored) {
                deliver(r);
            }
            return sandbox::SandboxServer::noReply();
        });
        QPointer<TerminalVoiceChatScreen> chat = open();
        ASSERT_TRUE(historyLoaded(chat));
        const int history = chat->rows().size();
        holdAndRelease(chat, 1.2);
        ASSERT_TRUE(waitUntil([&] {
            return chat->rows().unsentCount() == 1 &&
                   chat->rows().frame(history).voiceModel()->state ==
                       TerminalVoiceMessageModel::Failed &&
                   requestsIdle();
        }));
        // Told where the chat shows, in an alert that waits for "确定".
        EXPECT_TRUE(alertShows(UnknownOutcomeAlert::text()));
        EXPECT_TRUE(alertTexts().contains(UnknownOutcomeAlert::text()));
        server.setHandler(19, 1, deliver);
        const qsizetype lookUps = contextsOf(12, 7).size();
        ASSERT_NO_FATAL_FAILURE(tapMark(chat, history));
        ASSERT_TRUE(waitUntil([&] { return chat->rows().unsentCount() == 0 && requestsIdle(); }));
        ASSERT_TRUE(historyShown(chat, history + 1));
        EXPECT_GT(contextsOf(12, 7).size(), lookUps);
        // Found on the terminal, or sent again and answered: what the alert told no longer
        // holds, and it has gone by itself.
        EXPECT_TRUE(waitUntil([] { return !alertTexts().contains(UnknownOutcomeAlert::text()); }));
        EXPECT_EQ(contextsOf(19, 1).size(), c.delivered);
        EXPECT_EQ(uploads(), c.delivered);
        ASSERT_NO_FATAL_FAILURE(leave(chat));
    }
}

// A message whose 19/1 the service still held when the program ended may be taken until a late
// answer to it could no longer come, PressJournal::boundMs() after its hand-over. After the
// restart its outcome is unknown: the chat shows it on its way, never with the failed mark,
// and asks the history at once, again while the request may land, and once more after that.
// Found, it shows as sent, one message for one recording; never taken, it shows the failed mark
// once the bound has passed, and its tap sends it, once, without asking.
TEST_F(VoiceChatTest, AMessageHeldWhenTheProgramEndedShowsOnItsWayUntilItsOutcomeIsKnown)
{
    const auto deliver = server.handler(19, 1);
    const auto history = server.handler(12, 7);
    const qint64 bound = PressJournal::boundMs();
    struct Case {
        const char* what;
        qint64 boundLeftMs;  // at the restart: how much of the bound is still to come
        qint64 landsAfterMs; // the service takes the held request this long after the chat
                             // opened; -1: before it opened; -2: never
        int delivered;       // 19/1 requests in all
    };
    const Case cases[] = {
        {"taken while the program was down", -1000, -1, 1},
        {"bound passed, never taken", -1000, -2, 2},
        {"taken a moment after the chat opened, within a long bound", 60000, 1500, 1},
        {"never taken within a short bound", 2500, -2, 2},
    };
    WriteFlow::setLastRunLookUpIntervalForTesting(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(AppPaths::documentsDir() + "/" + kImei).removeRecursively();
        // The test's clock names each case's recording alike: the journal of the earlier cases,
        // which keeps a message's sends until their bound, goes with their folder.
        PressJournal::forgetAllForTesting();
        server.clearRecords();
        server.setHandler(12, 7, history);
        // The service holds the request past its reply wait, and past the end of the program.
        auto held = std::make_shared<QVariantMap>();
        auto drop = std::make_shared<std::atomic<bool>>(false);
        auto dropped = std::make_shared<std::atomic<bool>>(false);
        server.setHandler(19, 1, [held, drop, dropped](const QVariantMap& r) {
            *held = r;
            testsupport::holdUntil(*drop, 60000);
            dropped->store(true);
            return sandbox::SandboxServer::noReply();
        });
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        QPointer<TerminalVoiceChatScreen> chat = open();
        ASSERT_TRUE(historyLoaded(chat));
        const int rows = chat->rows().size();
        holdAndRelease(chat, 1.2);
        ASSERT_TRUE(waitUntil([&] {
            return chat->rows().unsentCount() == 1 &&
                   chat->rows().frame(rows).voiceModel()->state ==
                       TerminalVoiceMessageModel::Failed &&
                   requestsIdle();
        }));
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
        ASSERT_NO_FATAL_FAILURE(leave(chat));
        // The program ends with the request held: the ledger and the profile as that run left
        // them; then it starts again.
        const QList<UnsentVoice> listed = UnsentVoiceLedger::read(kImei);
        ASSERT_EQ(listed.size(), 1);
        const QString subject = WriteSubject::of(QStringLiteral("terminal"), kImei,
                                                 QStringLiteral("voice"), listed.first().stamp);
        const qint64 boundEnds = QDateTime::currentMSecsSinceEpoch() + c.boundLeftMs;
        ASSERT_TRUE(UnsentVoiceLedger::update(kImei, listed.first().stamp, [&](UnsentVoice& m) {
            m.sender = m.heldBy = QStringLiteral("an earlier run");
            m.state = UnsentVoice::Sending;
            m.deliveredAt = boundEnds - bound;
        }));
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        QVariantList remembered =
            defaults.objectForKey(QStringLiteral("lumapost.openWrites")).toList();
        ASSERT_TRUE(std::any_of(remembered.cbegin(), remembered.cend(), [&](const QVariant& e) {
            return e.toMap().value("subject") == subject;
        })) << "the held request is remembered over the restart";
        for (QVariant& entry : remembered) {
            QVariantMap map = entry.toMap();
            map.insert(QStringLiteral("until"), boundEnds);
            entry = map;
        }
        defaults.setObject(remembered, QStringLiteral("lumapost.openWrites"));
        PressJournal::restartForTesting();
        AlertPresenter::shareInstance().removeAllObject(); // that run's window has gone
        drop->store(true);
        ASSERT_TRUE(waitUntil([&] { return dropped->load(); }));

        // 19/1 as the service records it: when each arrives.
        auto sentAt = std::make_shared<QList<qint64>>();
        auto lock = std::make_shared<std::mutex>();
        server.setHandler(19, 1, [=](const QVariantMap& r) {
            {
                const std::lock_guard<std::mutex> guard(*lock);
                sentAt->append(QDateTime::currentMSecsSinceEpoch());
            }
            return deliver(r);
        });
        if (c.landsAfterMs == -1) {
            deliver(*held);
        }
        auto opened = std::make_shared<std::atomic<qint64>>(0);
        auto landed = std::make_shared<std::atomic<bool>>(false);
        auto lastLookUpAt = std::make_shared<std::atomic<qint64>>(0);
        server.setHandler(12, 7, [=, lands = c.landsAfterMs](const QVariantMap& r) {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            lastLookUpAt->store(now);
            // Taken before this look-up reads the history, once its time has come.
            if (lands >= 0 && opened->load() > 0 && now >= opened->load() + lands &&
                !landed->exchange(true)) {
                deliver(*held);
            }
            return history(r);
        });
        opened->store(QDateTime::currentMSecsSinceEpoch());
        chat = open();
        ASSERT_EQ(chat->rows().unsentCount(), 1);
        EXPECT_EQ(chat->rows().frame(0).voiceModel()->state, TerminalVoiceMessageModel::Sending)
            << "on its way, not failed";
        bool markShown = false;
        const auto markSeen = [&] {
            for (int row = 0; row < chat->rows().size(); ++row) {
                markShown = markShown || (chat->rows().unsentIdOfRow(row) != 0 &&
                                          chat->rows().frame(row).voiceModel()->state ==
                                              TerminalVoiceMessageModel::Failed);
            }
            return markShown;
        };
        if (c.delivered == 1) {
            ASSERT_TRUE(waitUntil(
                [&] {
                    markSeen();
                    return chat->rows().unsentCount() == 0 && requestsIdle();
                },
                30000));
            EXPECT_FALSE(markShown) << "never shown as failed";
            EXPECT_TRUE(historyShown(chat, rows + 1)) << "shown as sent, once";
            EXPECT_FALSE(WriteExchanges::lastRunTo(subject).isOpen()) << "it has landed";
        } else {
            if (c.boundLeftMs > 0) {
                ASSERT_TRUE(historyShown(chat, rows + 1));
                EXPECT_EQ(chat->rows().frame(rows).voiceModel()->state,
                          TerminalVoiceMessageModel::Sending);
                shoot("voice-chat-after-restart-on-its-way");
            }
            ASSERT_TRUE(waitUntil([&] { return markSeen() && requestsIdle(); },
                                  int(std::max<qint64>(c.boundLeftMs, 0)) + 30000));
            EXPECT_GE(lastLookUpAt->load(), boundEnds) << "looked up once more after the bound";
            EXPECT_TRUE(sentAt->isEmpty()) << "nothing went again by itself";
            shoot("voice-chat-after-restart-not-sent");
            ASSERT_NO_FATAL_FAILURE(tapMark(chat, rows));
            ASSERT_TRUE(
                waitUntil([&] { return chat->rows().unsentCount() == 0 && requestsIdle(); }));
            EXPECT_TRUE(historyShown(chat, rows + 1)) << "one message for one recording";
        }
        EXPECT_EQ(contextsOf(19, 1).size(), c.delivered);
        EXPECT_EQ(uploads(), c.delivered);
        {
            const std::lock_guard<std::mutex> guard(*lock);
            for (const qint64 at : *sentAt) {
                EXPECT_GE(at, boundEnds) << "nothing went again before the bound had passed";
            }
        }
        ASSERT_NO_FATAL_FAILURE(leave(chat));
    }
    WriteFlow::setLastRunLookUpIntervalForTesting(0);
    PressJournal::restartForTesting();
    server.setHandler(12, 7, history);
    server.setHandler(19, 1, deliver);
}

TEST_F(VoiceChatTest, UploadReplyDecidesWhetherAndWhereTheMessageGoes)
{
    logIn("parent", 1);
    const QByteArray amr = *VoiceConverter::amrFromWav(toneWav(1, 20));
    const QByteArray wav = toneWav(1, 20);
    const QString docs = AppPaths::documentsDir();
    struct Case {
        const char* what;
        QByteArray reply;
        bool sent;
        QString copy; // where the sent copy lands, relative to the documents folder
    };
    const Case cases[] = {
        {"no Message2", R"({"Status":1,"Message":"a.amr"})", false, ""},
        {"no Message", R"({"Status":1,"Message2":"http://h/files/voice/b.amr"})", false, ""},
        {"a name that is only a folder", R"({"Status":1,"Message":"..","Message2":"http://h/x"})",
         false, ""},
        {"a name with folders keeps only its last part",
         R"({"Status":1,"Message":"../../../c.amr","Message2":"http://h/files/voice/c.amr"})", true,
         kImei + "/c.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::FixedUploadReply web(c.reply);
        Connector::setWebHost(QStringLiteral("http://127.0.0.1:%1").arg(web.serverPort()));
        const int before = int(contextsOf(19, 1).size());
        std::optional<WriteResult> outcome;
        QObject owner;
        VoiceChatRequests::sendVoiceMessage(&owner, kImei, "1002", amr, wav,
                                            [&](const WriteResult& r) { outcome = r; });
        ASSERT_TRUE(waitUntil([&] { return outcome.has_value() && requestsIdle(); }));
        EXPECT_EQ(outcome->isDone(), c.sent);
        EXPECT_EQ(int(contextsOf(19, 1).size()), before + (c.sent ? 1 : 0));
        if (!c.copy.isEmpty()) {
            EXPECT_EQ(fileBytes(docs + "/" + c.copy), wav);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(docs + "/../c.wav"));
    EXPECT_FALSE(QFileInfo::exists(docs + "/c.wav"));

    // The service refuses a terminal it does not know: that message was not delivered.
    {
        testsupport::FixedUploadReply web(
            R"({"Status":1,"Message":"d.amr","Message2":"http://h/d.amr"})");
        Connector::setWebHost(QStringLiteral("http://127.0.0.1:%1").arg(web.serverPort()));
        const int before = int(contextsOf(19, 1).size());
        std::optional<WriteResult> refused;
        QObject owner;
        VoiceChatRequests::sendVoiceMessage(&owner, "869999999999999", "1002", amr, wav,
                                            [&](const WriteResult& r) { refused = r; });
        ASSERT_TRUE(waitUntil([&] { return refused.has_value() && requestsIdle(); }));
        EXPECT_EQ(int(contextsOf(19, 1).size()), before + 1);
        EXPECT_FALSE(refused->isDone());
    }

    // Nothing to send, or no terminal to send it to: refused before anything leaves.
    std::optional<WriteResult> outcome;
    VoiceChatRequests::sendVoiceMessage(nullptr, kImei, "1002", {}, wav,
                                        [&](const WriteResult& r) { outcome = r; });
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->outcome, WriteOutcome::Refused);
    outcome.reset();
    VoiceChatRequests::sendVoiceMessage(nullptr, "../x", "1002", amr, wav,
                                        [&](const WriteResult& r) { outcome = r; });
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->outcome, WriteOutcome::Refused);
}

TEST_F(VoiceChatTest, ConversationListOpensTheChatOfItsTerminalRow)
{
    logIn("parent", 1);
    registerMessagesScenes();
    registerTerminalScenes(); // the real voice chat, over any stand-in
    auto* list = push<ConversationListScreen>(ConversationListScreen::kStoryboard,
                                              ConversationListScreen::kIdentifier);
    list->segmentSelected(0);
    int terminalRow = -1;
    ASSERT_TRUE(waitUntil([&] {
        const auto& rows = list->dataSource();
        for (int i = 0; i < rows.size(); ++i) {
            const auto* t = std::get_if<ChatTerminalModel>(&rows.at(i));
            if (t && t->imei == kImei) {
                terminalRow = i;
            }
        }
        return terminalRow >= 0;
    }));
    list->didSelectRow(list->tableView(), IndexPath{0, terminalRow});
    auto* chat = qobject_cast<TerminalVoiceChatScreen*>(nav->topViewController());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->imei(), kImei);
    EXPECT_EQ(chat->title(), "张小明");
    ASSERT_TRUE(historyShown(chat, 5));
}

TEST_F(VoiceChatTest, MessagesAreDatedOnTheServersClock)
{
    // The service's clock runs two hours ahead of the device's.
    const QDateTime ahead = QDateTime::currentDateTime().addSecs(7200);
    server.setHandler(3, 35, [ahead](const QVariantMap&) {
        return QVariantMap{{"sever_time", ahead.toString("yyyy-MM-dd HH:mm:ss")}};
    });
    // The history the service sends is dated by its own clock and stops there: its day's early
    // message is not there yet when its clock has not reached it (also when two hours ahead
    // is past midnight, the service's day is then the next one).
    server.clock()->pin(ahead);
    const bool todaysMessageSent = ahead.time() >= QTime(6, 30);
    auto* chat = open();
    ASSERT_TRUE(historyShown(chat, todaysMessageSent ? 5 : 4));
    ASSERT_TRUE(waitUntil([&] { return chat->timeInterval() > 7000; }));
    Connector::setWebHost(QStringLiteral("http://127.0.0.1:1")); // keeps the row unsent
    ASSERT_TRUE(chat->press()->began());
    clock.ms += 1200;
    chat->press()->ended();
    ASSERT_EQ(chat->rows().unsentCount(), 1);
    const MessageFrame& row = chat->rows().frame(chat->rows().size() - 1);
    const QDateTime dated =
        QDateTime::fromString(row.voiceModel()->voice_date(), "yyyy-MM-dd HH:mm:ss");
    EXPECT_LE(std::abs(dated.secsTo(ahead)), 5);
    EXPECT_EQ(row.voiceModel()->url,
              VoiceChatFiles::stamp(row.voiceModel()->voice_date()) + ".amr");
    const int last = chat->rows().size() - 1;
    ASSERT_TRUE(waitUntil([&] { return chat->rows().frame(last).voiceModel()->state == 2; }));
}

TEST_F(VoiceChatTest, WithoutMicrophoneTheButtonSaysSo)
{
    clock.available = false;
    auto* chat = open();
    EXPECT_EQ(chat->talkButton()->text(), TerminalVoiceChatScreen::noMicrophoneTitle());
    EXPECT_FALSE(chat->talkButton()->isEnabled());
    ASSERT_TRUE(historyShown(chat, 5));
    shoot("voice-chat-no-microphone");
}

TEST_F(VoiceChatTest, PushOpensTheTerminalOfTheMessageFirst)
{
    logIn("parent", 1);
    auto* chat = qobject_cast<TerminalVoiceChatScreen*>(Storyboard::instantiate(
        TerminalVoiceChatScreen::kStoryboard, TerminalVoiceChatScreen::kIdentifier));
    ASSERT_NE(chat, nullptr);
    chat->setUserinfo({{"msgType", 17}, {"original_id", 1}});
    showWindow();
    nav->pushViewController(chat, false);
    ASSERT_TRUE(historyShown(chat, 5));
    EXPECT_EQ(chat->imei(), kImei);
    EXPECT_EQ(chat->title(), "张小明");
    EXPECT_EQ(contextsOf(19, 2), (QList<QVariantMap>{QVariantMap{{"original_id", 1}}}));
    // 12/7 only once: after 19/2, not also on opening.
    EXPECT_EQ(contextsOf(12, 7).size(), 1);
}

TEST_F(VoiceChatTest, UnknownPushedMessageLeavesNothingToRecordInto)
{
    logIn("parent", 1);
    auto* chat = qobject_cast<TerminalVoiceChatScreen*>(Storyboard::instantiate(
        TerminalVoiceChatScreen::kStoryboard, TerminalVoiceChatScreen::kIdentifier));
    chat->setUserinfo({{"msgType", 17}, {"original_id", 999999}});
    showWindow();
    nav->pushViewController(chat, false);
    ASSERT_TRUE(waitUntil([&] { return contextsOf(19, 2).size() == 1 && requestsIdle(); }));
    EXPECT_TRUE(chat->imei().isEmpty());
    screentest::press(chat->talkButton(), chat->talkButton()->rect().center());
    EXPECT_TRUE(alertShows(TerminalVoiceChatScreen::noTerminalMessage()));
    EXPECT_FALSE(chat->press()->isRecording());
    screentest::release(chat->talkButton(), chat->talkButton()->rect().center());
    EXPECT_TRUE(contextsOf(12, 7).isEmpty());

    // An IMEI that would leave the documents folder is not taken from an opener either.
    chat->setImei("../../etc");
    EXPECT_TRUE(chat->imei().isEmpty());
}

TEST_F(VoiceChatTest, PlaysOneMessageAtATimeAndStopsTheAnimationWhenItCannot)
{
    auto* chat = open();
    ASSERT_TRUE(historyShown(chat, 5));
    auto cellAt = [&](int row) {
        chat->tableView()->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::Middle, false);
        return static_cast<MessageCell*>(chat->tableView()->cellForRow(IndexPath{0, row}));
    };
    // Laying the rows out fetched and decoded every message in the background, and the
    // bubbles now show their seconds.
    ASSERT_TRUE(waitUntil([&] {
        for (int row = 0; row < chat->rows().size(); ++row) {
            MessageCell* cell = cellAt(row);
            if (!cell || cell->contentBtn()->currentTitle().isEmpty()) {
                return false;
            }
        }
        return requestsIdle();
    }));
    const QString url0 = chat->rows().frame(0).voiceModel()->url;
    const QString wav0 = VoicePlayer::wavPathOf(url0, kImei);
    EXPECT_NEAR(VoiceConverter::wavDurationOfFile(wav0), 3.0, 0.05);
    MessageCell* first = cellAt(0);
    EXPECT_EQ(first->contentBtn()->currentTitle(), "3'");
    first->contentBtn()->click();
    EXPECT_TRUE(first->isAnimating());
    EXPECT_EQ(chat->voicePlayer()->playingFile(), wav0);

    // A second message stops the first and its animation.
    MessageCell* second = cellAt(1);
    second->contentBtn()->click();
    ASSERT_TRUE(waitUntil([&] {
        return chat->voicePlayer()->playingFile() ==
               VoicePlayer::wavPathOf(chat->rows().frame(1).voiceModel()->url, kImei);
    }));
    EXPECT_FALSE(first->isAnimating());
    EXPECT_TRUE(second->isAnimating());

    // A message whose file cannot be fetched, or whose address cannot even be read, does not
    // keep animating.
    for (const QString& url :
         {QStringLiteral("http://127.0.0.1:%1/files/voice/none.amr").arg(server.httpPort()),
          QStringLiteral("http://[::1/none.amr")}) {
        SCOPED_TRACE(url.toStdString());
        TerminalVoiceMessageModel gone = *chat->rows().frame(0).voiceModel();
        gone.url = url;
        chat->rows().setHistory({gone});
        chat->tableView()->reloadData();
        MessageCell* broken = cellAt(0);
        broken->contentBtn()->click();
        EXPECT_TRUE(broken->isAnimating());
        EXPECT_TRUE(alertShows(TerminalVoiceChatScreen::downloadingMessage()));
        ASSERT_TRUE(waitUntil([&] { return !broken->isAnimating(); }));
        EXPECT_TRUE(chat->voicePlayer()->playingFile().isEmpty());
        AlertPresenter::shareInstance().removeAllObject();
    }
}

// A web host that takes every request and never answers it, counting the connections that
// are still open.
class SilentWebHost : public QTcpServer
{
public:
    SilentWebHost()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                ++m_accepted;
                ++m_open;
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    --m_open;
                    socket->deleteLater();
                });
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(path);
    }
    int accepted() const { return m_accepted; }
    int open() const { return m_open; }

private:
    int m_accepted = 0;
    int m_open = 0;
};

TEST_F(VoiceChatTest, LeavingTheChatStopsItsHeadPictureLoads)
{
    SilentWebHost host;
    ASSERT_TRUE(host.isListening());
    editRows(12, 7, sandbox::SandboxServer::kListContextKey, [&](QVariantList& rows) {
        for (QVariant& row : rows) {
            QVariantMap m = row.toMap();
            m.insert("img", host.url("head.png"));
            m.insert("img_thumbnail", host.url("head_thumbnail.png"));
            row = m;
        }
    });
    QPointer<TerminalVoiceChatScreen> chat = open();
    ASSERT_TRUE(historyShown(chat, 5));
    ASSERT_TRUE(waitUntil([&] { return host.accepted() > 0 && host.open() == host.accepted(); }));
    ASSERT_GT(WebImageManager::shared().pendingCount(), 0);

    nav->popViewController(false);
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return chat.isNull();
    }));
    // At once, not when the downloads' time runs out.
    EXPECT_TRUE(waitUntil([&] { return host.open() == 0; }, 15000));
    EXPECT_EQ(WebImageManager::shared().pendingCount(), 0);
}

} // namespace

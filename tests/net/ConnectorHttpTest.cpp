// The HTTP half of the request layer against the sandbox's web host: the multipart bytes, the
// JPEG size rule, uploads and downloads end to end, the version check and its alerts (through a
// recording presenter: no window).
#include "net/Client.h"
#include "net/Connector.h"
#include "net/HTMLText.h"
#include "net/HTTPRequestItem.h"
#include "net/URLLoading.h"
#include "net/URLRequest.h"
#include "platform/Application.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "platform/WebSystemOpener.h"
#include "sandbox/SandboxServer.h"
#include "support/FakeRequestSession.h"
#include "support/RecordedOutcome.h"
#include "support/RecordingPresenter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <atomic>

using testsupport::FakeRequestSession;
using testsupport::Outcome;
using testsupport::OutcomePtr;
using testsupport::processEventsFor;
using testsupport::RecordingPresenter;
using testsupport::recordInto;
using testsupport::waitUntil;

namespace
{

// Expected in both the Content-Type header and the body. The dashes are part of the value, so the
// opening line of a part adds two more in front of them.
const QByteArray kBoundary = "-------------------------ebafcb08209250";

// Expected bytes for compressImage, which the tests compare byte for byte, so both sides must
// encode through the same JPEG writer and settings. The result of save is not looked at; a failed
// save would show as an empty array.
QByteArray jpegAt(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

// One colour over 120 by 80 pixels compresses far below 102400 bytes even at quality 100, which
// selects the branch that leaves the quality alone.
QImage flatImage()
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return image;
}

// Random pixels hardly compress, so 400 by 400 of them exceed 102400 bytes at quality 100. The
// fixed seed 7 makes repeated calls return the same picture, which lets a test build its expected
// bytes from a second call.
QImage noisyImage()
{
    QImage image(400, 400, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The upper byte of an RGB32 pixel is expected to be 0xff, so it is forced on over
            // whatever the generator put there.
            image.setPixel(x, y, random.generate() | 0xff000000u);
        }
    }
    return image;
}

// Runs each test against its own sandbox server, with the presenter and the request session
// replaced by recording and fake ones. Connector, UserDefaults and the application version are
// process-wide, so SetUp puts them into a known state instead of relying on what the previous test
// left.
class ConnectorHttpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        // Uploads are refused while this flag is false; the no-network test turns it off after
        // SetUp.
        defaults.setBool(true, "com.isReachabilityKey");
        for (const char* key : {"isNeedForceUpdate", "isNeedUpdate", "LastCheckedVersionKey"}) {
            defaults.removeObjectForKey(key);
        }
        presenter = RecordingPresenter::install();
        session = FakeRequestSession::install();
        ASSERT_TRUE(server.start());
        // The port is known once the server has started, so the hosts can be set no earlier. The
        // web host carries its scheme, the version host is a bare host and port.
        const QString host = QStringLiteral("127.0.0.1:%1").arg(server.httpPort());
        Connector::setWebHost("http://" + host);
        Connector::setVersionHost(host);
        savedVersion = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion("1.0.0.0");
    }

    // The order matters: the operation queue is drained and pending events get 20 ms to run while
    // the recording presenter is still installed, so late callbacks reach it and not the next
    // test's.
    void TearDown() override
    {
        server.stop();
        Client::shareInstance().operationQueue().waitUntilAllOperationsAreFinished();
        processEventsFor(20);
        RecordingPresenter::uninstall();
        FakeRequestSession::uninstall();
        QCoreApplication::setApplicationVersion(savedVersion);
    }

    // A stored file as the web host serves it (pictures are larger than a voice download may
    // be, so they come by a plain request).
    std::optional<QByteArray> download(const QString& url)
    {
        URLRequest request;
        request.request.setUrl(QUrl(url));
        QNetworkReply* reply = URLLoading::send(request);
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        // Stays empty on a loading error, which keeps a failed load apart from a file of zero
        // bytes.
        std::optional<QByteArray> bytes;
        if (!URLLoading::loadingError(reply)) {
            bytes = reply->readAll();
        }
        reply->deleteLater();
        EXPECT_TRUE(bytes.has_value());
        return bytes;
    }

    // Holds what the completion block received. The called flag tells an answer with neither data
    // nor error from no answer yet.
    struct VoiceAnswer {
        bool called = false;
        std::optional<QByteArray> bytes;
        std::optional<Error> error;
    };
    // Returns before the transfer ends, so callers wait on called before they read the rest. The
    // block shares ownership of the answer, so one that arrives after the test has returned still
    // writes to live memory.
    std::shared_ptr<VoiceAnswer> downloadVoice(const QString& url)
    {
        auto answer = std::make_shared<VoiceAnswer>();
        Connector::downloadAudio(url,
                                 [answer](std::optional<QByteArray> data, std::optional<Error> e) {
                                     answer->called = true;
                                     answer->bytes = std::move(data);
                                     answer->error = std::move(e);
                                 });
        return answer;
    }

    // Waits up to two seconds for an alert, then demands exactly one: none and two both give
    // nullopt. The result of the wait is ignored because the count decides.
    std::optional<RecordingPresenter::Alert> onlyAlert()
    {
        waitUntil([this] { return presenter->isVisible(); }, 2000);
        const auto alerts = presenter->alerts();
        return alerts.size() == 1 ? std::optional(alerts.first()) : std::nullopt;
    }

    // googletest builds a new fixture object for each test, and the tests that expect exactly one
    // received request depend on this server being new.
    sandbox::SandboxServer server;
    std::shared_ptr<RecordingPresenter> presenter;
    std::shared_ptr<FakeRequestSession> session;
    QString savedVersion;
};

} // namespace

TEST_F(ConnectorHttpTest, VoiceUploadSendsTheServicesMultipartBytesAndDownloadsBack)
{
    // The length is given because the bytes are binary data, not text to be measured up to a
    // terminator.
    const QByteArray voice("\x01\x02\x03", 3);
    const QByteArray expected = "--" + kBoundary + "\r\n" +
                                "Content-Disposition: form-data; name=\"temp\"; "
                                "filename=\"temp.amr\"\r\n"
                                "Content-Type: audio/x-aac\r\n\r\n" +
                                voice + "\r\n" + kBoundary + "--";
    // The body is checked as built before it is checked as received further down, so a failure
    // shows whether the formatting or the sending changed.
    const HTTPRequestItem item = Connector::formatToFormDataWithFileData(voice, false);
    EXPECT_EQ(item.BodyData, expected);
    EXPECT_EQ(item.ContentType, "multipart/form-data; boundary=" + kBoundary);

    auto outcome = std::make_shared<Outcome>();
    Connector::uploadAudioWithAudio(voice, recordInto(outcome));
    ASSERT_TRUE(waitUntil([&] { return outcome->calls.load() == 1; }));
    EXPECT_TRUE(outcome->onMainThread);
    EXPECT_FALSE(outcome->error.has_value());
    ASSERT_TRUE(outcome->reply.has_value());
    EXPECT_EQ(outcome->reply->value("Status").toInt(), 1);
    // Message is the stored file's name, while Message2 is the full address that the download at
    // the end uses.
    EXPECT_TRUE(outcome->reply->value("Message").toString().endsWith(".amr"));
    EXPECT_EQ(presenter->indicatorCount(), 0); // voice uploads show no overlay

    const auto requests = server.receivedHttpRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/api/Avatar/FileUploadVoice");
    EXPECT_EQ(requests[0].query, "id=1");
    EXPECT_EQ(requests[0].body, expected);
    // The length covers the whole multipart body, including the part headers and the closing
    // boundary, not just the three voice bytes.
    EXPECT_EQ(requests[0].header("Content-Length"), QByteArray::number(expected.size()));
    EXPECT_EQ(requests[0].header("Content-Type"), "multipart/form-data; boundary=" + kBoundary);

    EXPECT_EQ(download(outcome->reply->value("Message2").toString()), voice);
}

// A body that never ends, sent in pieces while the client reads; with a length it announces
// that length first.
class EndlessBody : public QTcpServer
{
public:
    explicit EndlessBody(bool announceLength)
    {
        connect(this, &QTcpServer::newConnection, this, [this, announceLength] {
            // Loops because several connections may be pending by the time the signal is handled.
            while (QTcpSocket* socket = nextPendingConnection()) {
                ++connections;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: audio/amr\r\n");
                // Without a Content-Length the body ends when the connection closes, so the client
                // can't know its size beforehand. The announced two billion bytes are never
                // completed either.
                socket->write(announceLength ? "Content-Length: 2000000000\r\n\r\n" : "\r\n");
                // The timer is a child of the socket, so it stops writing when the socket is
                // destroyed.
                auto* pump = new QTimer(socket);
                connect(pump, &QTimer::timeout, socket,
                        [socket] { socket->write(QByteArray(16 * 1024, '#')); });
                // A tick each millisecond writes 16 KiB, at most about 16 MB a second, so a size
                // limit is reached soon.
                pump->start(1);
                // The count lets a test see that the client really dropped the connection. The
                // socket is deleted later because this runs inside its own signal.
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    ++closed;
                    socket->deleteLater();
                });
            }
        });
        // No port is named, so the system picks a free one and url() reads it back.
        listen(QHostAddress::LocalHost);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/v.amr").arg(serverPort()); }

    int connections = 0;
    int closed = 0;
};

TEST_F(ConnectorHttpTest, VoiceDownloadsAreBoundedAnsweredAndEndWithTheirOwner)
{
    // A voice download streams to its file.
    const QString sample =
        QStringLiteral("http://127.0.0.1:%1/files/sample.amr").arg(server.httpPort());
    const QByteArray bytes = *download(sample);
    QTemporaryDir dir;
    const QString path = dir.filePath("sample.amr");
    // Empty until the block runs, which keeps "not answered yet" apart from an answer of false.
    std::optional<bool> stored;
    QObject owner;
    Connector::downloadAudioToFile(&owner, sample, path,
                                   [&](bool ok, std::optional<Error>) { stored = ok; });
    ASSERT_TRUE(waitUntil([&] { return stored.has_value(); }));
    EXPECT_TRUE(*stored);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);

    // A body past what a voice message can be is given up, announced or not.
    for (bool announced : {false, true}) {
        EndlessBody endless(announced);
        const auto answer = downloadVoice(endless.url());
        ASSERT_TRUE(waitUntil([&] { return answer->called; }, 10000)) << announced;
        EXPECT_FALSE(answer->bytes.has_value());
        EXPECT_TRUE(answer->error.has_value());
        // An error alone could come while the transfer still runs on; the closed connection shows
        // that it was given up.
        EXPECT_TRUE(waitUntil([&] { return endless.closed == 1; })) << announced;
    }

    // An address that cannot be fetched is answered, later, like any failure.
    const auto invalid = downloadVoice(QStringLiteral("http://[::1/v.amr"));
    // The bracket of the IPv6 host is never closed, so the address is malformed from the start.
    // Even so the block must not run inside the call, since callers may still be setting up what
    // it uses.
    EXPECT_FALSE(invalid->called);
    ASSERT_TRUE(waitUntil([&] { return invalid->called; }));
    EXPECT_TRUE(invalid->error.has_value());

    // A transfer whose owner goes stops at once and never answers; no file is left.
    EndlessBody endless(false);
    // Created on the heap so that it can be deleted in the middle of the transfer.
    auto* gone = new QObject;
    bool called = false;
    const QString partial = dir.filePath("partial.amr");
    Connector::downloadAudioToFile(gone, endless.url(), partial,
                                   [&](bool, std::optional<Error>) { called = true; });
    // The owner must go after the server has accepted the connection, otherwise the test would
    // cover a transfer that had not begun.
    ASSERT_TRUE(waitUntil([&] { return endless.connections == 1; }));
    delete gone;
    EXPECT_TRUE(waitUntil([&] { return endless.closed == 1; }));
    // Gives a stray callback time to show itself before its absence is checked.
    processEventsFor(50);
    EXPECT_FALSE(called);
    // The wildcard also finds temporary files whose names extend partial.amr or start with
    // partial.
    EXPECT_EQ(QDir(dir.path()).entryList({"partial*"}, QDir::Files), QStringList());
}

TEST_F(ConnectorHttpTest, JpegQualityAimsAtOneHundredKilobytes)
{
    const struct {
        const char* name;
        QImage image;
    } cases[] = {{"small", flatImage()}, {"large", noisyImage()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray full = jpegAt(c.image, 100);
        ASSERT_FALSE(full.isEmpty());
        // The quality is scaled once by the ratio of the limit to the full size, not searched for.
        // A picture of 200000 bytes at quality 100 gives 102400 / 200000 * 100 = 51.2, so 51. JPEG
        // size does not follow quality linearly, so the result aims at the limit without promising
        // to stay under it.
        const int quality = full.size() <= 102400 ? 100 : qRound(102400.0 / full.size() * 100.0);
        EXPECT_EQ(Connector::compressImage(c.image), jpegAt(c.image, quality));
        // The second argument must not change the result for either picture.
        EXPECT_EQ(Connector::compressImage(c.image, 0.05), Connector::compressImage(c.image));
    }
    // Guards the test itself: if both pictures fell on the same side of the limit, one branch of
    // the formula would go unchecked.
    EXPECT_LE(jpegAt(flatImage(), 100).size(), 102400);
    EXPECT_GT(jpegAt(noisyImage(), 100).size(), 102400);
}

TEST_F(ConnectorHttpTest, UploadedAvatarComesBackByteForByte)
{
    const QImage image = noisyImage();
    auto outcome = std::make_shared<Outcome>();
    Connector::uploadAvatarWithUserId(42, image, recordInto(outcome));
    // The overlay has to be seen at one before it is awaited at zero, since a count of zero also
    // holds before the upload starts.
    ASSERT_TRUE(waitUntil([this] { return presenter->indicatorCount() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return outcome->calls.load() == 1; }));
    EXPECT_TRUE(waitUntil([this] { return presenter->indicatorCount() == 0; }));
    ASSERT_TRUE(outcome->reply.has_value());
    EXPECT_EQ(outcome->reply->value("Status").toInt(), 1);
    // The service answers the file's name, under the user's avatar folder.
    const QString name = outcome->reply->value("Message").toString();
    ASSERT_FALSE(name.isEmpty());

    const auto requests = server.receivedHttpRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].path, "/api/Avatar/FileUploadAvatar");
    EXPECT_EQ(requests[0].query, "uid=42");
    EXPECT_TRUE(requests[0].body.contains("filename=\"temp.jpg\"\r\nContent-Type: image/jpeg"));

    // The expected bytes are the compressed picture, not the original pixels, because the upload
    // sends what compressImage returns.
    EXPECT_EQ(download(Connector::webHost() + QStringLiteral("/images/Avatar/42/") + name),
              Connector::compressImage(image));

    auto address = std::make_shared<Outcome>();
    Connector::avatarAddressWithUserId(42, recordInto(address));
    ASSERT_TRUE(waitUntil([&] { return address->calls.load() == 1; }));
    ASSERT_TRUE(address->reply.has_value());
    const QString url = address->reply->value("Message").toString();
    // Ties the address lookup to this very upload: it must end in the name that the upload
    // answered, with the slash ruling out a longer name.
    EXPECT_TRUE(url.endsWith(QLatin1Char('/') + name)) << url.toStdString();
    EXPECT_EQ(download(url), Connector::compressImage(image));
}

TEST_F(ConnectorHttpTest, MultiImageUploadStoresEachImageInTurn)
{
    QVariantList stored;
    bool done = false;
    // The null picture sits in the middle, so the test also shows that skipping it does not end
    // the upload before the third.
    Connector::uploadImageWithURLPath(
        Connector::webHost() + "/api/Avatar/FileUpload?uploadType=3&schoolId=7",
        {flatImage(), QImage(), flatImage()},
        [&](const QVariantList& list, std::optional<Error> error) {
            stored = list;
            EXPECT_FALSE(error.has_value());
            done = true;
        },
        nullptr, nullptr);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_EQ(stored.size(), 2); // the null image is skipped
    // Both stored pictures have the same content, so different addresses show that the second did
    // not replace the first.
    EXPECT_NE(stored[0], stored[1]);
    EXPECT_EQ(download(stored[1].toString()), Connector::compressImage(flatImage()));
    // A finished upload must leave the client's list of operations in use.
    EXPECT_TRUE(Client::shareInstance().usedOperations().isEmpty());
}

TEST_F(ConnectorHttpTest, VersionCheckOffersMandatoryAndOptionalUpdates)
{
    struct Case {
        const char* version;
        QStringList buttons; // empty: no alert
    };
    const Case cases[] = {
        {"1.1.0.0", {"更新"}},     // minor change: mandatory
        {"2.0.0.0", {"更新"}},     // major change: mandatory
        {"1.0.0.1", {"否", "是"}}, // smaller change: optional
        {"1.0", {"否", "是"}},     // missing parts compare as empty, never read past the end
        {"1.0.0.0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        server.setVersionReply({{"version", c.version},
                                {"download_url", "http://127.0.0.1:1/app"},
                                {"context", "<p>New&nbsp;features</p>"}});
        QString seen;
        Connector::checkVersionWithBlock([&](const QString& version) { seen = version; });
        // The block also runs when the version is current, so this wait works for the case without
        // an alert too.
        ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); }));
        EXPECT_EQ(seen, c.version);
        EXPECT_EQ(presenter->indicatorCount(), 0);
        if (c.buttons.isEmpty()) {
            // There is no event to wait for when nothing should appear, so a short period of event
            // handling stands in for it.
            processEventsFor(50);
            EXPECT_TRUE(presenter->alerts().isEmpty());
            continue;
        }
        const auto alert = onlyAlert();
        ASSERT_TRUE(alert.has_value());
        EXPECT_EQ(alert->title, "更新提示");
        EXPECT_TRUE(alert->messageAlignmentLeft); // notes are left-aligned
        // The entity is dropped without leaving a space, which joins the two words.
        EXPECT_EQ(alert->message, "Newfeatures");
        QStringList buttons = alert->buttons();
        // Both lists are sorted because this test does not fix the order of the buttons.
        buttons.sort();
        QStringList want = c.buttons;
        want.sort();
        EXPECT_EQ(buttons, want);
        // Without this the next round would find two alerts and onlyAlert would return nullopt.
        presenter->removeAll();
    }
    // Read after the last round, which offered nothing, so the flags set by earlier rounds outlast
    // an answer that the version is current.
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey("isNeedForceUpdate"));
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey("isNeedUpdate"));
}

// The download address comes over plain HTTP: "更新" hands the system a web address with a
// host and nothing else, whatever the reply names.
TEST_F(ConnectorHttpTest, UpdateOpensOnlyWebAddressesWithAHost)
{
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"http://127.0.0.1:1/app", true},
        {"https://download.example/lumapost.apk", true},
        {"HTTPS://DOWNLOAD.EXAMPLE/app", true},
        {"file:///etc/hostname", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<p>x</p>", false},
        {"http:///app", false}, // no host
        {"/app/lumapost.apk", false},
        {"lumapost.apk", false},
        {"ftp://download.example/app", false},
        {"", false},
    };
    QStringList opened;
    // Records the address instead of opening it. The handler refers to a local list, so it is
    // cleared at the end of the test.
    WebSystemOpener::setHandlersForTesting({}, [&opened](const QString& a) { opened << a; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        opened.clear();
        server.setVersionReply(
            {{"version", "2.0.0.0"}, {"download_url", c.address}, {"context", "<p>notes</p>"}});
        Connector::checkVersion();
        const auto alert = onlyAlert();
        ASSERT_TRUE(alert.has_value());
        ASSERT_EQ(alert->buttons(), QStringList{"更新"});
        ASSERT_TRUE(presenter->tap(0));
        processEventsFor(20);
        // The address is passed on as the reply spelled it: the upper-case HTTPS case expects its
        // upper-case letters back.
        EXPECT_EQ(opened, c.opens ? QStringList{c.address} : QStringList{});
        presenter->removeAll();
    }
    WebSystemOpener::setHandlersForTesting({}, {});
}

TEST_F(ConnectorHttpTest, DecliningAnOptionalUpdateSilencesThatVersion)
{
    // Empty notes do not hold back the alert.
    server.setVersionReply({{"version", "1.0.0.1"}, {"context", ""}});
    int checks = 0;
    Connector::checkVersionWithBlock([&](const QString&) { ++checks; });
    const auto alert = onlyAlert();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->cancelButton, "否");
    // Button 0 is the cancel button here, "否", whose tap stores the declined version.
    ASSERT_TRUE(presenter->tap(0));
    ASSERT_TRUE(waitUntil([this] { return presenter->alerts().isEmpty(); }));
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("LastCheckedVersionKey"),
              "1.0.0.1");

    Connector::checkVersionWithBlock([&](const QString&) { ++checks; });
    // The block still runs for a silenced version, so the second count shows that a reply came and
    // was handled, and that the missing alert is not just a missing reply.
    ASSERT_TRUE(waitUntil([&] { return checks == 2; }));
    processEventsFor(50);
    EXPECT_TRUE(presenter->alerts().isEmpty());

    // A newer optional release is offered again.
    server.setVersionReply({{"version", "1.0.0.2"}, {"context", ""}});
    Connector::checkVersion();
    EXPECT_TRUE(onlyAlert().has_value());
}

TEST_F(ConnectorHttpTest, VersionCheckWithoutAVersionReplyStaysSilent)
{
    server.setVersionReply({{"Status", 0}}); // JSON, but no version in it
    bool called = false;
    Connector::checkVersionWithBlock([&](const QString&) { called = true; });
    // The first request has to reach the sandbox before the host is changed for the second check.
    ASSERT_TRUE(waitUntil([&] { return server.receivedHttpRequests().size() == 1; }));
    Connector::setVersionHost("127.0.0.1:1"); // nothing listens there
    Connector::checkVersionWithBlock([&](const QString&) { called = true; });
    // Covers both checks at once: the reply without a version and the failed connection.
    processEventsFor(300);
    EXPECT_FALSE(called);
    EXPECT_TRUE(presenter->alerts().isEmpty());
    // Still one, because the second check went to the other address.
    EXPECT_EQ(server.receivedHttpRequests().size(), 1);
}

// Without a host set in code, the version check asks LUMAPOST_VERSION_HOST, else the web side
// named by LUMAPOST_WEB (a standalone sandbox answers both), else the built-in host.
TEST(ConnectorHostsTest, VersionCheckGoesToTheNamedHost)
{
    struct Case {
        const char* name;
        QByteArray web;
        QByteArray version;
        QString expected;
    };
    const Case cases[] = {
        {"web side", "127.0.0.1:5002", "", "127.0.0.1:5002"},
        {"web side with a scheme", "http://127.0.0.1:5002/", "", "127.0.0.1:5002"},
        {"version host first", "127.0.0.1:5002", "127.0.0.1:6000", "127.0.0.1:6000"},
    };
    // A host set in code outranks the environment and earlier tests have set one, so it is cleared
    // first. The built-in host is then read before the variables are set, which assumes that the
    // test process was started without them.
    Connector::setVersionHost(QString());
    const QString builtIn = Connector::versionHost();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("LUMAPOST_WEB", c.web);
        qputenv("LUMAPOST_VERSION_HOST", c.version);
        EXPECT_EQ(Connector::versionHost(), c.expected);
    }
    qunsetenv("LUMAPOST_WEB");
    qunsetenv("LUMAPOST_VERSION_HOST");
    EXPECT_EQ(Connector::versionHost(), builtIn);
    EXPECT_FALSE(builtIn.startsWith(QStringLiteral("127.0.0.1")));
}

// Tags become line breaks between pieces of text, with none left at either end: two paragraphs
// give one break, and an empty paragraph gives nothing. A "<" with no ">" after it is text, so in
// "<b>x</b> 3 < 4" the closing tag breaks the line and " 3 < 4" stays whole with its leading
// space.
TEST(HTMLTextTest, ReleaseNotesBecomePlainLines)
{
    const struct {
        QString html;
        QString text;
    } cases[] = {
        {"<p>New&nbsp;features</p>", "Newfeatures"},
        {"<p>1.修复已知问题</p><p>2.提升稳定性</p>", "1.修复已知问题\n2.提升稳定性"},
        {"a<br/>b", "a\nb"},
        {"版本<2.0 更好", "版本<2.0 更好"}, // an unclosed "<" keeps the text after it
        {"<b>x</b> 3 < 4", "x\n 3 < 4"},
        {"<p></p>", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HTMLText::plainText(c.html), c.text) << c.html.toStdString();
    }
}

TEST_F(ConnectorHttpTest, NoNetworkRefusesUploadsOnTheMainThread)
{
    // The sandbox keeps running and just the flag changes, so the empty request list at the end
    // shows that the refusal came before anything was sent.
    UserDefaults::standardUserDefaults().setBool(false, "com.isReachabilityKey");
    auto outcome = std::make_shared<Outcome>();
    Connector::uploadImageWithImage(flatImage(), recordInto(outcome));
    ASSERT_TRUE(waitUntil([&] { return outcome->calls.load() == 1; }));
    EXPECT_TRUE(outcome->onMainThread);
    EXPECT_FALSE(outcome->reply.has_value());
    ASSERT_TRUE(outcome->error.has_value());
    EXPECT_EQ(outcome->error->domain, "com.connection");
    EXPECT_EQ(outcome->error->code, -1);
    EXPECT_EQ(outcome->error->localizedDescription, "无网络！");
    ASSERT_TRUE(onlyAlert().has_value());
    EXPECT_EQ(onlyAlert()->message, testsupport::kUnstableNetworkText);
    EXPECT_EQ(presenter->indicatorCount(), 0);
    EXPECT_TRUE(server.receivedHttpRequests().isEmpty());
}

TEST_F(ConnectorHttpTest, PostWithoutABlockStillStopsItsOverlay)
{
    URLRequest request;
    request.request.setUrl(QUrl(Connector::webHost() + "/Version.svc/version/1"));
    // The true asks for the overlay and the null block leaves nobody to answer, so taking the
    // overlay down must not depend on a block being called.
    Connector::postDataWithPath(request, true, QString(), nullptr);
    // Seeing the overlay first is what gives the later wait for zero a meaning.
    ASSERT_TRUE(waitUntil([this] { return presenter->indicatorCount() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return server.receivedHttpRequests().size() == 1; }));
    EXPECT_TRUE(waitUntil([this] { return presenter->indicatorCount() == 0; }));
}

TEST_F(ConnectorHttpTest, SilentServersAreBoundedAndCancelledUploadsLetGo)
{
    // Accepts connections and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1/x").arg(silent.serverPort());

    URLRequest request;
    request.request.setUrl(QUrl(url));
    // The connection itself succeeds, so just this limit of 100 ms ends the wait.
    request.timeoutMs = 100;
    QNetworkReply* reply = URLLoading::send(request);
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    const auto error = URLLoading::loadingError(reply);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, URLLoading::kTimedOut);
    reply->deleteLater();

    // A multi-image upload waiting on its reply is stopped by cancelAllRequest: its operation
    // is let go and no block is called.
    bool called = false;
    Connector::uploadImageWithURLPath(
        url, {flatImage(), flatImage()},
        [&](const QVariantList&, std::optional<Error>) { called = true; }, nullptr, nullptr);
    // The operation must be in use before the cancel, or there would be nothing to stop.
    ASSERT_TRUE(waitUntil([] { return !Client::shareInstance().usedOperations().isEmpty(); }));
    // The operation is held here so that its state can still be read after the client has let it
    // go.
    const ClientOperationPtr op = Client::shareInstance().usedOperations().first();
    EXPECT_TRUE(op->isImageUploadOperation());
    Connector::cancelAllRequest();
    EXPECT_TRUE(op->isPaused());
    // Time for the cancelled upload to wind down, and for a block called by mistake to be noticed.
    processEventsFor(200);
    EXPECT_FALSE(called);
    EXPECT_TRUE(Client::shareInstance().usedOperations().isEmpty());
    EXPECT_EQ(presenter->indicatorCount(), 0);
}

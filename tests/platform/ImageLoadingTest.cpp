// The picture loader against a local HTTP server whose replies the test releases one by one:
// cache layers, failures and retry, the time bound, shared downloads, and views that moved on
// to another address or went away before their reply.
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/WebImageLoading.h"
#include "platform/WebImageManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

using testsupport::processEventsFor;
using testsupport::waitUntil;

namespace
{

// PNG is lossless, so a test can compare a pixel of the loaded picture with the exact colour
// passed here.
QByteArray png(const QColor& color, int side = 8)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Answers GET requests from a table of paths; paths marked held wait until release().
class PictureServer : public QObject
{
public:
    // Tests fill this by position, as in {200, big, -2, true}, so the order of the fields matters.
    struct Reply {
        int status = 200;
        QByteArray body;
        // The Content-Length sent: the body's size (-1), or none at all (-2).
        qint64 announced = -1;
        // Leaves the connection open after the body, as a peer still sending would.
        bool keepOpen = false;
    };

    // The server lives on the test's own thread: connections are accepted and requests read only
    // while the event loop runs, so a test has to wait for something before a request can show up
    // here.
    PictureServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several connections, so the queue is drained
            // until it gives null. The sockets are children of m_server and live as long as it
            // does, which keeps the raw pointers used as keys in m_heads valid.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRead(socket); });
            }
        });
        // No port is given, so the system picks a free one; url() reads it back, which works only
        // once the server listens.
        m_server.listen(QHostAddress::LocalHost);
    }

    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    // The reply is looked up when a request is answered, not when it arrives, so it may still be
    // set or replaced while the path is held.
    void serve(const QString& path, Reply reply) { m_replies[path] = std::move(reply); }
    // A null entry means held with no request yet. onRead() puts the socket in its place, and
    // isWaiting() tells the two apart.
    void hold(const QString& path) { m_held.insert(path, nullptr); }
    bool isWaiting(const QString& path) const { return m_held.value(path) != nullptr; }
    // Taking the entry out also lifts the hold: later requests for the path are answered at once
    // until hold() is called again. With no request waiting, lifting the hold is all this does.
    void release(const QString& path)
    {
        QPointer<QTcpSocket> socket = m_held.take(path);
        if (socket) {
            answer(socket, path);
        }
    }
    int requests(const QString& path) const { return m_counts.value(path); }

private:
    void onRead(QTcpSocket* socket)
    {
        // A request can arrive in pieces, so its bytes are gathered per socket until the blank
        // line that ends the headers.
        QByteArray& head = m_heads[socket];
        head += socket->readAll();
        if (!head.contains("\r\n\r\n")) {
            return;
        }
        // The second word of the request line is the path: "GET /a.png HTTP/1.1" gives "/a.png".
        // It is copied out before the entry is removed, since head refers into m_heads and dangles
        // afterwards.
        const QString path = QString::fromLatin1(head.split(' ').value(1));
        m_heads.remove(socket);
        // Counted before the hold is looked at, so held requests and those answered with 404 are
        // included in requests().
        ++m_counts[path];
        if (m_held.contains(path)) {
            // There is room for one socket per path, which is enough as long as the loader shares
            // one download per address.
            m_held[path] = socket;
            return;
        }
        answer(socket, path);
    }
    void answer(QTcpSocket* socket, const QString& path)
    {
        const Reply reply = m_replies.value(path, Reply{404, "missing"});
        QByteArray bytes = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
        if (reply.announced != -2) {
            // Any other value is sent as it stands, even if it differs from the body: 1536 * 1024
            // * 1024 announces 1610612736 bytes in front of a tiny PNG.
            const qint64 length = reply.announced == -1 ? reply.body.size() : reply.announced;
            bytes += "Content-Length: " + QByteArray::number(length) + "\r\n";
        }
        bytes += "Connection: close\r\n\r\n" + reply.body;
        socket->write(bytes);
        // Closing waits until the written bytes are sent. For a reply without a length, the close
        // is also what tells the client that the body is complete, so with keepOpen such a body
        // never ends.
        if (!reply.keepOpen) {
            socket->disconnectFromHost();
        }
    }

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
    QHash<QString, QPointer<QTcpSocket>> m_held;
    QHash<QTcpSocket*, QByteArray> m_heads;
    QHash<QString, int> m_counts;
};

// The manager is shared by the whole process, so caches and settings outlive a test. SetUp()
// empties the caches and TearDown() puts back the settings changed by more than a single test's
// own cleanup.
class ImageLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager().clearMemory();
        manager().clearDisk();
    }
    void TearDown() override
    {
        manager().setTimeoutMs(60000);
        manager().setMaxDownloadBytes(0);
        manager().setFailureRetryMs(60000);
        // Downloads still running are waited out while the server member exists, so that none of
        // them reaches into the next test.
        waitUntil([] { return manager().pendingCount() == 0; });
    }
    static WebImageManager& manager() { return WebImageManager::shared(); }

    // Loads url and waits for its answer.
    QImage load(const QUrl& url)
    {
        bool called = false;
        QImage result;
        // The callback may run inside loadImage() itself, on a memory hit, or later from the event
        // loop; the flag covers both. A null picture is a valid answer here, and callers judge it
        // themselves.
        manager().loadImage(url, nullptr, [&](QImage image, bool finished) {
            EXPECT_TRUE(finished);
            result = image;
            called = true;
        });
        EXPECT_TRUE(waitUntil([&] { return called; }));
        return result;
    }

    PictureServer server;
};

TEST_F(ImageLoadingTest, LoadsFromNetworkThenMemoryThenDiskByURLText)
{
    server.serve("/a.png", {200, png(Qt::red)});
    const QUrl url = server.url("/a.png");

    qint64 lastReceived = 0;
    bool done = false;
    QImage first;
    manager().loadImage(
        url, nullptr,
        [&](QImage image, bool) {
            first = image;
            done = true;
        },
        [&](qint64 received, qint64) { lastReceived = received; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(first.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_GT(lastReceived, 0);
    EXPECT_FALSE(manager().cachedImage(url).isNull());
    EXPECT_TRUE(manager().diskCacheContains(url));

    // A memory hit answers at once, without the network.
    bool sync = false;
    manager().loadImage(url, nullptr, [&](QImage image, bool) { sync = !image.isNull(); });
    // Nothing runs the event loop between the call and this check, so only a callback made inside
    // loadImage() can have set the flag.
    EXPECT_TRUE(sync);

    manager().clearMemory();
    EXPECT_FALSE(load(url).isNull()); // from disk
    // The count is still 1, which shows that the second picture came from disk and not from a new
    // request.
    EXPECT_EQ(server.requests("/a.png"), 1);

    manager().clearMemory();
    manager().clearDisk();
    EXPECT_FALSE(load(url).isNull());
    EXPECT_EQ(server.requests("/a.png"), 2);
}

TEST_F(ImageLoadingTest, FailuresGiveNoPictureCacheNothingAndCanBeRetried)
{
    // Long enough that a busy machine does not outlast it before the checks below.
    manager().setFailureRetryMs(5000);
    server.serve("/text", {200, "not a picture"});
    const struct {
        const char* path;
    } cases[] = {{"/missing.png"}, {"/text"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(load(server.url(c.path)).isNull());
        EXPECT_TRUE(manager().cachedImage(server.url(c.path)).isNull());
        EXPECT_FALSE(manager().diskCacheContains(server.url(c.path)));
    }
    // An empty address must also be answered, with a null picture, or load() would report a
    // callback that never came.
    EXPECT_TRUE(load(QUrl()).isNull());

    // A failed address is answered from memory for a while, then tried again: once the
    // server has it, a load after the interval gets it.
    server.serve("/missing.png", {200, png(Qt::blue)});
    EXPECT_TRUE(load(server.url("/missing.png")).isNull());
    EXPECT_EQ(server.requests("/missing.png"), 1);
    // Each try within the interval gets null without a request, so polling does not raise the
    // count. The first try past the interval makes the second and last request.
    EXPECT_TRUE(waitUntil(
        [&] { return load(server.url("/missing.png")).pixelColor(0, 0) == QColor(Qt::blue); },
        20000));
    EXPECT_EQ(server.requests("/missing.png"), 2);
}

TEST_F(ImageLoadingTest, BodiesPastTheSizeBoundAreAbortedAndTheAddressRemembered)
{
    // The default bound is the shared URL cache's disk capacity.
    EXPECT_GT(manager().maxDownloadBytes(), 0);
    manager().setMaxDownloadBytes(64 * 1024);
    // 1048576 bytes against a bound of 65536, sixteen times too many.
    const QByteArray big(1024 * 1024, 'x');
    const struct {
        const char* path;
        PictureServer::Reply reply;
    } cases[] = {
        // Announces 1.5 GB and then stalls: refused on the announcement alone.
        {"/announced.png", {200, png(Qt::red), qint64(1536) * 1024 * 1024, true}},
        // No length, and a body that goes on: cut once past the bound.
        {"/streamed.png", {200, big, -2, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        server.serve(c.path, c.reply);
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(load(server.url(c.path)).isNull());
        EXPECT_LT(clock.elapsed(), 5000); // aborted, not waiting for the 60 s bound
        EXPECT_FALSE(manager().diskCacheContains(server.url(c.path)));
        // The second load falls within the failure interval, so it must fail without another
        // request; the count below stays at 1.
        EXPECT_TRUE(load(server.url(c.path)).isNull());
        EXPECT_EQ(server.requests(c.path), 1);
    }
    // A picture within the bound still loads.
    server.serve("/small.png", {200, png(Qt::green)});
    EXPECT_FALSE(load(server.url("/small.png")).isNull());
}

TEST_F(ImageLoadingTest, DownloadThatNeverAnswersEndsAtTheBound)
{
    manager().setTimeoutMs(200);
    // The path is never released, so only the 200 ms bound can end this load.
    server.hold("/slow.png");
    EXPECT_TRUE(load(server.url("/slow.png")).isNull());
    EXPECT_EQ(manager().pendingCount(), 0);
}

TEST_F(ImageLoadingTest, ConcurrentRequestsForOneAddressShareOneDownload)
{
    server.serve("/shared.png", {200, png(Qt::green)});
    server.hold("/shared.png");
    int answers = 0;
    for (int i = 0; i < 3; ++i) {
        manager().loadImage(server.url("/shared.png"), nullptr,
                            [&](QImage image, bool) { answers += image.isNull() ? 0 : 1; });
    }
    // By now all three loads have been made and the reply is still held back, so none of them
    // could have been served from the cache instead of the shared download.
    ASSERT_TRUE(waitUntil([&] { return server.isWaiting("/shared.png"); }));
    server.release("/shared.png");
    ASSERT_TRUE(waitUntil([&] { return answers == 3; }));
    EXPECT_EQ(server.requests("/shared.png"), 1);
}

TEST_F(ImageLoadingTest, ReceiverGoneBeforeTheReplyIsNotCalled)
{
    server.serve("/late.png", {200, png(Qt::red)});
    server.hold("/late.png");
    auto receiver = std::make_unique<QObject>();
    bool called = false;
    manager().loadImage(server.url("/late.png"), receiver.get(),
                        [&](QImage, bool) { called = true; });
    ASSERT_TRUE(waitUntil([&] { return server.isWaiting("/late.png"); }));
    // Destroyed after the request reached the server and before the reply, so the download is
    // surely under way when its receiver goes.
    receiver.reset();
    server.release("/late.png");
    ASSERT_TRUE(waitUntil([] { return manager().pendingCount() == 0; }));
    // Gives a callback that was queued late the chance to run and be noticed.
    processEventsFor(20);
    EXPECT_FALSE(called);
    // The picture still lands in the cache for the next asker.
    EXPECT_FALSE(manager().cachedImage(server.url("/late.png")).isNull());
}

TEST_F(ImageLoadingTest, CancelledLoadsOfAnOwnerStopTheirDownloadUnlessOthersWait)
{
    server.serve("/head.png", {200, png(Qt::green)});
    server.hold("/head.png");
    QObject screen;
    // The row is a child of the screen, and cancelling for the screen must reach loads made for
    // its children.
    auto* row = new QObject(&screen);
    QObject elsewhere;
    bool rowCalled = false;
    bool elsewhereCalled = false;
    manager().loadImage(server.url("/head.png"), row, [&](QImage, bool) { rowCalled = true; });
    manager().loadImage(server.url("/head.png"), &elsewhere,
                        [&](QImage image, bool) { elsewhereCalled = !image.isNull(); });
    ASSERT_TRUE(waitUntil([&] { return server.isWaiting("/head.png"); }));

    // Someone outside the screen still waits: the download goes on, for them only.
    manager().cancelLoads(&screen);
    // Two loads wait on one download, which counts once.
    EXPECT_EQ(manager().pendingCount(), 1);
    server.release("/head.png");
    ASSERT_TRUE(waitUntil([&] { return elsewhereCalled; }));
    EXPECT_FALSE(rowCalled);

    // Alone, the screen's load stops at once, and the address is not taken for a failing one.
    manager().clearMemory();
    // The first half left the picture in both caches; without clearing them the next load would be
    // answered without a download to cancel.
    manager().clearDisk();
    server.hold("/head.png");
    manager().loadImage(server.url("/head.png"), row, [&](QImage, bool) { rowCalled = true; });
    ASSERT_TRUE(waitUntil([&] { return server.isWaiting("/head.png"); }));
    manager().cancelLoads(&screen);
    // Checked before the event loop runs again, so cancelling must drop the download within the
    // call.
    EXPECT_EQ(manager().pendingCount(), 0);
    processEventsFor(20);
    EXPECT_FALSE(rowCalled);
    // Lifts the hold so that the last load is answered. Had the cancelled address been remembered
    // as failing, that load would give null.
    server.release("/head.png");
    EXPECT_FALSE(load(server.url("/head.png")).isNull());
}

TEST_F(ImageLoadingTest, ViewShowsOnlyItsLatestAddressAndDeletedViewsAreLeftAlone)
{
    server.serve("/old.png", {200, png(Qt::red)});
    server.serve("/new.png", {200, png(Qt::blue)});
    server.hold("/old.png");
    QImage placeholder(4, 4, QImage::Format_ARGB32);
    placeholder.fill(Qt::gray);

    ImageView view;
    Button button;
    // Counts the callbacks of every load of the old address, from the view, the button and the
    // deleted view; it must stay 0.
    int oldDone = 0;
    WebImageLoading::setImageWithURL(&view, server.url("/old.png"), placeholder,
                                     [&](QImage) { ++oldDone; });
    WebImageLoading::setImageWithURL(&button, server.url("/old.png"), placeholder,
                                     [&](QImage) { ++oldDone; });
    EXPECT_EQ(view.image().pixelColor(0, 0), QColor(Qt::gray));
    ASSERT_TRUE(waitUntil([&] { return server.isWaiting("/old.png"); }));

    // Reused for another row before the first reply came.
    bool newDone = false;
    WebImageLoading::setImageWithURL(&view, server.url("/new.png"), placeholder,
                                     [&](QImage) { newDone = true; });
    WebImageLoading::setImageWithURL(&button, server.url("/new.png"), placeholder);
    ASSERT_TRUE(waitUntil([&] { return newDone; }));
    EXPECT_EQ(view.image().pixelColor(0, 0), QColor(Qt::blue));

    auto gone = std::make_unique<ImageView>();
    WebImageLoading::setImageWithURL(gone.get(), server.url("/old.png"), placeholder,
                                     [&](QImage) { ++oldDone; });
    gone.reset();

    server.release("/old.png");
    // Waiting for the old picture to reach the cache proves that its reply was handled, so the
    // checks below do not pass merely because it is still on its way.
    ASSERT_TRUE(waitUntil([&] { return !manager().cachedImage(server.url("/old.png")).isNull(); }));
    processEventsFor(20);
    EXPECT_EQ(oldDone, 0);
    EXPECT_EQ(view.image().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(button.imageForState(Button::ControlState::Normal).toImage().pixelColor(0, 0),
              QColor(Qt::blue));
    EXPECT_EQ(WebImageLoading::currentURL(&view), server.url("/new.png"));
}

TEST_F(ImageLoadingTest, MemoryWarningEmptiesTheMemoryCacheAndTheBoundEvicts)
{
    server.serve("/w.png", {200, png(Qt::red)});
    ASSERT_FALSE(load(server.url("/w.png")).isNull());
    Application::sharedApplication().simulateMemoryWarning();
    // Polled rather than checked at once, which leaves room for the warning to be delivered
    // through the event loop.
    ASSERT_TRUE(waitUntil([&] { return manager().cachedImage(server.url("/w.png")).isNull(); }));

    // With room for about two 16x16 pictures, loading five keeps the cost under the bound.
    const qint64 oneCost = 16 * 16 * 4;
    // At four bytes a pixel a 16x16 picture costs 1024, so the limit is 2048, while all five would
    // need 5120.
    manager().setMemoryCostLimit(oneCost * 2);
    for (int i = 0; i < 5; ++i) {
        const QString path = QStringLiteral("/b%1.png").arg(i);
        server.serve(path, {200, png(Qt::green, 16)});
        ASSERT_FALSE(load(server.url(path)).isNull());
    }
    EXPECT_LE(manager().memoryCost(), oneCost * 2);
    EXPECT_LE(manager().memoryCount(), 2);
    // TearDown() does not reset this limit, so it is raised again here for the tests that share
    // the manager.
    manager().setMemoryCostLimit(32 * 1024 * 1024);
}

} // namespace

// The picture upload through the request layer's real image upload over HTTP: names in the
// pictures' order, a retry of only the failed pictures, a stopped run that leaves nothing for
// the next one, and a run started offline that succeeds once the network is back.
#include "write/PictureUpload.h"
#include "net/Client.h"
#include "net/Connector.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "support/RecordingPresenter.h"
#include "support/TestSupport.h"

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <optional>

using testsupport::RecordingPresenter;
using testsupport::waitUntil;

namespace
{

// Answers each upload with the next scripted verdict: Status 1 with a stored name, or Status 0.
class ScriptedUploadServer : public QObject
{
public:
    ScriptedUploadServer()
    {
        // No port is given, so the system picks a free one; host() reads it back and is meaningful
        // only after this call.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // emptied here.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }
    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    QList<bool> verdicts; // taken in arrival order; a missing verdict accepts
    // Counts refused uploads too and numbers the stored names, so accepted names can have gaps.
    int served = 0;

private:
    // readyRead may deliver any fragment of a request, so bytes are gathered per socket and
    // nothing is answered until the head and the announced body are complete.
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers[socket];
        buffer += socket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            return;
        }
        qsizetype length = 0;
        for (const QByteArray& line : buffer.left(headEnd).split('\n')) {
            if (line.toLower().startsWith("content-length:")) {
                // 15 is the length of "content-length:". Splitting at the line feed leaves a
                // carriage return at the end, which trimmed() removes before the conversion.
                length = line.mid(15).trimmed().toLongLong();
            }
        }
        // The 4 is the blank line's separator: a head ending at 200 with a length of 1000 needs
        // 1204 bytes.
        if (buffer.size() < headEnd + 4 + length) {
            return;
        }
        // Taken only for a complete request, so a fragment never uses up a verdict.
        const bool ok = verdicts.isEmpty() ? true : verdicts.takeFirst();
        ++served;
        const QByteArray body =
            ok ? QStringLiteral(R"({"Status":1,"Message":"http://pics/%1.jpg;640;480"})")
                     .arg(served)
                     .toUtf8()
               : QByteArray(R"({"Status":0,"Message":"refused"})");
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the pending answer has been written out, so the client still receives
        // the whole body.
        socket->disconnectFromHost();
        // Must stay after the last use of buffer, which refers to this entry.
        buffers.remove(socket);
    }

    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> buffers;
};

QImage picture(int shade)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(shade, 100, 200));
    return image;
}

// The call count lets a test tell an answer that has not come yet from one that came once or
// repeatedly.
struct Outcome {
    int calls = 0;
    bool ok = false;
    UploadedPictures pictures;
};

class PictureUploadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        presenter = RecordingPresenter::install();
        // The offline test changes this shared setting, so it is put back to online both before
        // and after a test.
        UserDefaults::standardUserDefaults().setBool(true, "com.isReachabilityKey");
    }

    void TearDown() override
    {
        // Running uploads finish first, then their queued results are delivered while the
        // presenter and the upload object still exist.
        Client::shareInstance().operationQueue().waitUntilAllOperationsAreFinished();
        testsupport::processEventsFor(20);
        UserDefaults::standardUserDefaults().setBool(true, "com.isReachabilityKey");
        RecordingPresenter::uninstall();
    }

    // The callback keeps a reference, so the Outcome must live until the run has answered.
    PictureUpload::Done recordInto(Outcome& outcome)
    {
        return [&outcome](bool ok, const UploadedPictures& pictures) {
            ++outcome.calls;
            outcome.ok = ok;
            outcome.pictures = pictures;
        };
    }

    // Waits for the retry question with this text.
    bool asks(const QString& text)
    {
        // The question's text contains the number of failed pictures, so matching it also checks
        // that count.
        return waitUntil([&] { return presenter->alertTexts().contains(text); }, 10000);
    }

    std::shared_ptr<RecordingPresenter> presenter;
    PictureUpload upload;
};

TEST_F(PictureUploadTest, ACompleteUploadGivesTheNamesInThePicturesOrder)
{
    sandbox::SandboxServer server;
    ASSERT_TRUE(server.start());
    Connector::setWebHost(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
    Outcome result;
    upload.start({picture(10), picture(20), picture(30)}, recordInto(result));
    EXPECT_TRUE(upload.isRunning());
    ASSERT_TRUE(waitUntil([&] { return result.calls == 1; }, 10000));
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(upload.isRunning());
    ASSERT_EQ(result.pictures.names.size(), 3);
    QString urls;
    for (int i = 0; i < 3; ++i) {
        const QVariantMap pic = result.pictures.pictureList().at(i).toMap();
        EXPECT_EQ(pic.value("pic_index").toInt(), i + 1);
        // A stored name has the form address;width;height, and the first section is the address
        // alone.
        EXPECT_EQ(pic.value("pic_url").toString(), result.pictures.names.at(i).section(';', 0, 0));
        // The joined text puts a comma after the last address as well, so three pictures give
        // three commas.
        urls += pic.value("pic_url").toString() + ",";
    }
    EXPECT_EQ(result.pictures.urlText(), urls);

    // No picture at all is a complete upload, answered later like any other.
    Outcome none;
    upload.start({}, recordInto(none));
    // The answer must not come from inside start(), even with nothing to upload.
    EXPECT_EQ(none.calls, 0);
    ASSERT_TRUE(waitUntil([&] { return none.calls == 1; }));
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.pictures.names.isEmpty());
    server.stop();
}

TEST_F(PictureUploadTest, AFailureAsksAndARetryUploadsOnlyTheFailedPictures)
{
    ScriptedUploadServer server;
    Connector::setWebHost(server.host());
    // Verdicts go by arrival, so the test fixes that one picture fails but not which one.
    server.verdicts = {true, false, true};
    Outcome result;
    upload.start({picture(10), picture(20), picture(30)}, recordInto(result));
    ASSERT_TRUE(asks(QStringLiteral("你有1张图片上传失败")));
    EXPECT_EQ(result.calls, 0);
    ASSERT_TRUE(presenter->tap(1)); // "重新上传"
    ASSERT_TRUE(waitUntil([&] { return result.calls == 1; }, 10000));
    // Three first attempts and one retry. The script is used up by then, so the retry is accepted;
    // uploading the whole set again would give 6.
    EXPECT_EQ(server.served, 4);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.pictures.names.size(), 3);
    // An empty entry would mean that a picture's place was never filled by the retry.
    EXPECT_FALSE(result.pictures.names.contains(QString()));
    EXPECT_EQ(result.pictures.urlText().count(','), 3);
}

TEST_F(PictureUploadTest, StoppingAfterAFailureLeavesNoNamesForTheNextRun)
{
    ScriptedUploadServer server;
    Connector::setWebHost(server.host());
    // Two verdicts suffice for three pictures because the empty one is never sent: one refusal and
    // the empty picture make the two failures asked about.
    server.verdicts = {false, true};
    Outcome result;
    // An empty picture never reaches the server; it fails instead of holding the run open.
    upload.start({picture(10), picture(20), QImage()}, recordInto(result));
    ASSERT_TRUE(asks(QStringLiteral("你有2张图片上传失败")));
    ASSERT_TRUE(presenter->tap(0)); // "取消"
    // Checked without pumping events, so cancelling must answer the caller during the tap itself.
    ASSERT_EQ(result.calls, 1);
    EXPECT_FALSE(result.ok);
    // One picture was accepted, yet a stopped run reports no names at all.
    EXPECT_TRUE(result.pictures.names.isEmpty());
    EXPECT_FALSE(upload.isRunning());

    Outcome next;
    upload.start({picture(40)}, recordInto(next));
    ASSERT_TRUE(waitUntil([&] { return next.calls == 1; }, 10000));
    EXPECT_TRUE(next.ok);
    // The same upload object is used again; a name kept from the stopped run would make this 2.
    EXPECT_EQ(next.pictures.names.size(), 1);
}

TEST_F(PictureUploadTest, OfflineEveryPictureFailsAndARetryOnceOnlineSucceeds)
{
    ScriptedUploadServer server;
    Connector::setWebHost(server.host());
    UserDefaults::standardUserDefaults().setBool(false, "com.isReachabilityKey");
    Outcome result;
    upload.start({picture(10), picture(20)}, recordInto(result));
    ASSERT_TRUE(asks(QStringLiteral("你有2张图片上传失败")));
    // The pictures failed without a request being served, so the 2 counted at the end come from
    // the retry alone.
    EXPECT_EQ(server.served, 0);
    EXPECT_EQ(result.calls, 0);

    UserDefaults::standardUserDefaults().setBool(true, "com.isReachabilityKey");
    ASSERT_TRUE(presenter->tap(1)); // "重新上传"
    ASSERT_TRUE(waitUntil([&] { return result.calls == 1; }, 10000));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(server.served, 2);
    EXPECT_EQ(result.pictures.names.size(), 2);
}

} // namespace

// The sandbox's HTTP endpoints held against hand-written requests: bad requests are refused
// without harm, multipart bodies in both closing forms are parsed, uploads are served back.
#include "sandbox/HttpServer.h"
#include "RawClient.h"
#include "sandbox/SandboxServer.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace sandboxtest;
using sandbox::HttpServer;
using sandbox::SandboxServer;

namespace
{

// Sends raw HTTP bytes to a running sandbox server and checks the status, headers and body that
// come back. The fixture starts a new server for each of its tests, and its helpers open one
// connection per request and read until the server closes it. Multipart parsing is also tested
// alone, by calling the parser without a server. The boundary below begins with dashes of its own,
// which matters for the closing forms: a delimiter line in a body puts two more in front of it.
const QByteArray kBoundary = "-------------------------ebafcb08209250";

// Takes the second word of the first line: "HTTP/1.1 404 Not Found" gives 404. An empty response
// has no second word and gives 0, which the table of bad requests uses for a connection that just
// closes.
int statusOf(const QByteArray& response)
{
    const QList<QByteArray> words = response.left(response.indexOf("\r\n")).split(' ');
    return words.size() >= 2 ? words[1].toInt() : 0;
}

// The body starts 4 bytes after the blank line is found, the length of the two line ends. Without
// a blank line the result is empty.
QByteArray bodyOf(const QByteArray& response)
{
    const qsizetype end = response.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : response.mid(end + 4);
}

class HttpServerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // Reading until the close only works because the server ends the connection after its reply;
    // the number limits the wait.
    QByteArray exchange(const QByteArray& request)
    {
        RawClient client(server.httpPort());
        EXPECT_TRUE(client.isConnected());
        client.send(request);
        return client.readUntilClosed(15000);
    }

    // The length is computed from the body, so the server knows where the upload ends, and the
    // header names the boundary without the two extra dashes.
    QByteArray upload(const QByteArray& target, const QByteArray& body)
    {
        return exchange("POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                        "Content-Type: multipart/form-data; boundary=" + kBoundary + "\r\n" +
                        "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }

    SandboxServer server;
};

} // namespace

TEST_F(HttpServerTest, BadRequestsAreRefusedAndTheServerKeepsServing)
{
    // Several cases must be refused from the head alone: "huge length" never sends its body, and
    // "endless head" sends 70 * 1024 bytes of one header with no blank line after it.
    const struct {
        const char* name;
        QByteArray request;
        int status; // 0: the connection just closes
    } cases[] = {
        {"garbage", "hello there\r\n\r\n", 400},
        {"no version", "GET /Version.svc/version/1\r\n\r\n", 400},
        {"header without colon", "GET / HTTP/1.1\r\nbroken\r\n\r\n", 400},
        {"bad length", "POST /x HTTP/1.1\r\nContent-Length: 12abc\r\n\r\n", 400},
        {"negative length", "POST /x HTTP/1.1\r\nContent-Length: -5\r\n\r\n", 400},
        {"huge length", "POST /x HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n", 413},
        {"chunked", "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 411},
        {"endless head", "GET / HTTP/1.1\r\nX: " + QByteArray(70 * 1024, 'a'), 431},
        {"body cut short", "POST /x HTTP/1.1\r\nContent-Length: 100\r\n\r\nabc", 0},
        {"upload without parts",
         "POST /api/Avatar/FileUpload HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", 400},
        {"upload by GET", "GET /api/Avatar/FileUploadVoice?id=1 HTTP/1.1\r\n\r\n", 405},
        {"unknown path", "GET /nothing HTTP/1.1\r\n\r\n", 404},
        {"unknown file", "GET /files/image/999.jpg HTTP/1.1\r\n\r\n", 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The client is used directly rather than through exchange(), because one case has to
        // close its sending side before reading.
        RawClient client(server.httpPort());
        client.send(c.request);
        // This request promises 100 bytes and sends 3. Closing the sending side tells the server
        // that the rest will not come, while the client can still read.
        if (c.status == 0) {
            client.closeWrite();
        }
        const QByteArray response = client.readUntilClosed(15000);
        EXPECT_EQ(statusOf(response), c.status);
    }
    // The same server has now taken every bad request and must still answer an ordinary one.
    const QByteArray ok = exchange("GET /Version.svc/version/1 HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusOf(ok), 200);
    EXPECT_EQ(QJsonDocument::fromJson(bodyOf(ok)).object().value("version").toString(), "1.0.0.0");
}

// Both closing forms must give the same part. The bare one ends with the boundary and "--", the
// standard one puts two more dashes before the boundary.
TEST(HttpMultipartTest, PartsAreFoundInEitherClosingForm)
{
    const QByteArray type = "multipart/form-data; boundary=" + kBoundary;
    const QByteArray head = "--" + kBoundary +
                            "\r\nContent-Disposition: form-data; name=\"temp\"; "
                            "filename=\"temp.amr\"\r\nContent-Type: audio/x-aac\r\n\r\n";
    const QByteArray data("\x01\r\n\x02\x03", 5); // a CR LF inside the data is data
    const struct {
        const char* name;
        QByteArray contentType;
        QByteArray body;
        int parts; // -1: refused
    } cases[] = {
        {"bare closing", type, head + data + "\r\n" + kBoundary + "--", 1},
        {"standard closing", type, head + data + "\r\n--" + kBoundary + "--\r\n", 1},
        {"two parts", type, head + data + "\r\n" + head + data + "\r\n--" + kBoundary + "--", 2},
        {"quoted boundary", "multipart/form-data; boundary=\"" + kBoundary + "\"",
         head + data + "\r\n" + kBoundary + "--", 1},
        {"no boundary", "multipart/form-data", head + data + "\r\n" + kBoundary + "--", -1},
        {"not multipart", "text/plain; boundary=" + kBoundary, head + data, -1},
        {"unfinished part", type, head + data, -1},
        {"empty body", type, QByteArray(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parts = HttpServer::parseMultipart(c.contentType, c.body);
        // A refused body gives an empty optional, not an empty list, so the two can be told apart.
        if (c.parts < 0) {
            EXPECT_FALSE(parts.has_value());
            continue;
        }
        ASSERT_TRUE(parts.has_value());
        ASSERT_EQ(parts->size(), c.parts);
        EXPECT_EQ(parts->first().name, "temp");
        EXPECT_EQ(parts->first().fileName, "temp.amr");
        EXPECT_EQ(parts->first().contentType, "audio/x-aac");
        // Exact equality shows that the line end before the boundary is not counted as data while
        // the one inside is kept. With two parts this checks the second.
        EXPECT_EQ(parts->last().data, data);
    }
}

TEST_F(HttpServerTest, UploadsAreServedBackAndTheVersionReplyIsSettable)
{
    // Only the start and end markers of a JPEG are real here, 16 bytes in all. The thumbnail path
    // is therefore expected to return the same bytes as the picture.
    const QByteArray jpeg("\xff\xd8 not really \xff\xd9", 16);
    const QByteArray body = "--" + kBoundary +
                            "\r\nContent-Disposition: form-data; name=\"temp\"; "
                            "filename=\"temp.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n" +
                            jpeg + "\r\n" + kBoundary + "--";
    const QByteArray reply = upload("/api/Avatar/FileUploadAvatar?uid=5", body);
    ASSERT_EQ(statusOf(reply), 200);
    const QJsonObject json = QJsonDocument::fromJson(bodyOf(reply)).object();
    EXPECT_EQ(json.value("Status").toInt(), 1);
    // The avatar upload answers the file's name; the picture and its thumbnail are served
    // under the user's avatar folder, the file also under its own address.
    const QByteArray name = json.value("Message").toString().toUtf8();
    ASSERT_FALSE(name.isEmpty());
    // The name is appended to the avatar folder below, so it must not bring a path of its own.
    ASSERT_FALSE(name.contains('/'));
    for (const QByteArray& path :
         {"/images/Avatar/5/" + name, "/images/Avatar/5/" + name + "_100x100.jpg"}) {
        const QByteArray picture = exchange("GET " + path + " HTTP/1.1\r\n\r\n");
        EXPECT_EQ(statusOf(picture), 200) << path.constData();
        EXPECT_EQ(bodyOf(picture), jpeg);
    }
    EXPECT_EQ(statusOf(exchange("GET /images/Avatar/5/none.jpg HTTP/1.1\r\n\r\n")), 404);

    const QByteArray address =
        exchange("POST /api/Avatar/AvatarUrl?uid=5 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const QByteArray url =
        QJsonDocument::fromJson(bodyOf(address)).object().value("Message").toString().toUtf8();
    ASSERT_TRUE(url.startsWith("http://127.0.0.1/files/")) << url.constData();
    const QByteArray file = exchange("GET " + url.mid(16) + " HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusOf(file), 200);
    EXPECT_EQ(bodyOf(file), jpeg);
    EXPECT_TRUE(file.contains("Content-Type: image/jpeg"));

    // The reply is changed while the server runs, and the next request must already get the new
    // version.
    server.setVersionReply({{"version", "2.0.0.0"}});
    const QByteArray version = exchange("GET /Version.svc/version/1 HTTP/1.1\r\n\r\n");
    EXPECT_EQ(QJsonDocument::fromJson(bodyOf(version)).object().value("version").toString(),
              "2.0.0.0");

    const auto requests = server.receivedHttpRequests();
    // The seven are the upload, the two pictures, the missing picture, the address request, the
    // file and the version, so a request answered with 404 is recorded as well.
    ASSERT_EQ(requests.size(), 7);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].query, "uid=5");
    // The header was sent as "Content-Length" and is found by its lower-case name.
    EXPECT_EQ(requests[0].header("content-length"), QByteArray::number(body.size()));
    EXPECT_EQ(requests[0].body, body);
}

TEST_F(HttpServerTest, DefaultAvatarsArePicturesOfTheirSize)
{
    for (const auto& [path, size] :
         {std::pair{QByteArray("/images/Avatar/user_thum_img_thumbnail"), 120},
          std::pair{QByteArray("/images/Avatar/user_thum_img"), 480}}) {
        const QByteArray reply = exchange("GET " + path + " HTTP/1.1\r\n\r\n");
        ASSERT_EQ(statusOf(reply), 200) << path.constData();
        EXPECT_TRUE(reply.contains("Content-Type: image/png"));
        // Decoding the body proves that it is a real PNG and not just labelled as one.
        const QImage image = QImage::fromData(bodyOf(reply), "PNG");
        ASSERT_FALSE(image.isNull()) << path.constData();
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white)); // outside the disc
        // Integer division puts this point at (60, 45) in the small picture and (240, 182) in the
        // large one.
        EXPECT_EQ(image.pixelColor(size / 2, size * 38 / 100), QColor(0x1f, 0xa7, 0xbf)); // head
    }
}

TEST_F(HttpServerTest, ExamPagesReadOnlyTheReadingExamPairs)
{
    int asked = 0;
    QVariantMap context;
    // Handlers are set for the refused pairs too, so a 404 further down comes from the endpoint's
    // own choice and not from a missing handler.
    for (int command2 : {1, 2, 3, 4, 5, 10}) {
        // The counter and the context are captured by reference so the test can read them
        // afterwards; command2 is copied because the loop variable is gone by the time a request
        // arrives.
        server.setHandler(6, command2, [&, command2](const QVariantMap& request) {
            ++asked;
            context = request.value("context").toMap();
            return QVariantMap{{"pair", command2}};
        });
    }
    const QByteArray page =
        exchange("GET /api/Exam/Query?command2=4&class_id=101&exam_id=300 HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusOf(page), 200);
    // Local pages of the app read it from their own origin.
    EXPECT_TRUE(page.contains("Access-Control-Allow-Origin: *\r\n"));
    EXPECT_EQ(QJsonDocument::fromJson(bodyOf(page)).object().value("pair").toInt(), 4);
    EXPECT_EQ(context.value("class_id").toString(), "101");
    // command2 chooses the pair and is taken out; the other query values reach the handler as its
    // context.
    EXPECT_FALSE(context.contains("command2"));
    // The lists and any other pair are not the pages' to ask.
    for (const char* target : {"/api/Exam/Query?command2=3", "/api/Exam/Query?command2=1",
                               "/api/Exam/Query", "/api/Exam/Query?command2=abc"}) {
        EXPECT_EQ(statusOf(exchange(QByteArray("GET ") + target + " HTTP/1.1\r\n\r\n")), 404)
            << target;
    }
    // Only the first request got as far as a handler; the four refused ones were turned away
    // before any was called.
    EXPECT_EQ(asked, 1);
}

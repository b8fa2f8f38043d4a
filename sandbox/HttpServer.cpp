/*
 * Answers one HTTP request per connection. serve reads the head and then the body, records the
 * request, lets respond choose the answer and has send write it and close the connection. respond
 * is a chain of routes in which the first match answers, so the order of its tests is part of its
 * behaviour. What requests share, such as stored files, avatars and granted authorizations, sits
 * in HttpState behind one mutex, apart from the town, which has its own once-flag. Reads and
 * writes are also given the stop descriptor, so that a shutdown can interrupt them.
 */
#include "sandbox/HttpServer.h"

#include "sandbox/TownMap.h"
#include "sandbox/WebPages.h"

#include "sandbox/AmrSamples.h"
#include "sandbox/AvatarPicture.h"
#include "sandbox/GrowthPicture.h"
#include "sandbox/NoticePicture.h"
#include "sandbox/RecordWindow.h"
#include "sandbox/SandboxLog.h"
#include "sandbox/SandboxTown.h"
#include "sandbox/SeedData.h"
#include "sandbox/SocketIo.h"
#include "sandbox/TownServices.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <cctype>
#include <cerrno>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <utility>

namespace sandbox
{

namespace
{
constexpr int kHttpIdleMs = 10000; // a client silent this long in mid-request is dropped
constexpr int kLingerMs = 2000;    // how long a closing connection waits for the client's close
constexpr qsizetype kReadChunk = 64 * 1024;

const QByteArray kCrlf = QByteArrayLiteral("\r\n");

// Appends what the socket has (at most kReadChunk bytes); false on close, stop, idle or error.
bool readSome(int fd, int stopFd, QByteArray& buffer)
{
    // The stop descriptor is polled beside the socket, so a shutdown ends the wait at once instead
    // of after the idle time.
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        const int n = poll(fds, 2, kHttpIdleMs);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the idle time ran out. A stop wins even when the socket has data as well, so
        // no further bytes are taken once a shutdown has begun.
        if (n <= 0 || fds[1].revents != 0) {
            return false;
        }
        // The buffer grows by a whole chunk so that recv can write straight into it, and is then
        // cut back to what arrived. With 100 bytes held and 20 received it goes to 65636 and back
        // to 120.
        const qsizetype at = buffer.size();
        buffer.resize(at + kReadChunk);
        const ssize_t got = recv(fd, buffer.data() + at, kReadChunk, 0);
        if (got > 0) {
            buffer.resize(at + got);
            return true;
        }
        // Nothing was received, so the added space is removed again; left in place, its undefined
        // bytes would be parsed as request data.
        buffer.resize(at);
        // A result of 0 is the client's orderly close. An interrupted or not yet ready read goes
        // back to poll, which starts a new idle period.
        if (got == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            return false;
        }
    }
}

// A status without a case here is still sent with its number, under the plain phrase "Error".
QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Error";
    }
}

HttpServer::Response json(int status, const QVariantMap& map)
{
    return {status, "application/json; charset=utf-8",
            QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact)};
}

HttpServer::Response refusal(int status, const QString& message)
{
    // Status 0 in the body marks the failure for a client that reads the JSON, against the 1 of a
    // successful upload or avatar lookup.
    return json(status, {{"Status", 0}, {"Message", message}});
}

// A parameter of a header value such as `form-data; name="temp"; filename="temp.jpg"`.
QByteArray headerParameter(const QByteArray& value, const QByteArray& name)
{
    for (const QByteArray& piece : value.split(';')) {
        const QByteArray item = piece.trimmed();
        const qsizetype eq = item.indexOf('=');
        // A piece without "=", such as the leading "form-data", is skipped. Only the header's side
        // is lowered, so name must be passed in lower case.
        if (eq <= 0 || item.left(eq).trimmed().toLower() != name) {
            continue;
        }
        QByteArray v = item.mid(eq + 1).trimmed();
        // The quotes go only as a pair; the size test keeps a single quote character from counting
        // as both ends.
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) {
            v = v.mid(1, v.size() - 2);
        }
        return v;
    }
    return {};
}

// A file name suffix safe to put in a path: letters and digits only, "bin" when none.
QByteArray safeSuffix(const QByteArray& fileName)
{
    const qsizetype dot = fileName.lastIndexOf('.');
    QByteArray suffix;
    if (dot >= 0) {
        for (char c : fileName.mid(dot + 1)) {
            // Other characters are dropped and the scan goes on, up to 8 kept: "a.tar-GZ" gives
            // "targz". The cast is needed because isalnum is undefined for negative char values.
            if (std::isalnum(static_cast<unsigned char>(c)) && suffix.size() < 8) {
                suffix += char(std::tolower(static_cast<unsigned char>(c)));
            }
        }
    }
    return suffix.isEmpty() ? QByteArrayLiteral("bin") : suffix;
}

// The Host header when it looks like one, else the listening address.
QByteArray baseUrlFor(const RecordedHttpRequest& request, quint16 port)
{
    const QByteArray host = request.header("Host");
    // The host is pasted into the addresses that replies carry, so a single unexpected character
    // rejects it as a whole. Colons and brackets are let through for ports and IPv6 literals.
    bool ok = !host.isEmpty() && host.size() < 256;
    for (char c : host) {
        ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == ':' ||
                    c == '-' || c == '[' || c == ']');
    }
    return "http://" + (ok ? host : "127.0.0.1:" + QByteArray::number(port));
}

QByteArray queryValue(const RecordedHttpRequest& request, const QString& key)
{
    // A missing key gives an empty value, which the callers' number conversions then report as a
    // failure or turn into 0.
    return QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(key).toUtf8();
}

// "<prefix><n>.png" or "<prefix><n>_thumb.png": the picture number and whether it is the
// thumbnail; none for any other path.
std::optional<std::pair<int, bool>> numberedPicture(const QByteArray& path, const char* prefix)
{
    if (!path.startsWith(prefix) || !path.endsWith(".png")) {
        return std::nullopt;
    }
    // For the prefix "/images/growth/", the path "/images/growth/12_thumb.png" shrinks to
    // "12_thumb" and then to "12", giving 12 and true. An empty or non-numeric rest fails the
    // conversion, and the path is left to the later routes.
    QByteArray name = path.mid(qsizetype(qstrlen(prefix)));
    name.chop(4);
    const bool thumbnail = name.endsWith("_thumb");
    if (thumbnail) {
        name.chop(6);
    }
    bool ok = false;
    const int n = name.toInt(&ok);
    return ok ? std::optional(std::make_pair(n, thumbnail)) : std::nullopt;
}

bool pathIs(const RecordedHttpRequest& request, const char* path)
{
    return request.path.compare(path, Qt::CaseInsensitive) == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------

QByteArray RecordedHttpRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

QByteArray HttpState::storeFile(const QByteArray& folder, const QByteArray& suffix,
                                const QByteArray& bytes, const QByteArray& contentType)
{
    std::lock_guard lock(mutex_);
    // One counter serves all folders, so a number is not reused between them: an avatar stored as
    // 1.jpg is followed by a voice file 2.amr.
    const QByteArray path =
        "/files/" + folder + "/" + QByteArray::number(nextFile_++) + "." + suffix;
    files_.insert(path, {bytes, contentType});
    return path;
}

std::optional<HttpState::StoredFile> HttpState::file(const QByteArray& path) const
{
    std::lock_guard lock(mutex_);
    const auto it = files_.constFind(path);
    if (it == files_.cend()) {
        return std::nullopt;
    }
    // The entry is returned by value while the lock is held; a reference into the hash could
    // dangle once another thread stores a file.
    return *it;
}

void HttpState::setAvatar(qint64 uid, const QByteArray& path)
{
    std::lock_guard lock(mutex_);
    avatars_.insert(uid, path);
}

QByteArray HttpState::avatar(qint64 uid) const
{
    std::lock_guard lock(mutex_);
    return avatars_.value(uid);
}

void HttpState::grantAuthorization(qint64 uid)
{
    std::lock_guard lock(mutex_);
    authorized_.insert(uid);
}

bool HttpState::isAuthorized(qint64 uid) const
{
    std::lock_guard lock(mutex_);
    return authorized_.contains(uid);
}

void HttpState::setVersionReply(const QVariantMap& reply)
{
    std::lock_guard lock(mutex_);
    versionReply_ = reply;
}

QVariantMap HttpState::versionReply() const
{
    std::lock_guard lock(mutex_);
    return versionReply_;
}

const SandboxTown& HttpState::town() const
{
    // The once-flag builds the town a single time even when several threads ask together, without
    // holding mutex_ meanwhile. town_ is not assigned again, so the returned reference holds for
    // the life of this object.
    std::call_once(townOnce_,
                   [this] { town_ = std::make_shared<SandboxTown>(SeedData().school()); });
    return *town_;
}

void HttpState::setCommandLookup(CommandLookup lookup)
{
    std::lock_guard lock(mutex_);
    commandLookup_ = std::move(lookup);
}

HttpState::CommandHandler HttpState::commandHandler(int command, int command2) const
{
    // The lookup is copied under the lock and called after its release. mutex_ is not recursive,
    // so a lookup that came back to this object while it was held would deadlock. Calling an empty
    // std::function throws, hence the test before the call.
    CommandLookup lookup;
    {
        std::lock_guard lock(mutex_);
        lookup = commandLookup_;
    }
    return lookup ? lookup(command, command2) : CommandHandler();
}

void HttpState::record(RecordedHttpRequest request)
{
    std::lock_guard lock(mutex_);
    appendToWindow(requests_, std::move(request));
}

QList<RecordedHttpRequest> HttpState::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

void HttpState::clearRecords()
{
    std::lock_guard lock(mutex_);
    requests_.clear();
}

// ---------------------------------------------------------------------------------------------

bool HttpServer::start(int stopFd)
{
    // Set before the listener starts, because serve and send use it as soon as a connection is
    // handed over.
    stopFd_ = stopFd;
    return listener_.start(stopFd, [this](int fd) { serve(fd); });
}

std::optional<RecordedHttpRequest> HttpServer::parseHead(const QByteArray& head)
{
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty()) {
        return std::nullopt;
    }
    const QList<QByteArray> parts = lines.first().trimmed().split(' ');
    if (parts.size() != 3 || parts[0].isEmpty() || !parts[1].startsWith('/') ||
        !parts[2].startsWith("HTTP/1.")) {
        return std::nullopt;
    }
    RecordedHttpRequest request;
    request.method = parts[0];
    // Only the first "?" separates: "/a?b=1?c" has the path "/a" and the query "b=1?c".
    const qsizetype question = parts[1].indexOf('?');
    request.path = question < 0 ? parts[1] : parts[1].left(question);
    request.query = question < 0 ? QByteArray() : parts[1].mid(question + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        // A space before the colon is refused, which covers both "Host : x" and a continuation
        // line that begins with a space. The first colon splits, so a port in the value of Host
        // stays whole.
        if (colon <= 0 || line.left(colon).contains(' ')) {
            return std::nullopt;
        }
        request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    return request;
}

std::optional<QList<MultipartPart>> HttpServer::parseMultipart(const QByteArray& contentType,
                                                               const QByteArray& body)
{
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data")) {
        return std::nullopt;
    }
    const QByteArray boundary = headerParameter(contentType, "boundary");
    if (boundary.isEmpty()) {
        return std::nullopt;
    }
    const QByteArray opening = "--" + boundary;
    QList<MultipartPart> parts;
    // Searching for the first boundary skips whatever text precedes it. From here on, at points to
    // the start of a boundary on each pass of the loop, or is -1 to end it.
    qsizetype at = body.indexOf(opening);
    while (at >= 0) {
        at += opening.size();
        if (body.mid(at, 2) == "--" || !body.mid(at).startsWith(kCrlf)) {
            break; // the closing boundary, or garbage after a boundary
        }
        at += kCrlf.size();
        const qsizetype headEnd = body.indexOf("\r\n\r\n", at);
        if (headEnd < 0) {
            break;
        }
        MultipartPart part;
        // Splitting at the line feed leaves a carriage return on the lines, which trimmed removes.
        // Lines without a name before a colon are passed over, unlike in parseHead, where they
        // refuse the request.
        for (const QByteArray& line : body.mid(at, headEnd - at).split('\n')) {
            const QByteArray l = line.trimmed();
            const qsizetype colon = l.indexOf(':');
            if (colon <= 0) {
                continue;
            }
            const QByteArray name = l.left(colon).trimmed().toLower();
            const QByteArray value = l.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = headerParameter(value, "name");
                part.fileName = headerParameter(value, "filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        const qsizetype dataStart = headEnd + 4;
        // The data ends before the next boundary line, in either closing form.
        const qsizetype nextPart = body.indexOf(kCrlf + opening, dataStart);
        const qsizetype bareClose = body.indexOf(kCrlf + boundary + "--", dataStart);
        qsizetype dataEnd = nextPart;
        // The earlier of the two ends wins. With the boundary XY, a 4-byte part head and the data
        // "hi" closed by "XY--", the head starts at 6 and ends at 10, the data starts at 14 and
        // the bare closing is found at 16, which leaves the two bytes "hi".
        if (bareClose >= 0 && (dataEnd < 0 || bareClose < dataEnd)) {
            dataEnd = bareClose;
        }
        if (dataEnd < 0) {
            break; // an unfinished part is not a part
        }
        part.data = body.mid(dataStart, dataEnd - dataStart);
        parts.append(std::move(part));
        // Skipping the line break puts at on the next "--boundary". A bare closing is the last
        // one, so -1 ends the loop.
        at = dataEnd == nextPart ? nextPart + kCrlf.size() : -1;
    }
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    return parts;
}

HttpServer::Response HttpServer::upload(const RecordedHttpRequest& request,
                                        const QByteArray& baseUrl, const QByteArray& folder) const
{
    const auto parts = parseMultipart(request.header("Content-Type"), request.body);
    if (!parts) {
        return refusal(400, QStringLiteral("no file"));
    }
    // Only the first part is stored; further parts of the form are ignored. parseMultipart does
    // not return an empty list, so first() has an element.
    const MultipartPart& part = parts->first();
    const QByteArray type = part.contentType.isEmpty()
                                ? QByteArrayLiteral("application/octet-stream")
                                : part.contentType;
    const QByteArray path = state_.storeFile(folder, safeSuffix(part.fileName), part.data, type);
    // The full address is the answer for images; the voice and avatar branches below overwrite
    // "Message" with the bare file name, for example "3.amr" for "/files/voice/3.amr".
    QVariantMap reply{{"Status", 1}, {"Message", QString::fromUtf8(baseUrl + path)}};
    if (folder == "voice") {
        // The voice chat names its local copy after "Message" and sends on "Message2".
        reply.insert("Message", QString::fromUtf8(path.mid(path.lastIndexOf('/') + 1)));
        reply.insert("Message2", QString::fromUtf8(baseUrl + path));
    }
    if (folder == "avatar") {
        // Like the service: the file's name, which the client puts under
        // /images/Avatar/<uid>/ (the picture) and with "_100x100.jpg" (its thumbnail).
        reply.insert("Message", QString::fromUtf8(path.mid(path.lastIndexOf('/') + 1)));
        // respond has already checked that the uid is a number before it calls upload for this
        // folder, so the conversion needs no test here.
        state_.setAvatar(queryValue(request, QStringLiteral("uid")).toLongLong(), path);
    }
    return json(200, reply);
}

// Narrow routes stand before the wider ones that would also match them: the default avatars before
// the uploaded ones, and the tone files before the stored files. A route that matches by prefix
// but finds nothing mostly falls through to the later ones, down to the final 404.
HttpServer::Response HttpServer::respond(const RecordedHttpRequest& request,
                                         const QByteArray& baseUrl) const
{
    const bool isPost = request.method == "POST";
    const bool isGet = request.method == "GET";
    // The answer is passed as a callable, so an upload is neither parsed nor stored when the
    // method is wrong.
    auto onlyPost = [&](auto answer) { return isPost ? answer() : refusal(405, "POST only"); };

    if (pathIs(request, "/api/Avatar/FileUploadAvatar")) {
        return onlyPost([&] {
            bool ok = false;
            // The uid is tested before the upload, so that a request without a usable one leaves
            // no file behind.
            queryValue(request, QStringLiteral("uid")).toLongLong(&ok);
            return ok ? upload(request, baseUrl, "avatar") : refusal(400, QStringLiteral("no uid"));
        });
    }
    if (pathIs(request, "/api/Avatar/FileUpload")) {
        return onlyPost([&] { return upload(request, baseUrl, "image"); });
    }
    if (pathIs(request, "/api/Avatar/FileUploadVoice")) {
        return onlyPost([&] { return upload(request, baseUrl, "voice"); });
    }
    if (pathIs(request, "/api/Avatar/AvatarUrl")) {
        return onlyPost([&] {
            const QByteArray path =
                state_.avatar(queryValue(request, QStringLiteral("uid")).toLongLong());
            // An account without an avatar is a normal answer: HTTP 200 with Status 0 and an empty
            // address.
            if (path.isEmpty()) {
                return json(200, {{"Status", 0}, {"Message", QString()}});
            }
            return json(200, {{"Status", 1}, {"Message", QString::fromUtf8(baseUrl + path)}});
        });
    }
    if (request.path == "/Version.svc/version/1") {
        if (!isGet) {
            return refusal(405, QStringLiteral("GET only"));
        }
        QVariantMap reply = state_.versionReply();
        // An empty map stands for "not set", so calling setVersionReply with one brings this
        // default back.
        if (reply.isEmpty()) {
            reply = {{"version", "1.0.0.0"},
                     {"download_url", QString::fromUtf8(baseUrl + "/files/download/lumapost")},
                     {"context", QStringLiteral("<p>1.修复已知问题</p><p>2.提升稳定性</p>")}};
        }
        return json(200, reply);
    }
    // A generated voice file, also under a name without the ending (the client must not take
    // the name for the type).
    if (isGet && (request.path == "/files/sample.amr" || request.path == "/files/sample")) {
        return {200, "audio/amr", AmrSamples::toneAmr()};
    }
    // The voice histories' files: "/files/tone/<seconds>-<hz>.amr".
    if (isGet && request.path.startsWith("/files/tone/") && request.path.endsWith(".amr")) {
        // 12 is the length of "/files/tone/" and 16 adds the ending ".amr":
        // "/files/tone/3-440.amr" has 21 characters, leaving the 5 of "3-440", so 3 seconds at 440
        // Hz. A minus sign makes a third part, and the path goes on to the stored files.
        const QList<QByteArray> parts = request.path.mid(12, request.path.size() - 16).split('-');
        bool secondsOk = false;
        bool hzOk = false;
        const int seconds = parts.size() == 2 ? parts[0].toInt(&secondsOk) : 0;
        const int hz = parts.size() == 2 ? parts[1].toInt(&hzOk) : 0;
        if (secondsOk && hzOk) {
            return {200, "audio/amr", AmrSamples::toneAmr(seconds, hz)};
        }
    }
    // The drawn pictures: "/images/notice/<n>.png", "/images/growth/<n>.png" and their
    // thumbnails "<n>_thumb.png".
    if (isGet) {
        if (const auto picture = numberedPicture(request.path, "/images/notice/")) {
            return {200, "image/png", NoticePicture::png(picture->first, picture->second)};
        }
        if (const auto picture = numberedPicture(request.path, "/images/growth/")) {
            return {200, "image/png", GrowthPicture::png(picture->first, picture->second)};
        }
    }
    // The town's map tiles "/tiles/<z>/<x>/<y>.png" and street panoramas
    // "/panorama?lat=<lat>&lng=<lng>" (service datum); "none" where no street is close.
    if (isGet && request.path.startsWith("/tiles/") && request.path.endsWith(".png")) {
        // 7 is the length of "/tiles/" and 11 adds ".png". value() gives an empty text for a
        // missing part, which fails the conversion where at() would assert.
        const QList<QByteArray> parts = request.path.mid(7, request.path.size() - 11).split('/');
        bool okZ = false, okX = false, okY = false;
        const int z = parts.value(0).toInt(&okZ);
        const int x = parts.value(1).toInt(&okX);
        const int y = parts.value(2).toInt(&okY);
        // A zoom level has 2^z tiles on each side, so z = 3 allows x and y from 0 to 7. The limits
        // on z are tested before the shifts, which would be undefined for a negative or too large
        // z.
        if (parts.size() != 3 || !okZ || !okX || !okY || z < 0 || z > 20 || x < 0 || y < 0 ||
            x >= (1 << z) || y >= (1 << z)) {
            return refusal(404, QStringLiteral("no such tile"));
        }
        return {200, "image/png", TownMap::shared().tilePng(z, x, y)};
    }
    // The town's named places as GeoJSON points, which the map page lets the user tap.
    if (isGet && pathIs(request, "/places.geojson")) {
        return {200, "application/geo+json", TownMap::shared().placesGeoJson()};
    }
    if (isGet && pathIs(request, "/panorama")) {
        bool okLat = false, okLng = false;
        const double lat = queryValue(request, QStringLiteral("lat")).toDouble(&okLat);
        const double lng = queryValue(request, QStringLiteral("lng")).toDouble(&okLng);
        // A missing or unreadable coordinate gives the same "none" answer as a point without a
        // picture.
        const auto picture =
            okLat && okLng ? TownMap::shared().panoramaJpeg({lat, lng}) : std::nullopt;
        if (!picture) {
            return {404, "text/plain", "none"};
        }
        return {200, "image/jpeg", *picture};
    }
    // The default avatars the client falls back to when an account has none of its own.
    if (isGet && (request.path == "/images/Avatar/user_thum_img" ||
                  request.path == "/images/Avatar/user_thum_img_thumbnail")) {
        return {200, "image/png",
                AvatarPicture::png(request.path.endsWith("thumbnail") ? 120 : 480)};
    }
    // An uploaded avatar by the name its upload answered; the thumbnail is the same picture.
    if (isGet && request.path.startsWith("/images/Avatar/")) {
        // The last path segment alone decides; the uid folder plays no part in the lookup.
        // "/images/Avatar/7/5.jpg_100x100.jpg" becomes "5.jpg" and is read from
        // "/files/avatar/5.jpg".
        QByteArray name = request.path.mid(request.path.lastIndexOf('/') + 1);
        if (name.endsWith("_100x100.jpg")) {
            name.chop(int(qstrlen("_100x100.jpg")));
        }
        if (const auto stored = state_.file("/files/avatar/" + name)) {
            return {200, stored->contentType, stored->bytes};
        }
    }
    if (isGet && request.path.startsWith("/files/")) {
        if (const auto stored = state_.file(request.path)) {
            return {200, stored->contentType, stored->bytes};
        }
    }
    // The exam pages' data: a read-only exam pair (command 6) with the query as its context.
    if (isGet && pathIs(request, "/api/Exam/Query")) {
        const int command2 = queryValue(request, QStringLiteral("command2")).toInt();
        // Other numbers are not looked up at all, and a missing command2 reads as 0, so both end
        // in the 404 below.
        const auto handler = command2 == 2 || command2 == 4 || command2 == 5 || command2 == 10
                                 ? state_.commandHandler(6, command2)
                                 : HttpState::CommandHandler();
        if (!handler) {
            return refusal(404, QStringLiteral("no such exam query"));
        }
        QVariantMap context;
        const QUrlQuery query(QString::fromUtf8(request.query));
        // command2 has its own place in the request map and is kept out of the context. The values
        // reach the handler as strings, whatever they stand for, and of a repeated key the last
        // one stays.
        for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
            if (key != QLatin1String("command2")) {
                context.insert(key, value);
            }
        }
        HttpServer::Response response =
            json(200, handler({{"command", 6}, {"command2", command2}, {"context", context}}));
        response.allowAnyOrigin = true;
        return response;
    }
    if (isGet) {
        // The town is an argument here, so the first GET to get this far builds it, whatever its
        // path.
        if (const auto answer = TownServices::respond(state_.town(), request.path, request.query)) {
            return json(answer->status, answer->body);
        }
    }
    // The authorization page of an account whose login answered -203, "/auth/<uid>/grant": its
    // agreement leads on to "/auth/<uid>/blank.html", which grants it (and where the client's
    // page closes), so that the account's next login goes through.
    if (isGet && request.path.startsWith("/auth/")) {
        const QList<QByteArray> parts = request.path.split('/'); // "", "auth", uid, page
        bool ok = false;
        const qint64 uid = parts.value(2).toLongLong(&ok);
        // "/auth/42/grant" splits into four parts with the uid third; a uid of 0 or below is not
        // accepted.
        if (parts.size() == 4 && ok && uid > 0) {
            if (parts.at(3) == "blank.html") {
                state_.grantAuthorization(uid);
            }
            // The uid is dropped from the name, so that accounts share one set of pages:
            // "/auth/42/grant" is looked up as "/auth/grant".
            if (auto page = webPage("/auth/" + parts.at(3))) {
                return *page;
            }
        }
    }
    if (isGet) {
        if (auto page = webPage(request.path)) {
            return *page;
        }
    }
    return {404, "text/plain", "Not Found"};
}

void HttpServer::send(int fd, const Response& response) const
{
    QByteArray bytes =
        "HTTP/1.1 " + QByteArray::number(response.status) + " " + reason(response.status) + "\r\n";
    if (!response.contentType.isEmpty()) {
        bytes += "Content-Type: " + response.contentType + "\r\n";
    }
    if (response.allowAnyOrigin) {
        bytes += "Access-Control-Allow-Origin: *\r\n";
    }
    // The length counts bytes of the encoded body, not characters. The connection closes after
    // this one answer, and the next header tells the client so.
    bytes += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    bytes += "Connection: close\r\n\r\n";
    bytes += response.body;
    SocketIo::writeAll(fd, bytes.constData(), std::size_t(bytes.size()), stopFd_, kHttpIdleMs);
    SocketIo::closeGracefully(fd, stopFd_, kLingerMs);
}

void HttpServer::serve(int fd)
{
    QByteArray buffer;
    qsizetype headEnd = -1;
    // A read may end anywhere, even inside the blank line, so the whole buffer is searched again
    // after each one.
    while ((headEnd = buffer.indexOf("\r\n\r\n")) < 0) {
        // The size is tested before a read and not after it, so the buffer can reach 131072 bytes,
        // the limit plus one chunk, before the refusal.
        if (buffer.size() > kMaxHeadBytes) {
            send(fd, refusal(431, QStringLiteral("header too large")));
            return;
        }
        if (!readSome(fd, stopFd_, buffer)) {
            return;
        }
    }
    std::optional<RecordedHttpRequest> request = parseHead(buffer.left(headEnd));
    if (!request) {
        qCDebug(lcSandbox) << "http: malformed request head";
        send(fd, refusal(400, QStringLiteral("bad request")));
        return;
    }
    // Bodies are measured by Content-Length alone; a chunked one would be taken with its chunk
    // sizes as data, so it is turned away here.
    if (!request->header("Transfer-Encoding").isEmpty()) {
        send(fd, refusal(411, QStringLiteral("Content-Length required")));
        return;
    }
    qsizetype length = 0;
    const QByteArray lengthText = request->header("Content-Length");
    // Without the header the length stays 0 and the request has no body. A length of exactly
    // 33554432 passes; one byte more is refused before the body is read.
    if (!lengthText.isEmpty()) {
        bool ok = false;
        const qlonglong value = lengthText.toLongLong(&ok);
        if (!ok || value < 0) {
            send(fd, refusal(400, QStringLiteral("bad Content-Length")));
            return;
        }
        if (value > kMaxBodyBytes) {
            send(fd, refusal(413, QStringLiteral("body too large")));
            return;
        }
        length = qsizetype(value);
    }
    // Such a client holds its body back until it gets this interim reply, so it must go out before
    // the read loop below. It comes after the length checks, so a body that is too large is
    // refused without being sent.
    if (request->header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0) {
        static const QByteArray kContinue = QByteArrayLiteral("HTTP/1.1 100 Continue\r\n\r\n");
        SocketIo::writeAll(fd, kContinue.constData(), std::size_t(kContinue.size()), stopFd_,
                           kHttpIdleMs);
    }
    // The reads for the head may already have taken in the start of the body, or the whole of it;
    // 4 skips the blank line.
    QByteArray body = buffer.mid(headEnd + 4);
    while (body.size() < length) {
        if (!readSome(fd, stopFd_, body)) {
            return; // the client went away mid-body: nothing to answer
        }
    }
    // Bytes past the stated length are dropped, as a connection carries one request: of 8 received
    // for a length of 5, the first 5 stay.
    body.truncate(length);
    request->body = std::move(body);
    // Recorded with its body and before the answer goes out, so a client that has its reply can
    // count on the request having been recorded. Requests refused above are not recorded.
    state_.record(*request);
    send(fd, respond(*request, baseUrlFor(*request, port())));
}

} // namespace sandbox

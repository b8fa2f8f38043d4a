#pragma once
// The sandbox's web host and version-check host: uploads (multipart/form-data) kept in memory
// and served back under /files/, the avatar address and the version reply. One HTTP/1.1
// request per connection, bodies by Content-Length only; malformed requests get a 4xx.
#include "sandbox/TcpListener.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace sandbox
{

class SandboxTown;

struct RecordedHttpRequest {
    QByteArray method;
    QByteArray path;                              // the request target without its query
    QByteArray query;                             // after "?", as sent
    QList<QPair<QByteArray, QByteArray>> headers; // in order, names as sent
    QByteArray body;

    // The first header of that name (case-insensitive), empty when there is none.
    QByteArray header(const QByteArray& name) const;
};

struct MultipartPart {
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray data;
};

// What outlives one start of the HTTP server: stored files, avatars, the version reply and the
// records. Thread-safe.
class HttpState
{
public:
    struct StoredFile {
        QByteArray bytes;
        QByteArray contentType;
    };

    // Stores bytes under a new path "/files/<folder>/<n>.<suffix>" and returns the path.
    QByteArray storeFile(const QByteArray& folder, const QByteArray& suffix,
                         const QByteArray& bytes, const QByteArray& contentType);
    std::optional<StoredFile> file(const QByteArray& path) const;
    void setAvatar(qint64 uid, const QByteArray& path);
    QByteArray avatar(qint64 uid) const; // empty when none
    // The account authorizations granted on the authorization page.
    void grantAuthorization(qint64 uid);
    bool isAuthorized(qint64 uid) const;

    void setVersionReply(const QVariantMap& reply);
    QVariantMap versionReply() const; // empty: the default one

    // How the web side reaches the work server's handlers, so that pages read the same data
    // the client's requests do: the handler of a command pair, empty when none.
    using CommandHandler = std::function<QVariantMap(const QVariantMap& request)>;
    using CommandLookup = std::function<CommandHandler(int command, int command2)>;
    void setCommandLookup(CommandLookup lookup);
    CommandHandler commandHandler(int command, int command2) const;

    void record(RecordedHttpRequest request);
    QList<RecordedHttpRequest> requests() const;
    void clearRecords();

    // The town the route and place-name services answer for, made on first use.
    const SandboxTown& town() const;

private:
    mutable std::mutex mutex_;
    QHash<QByteArray, StoredFile> files_;
    QHash<qint64, QByteArray> avatars_;
    QSet<qint64> authorized_;
    QVariantMap versionReply_;
    CommandLookup commandLookup_;
    QList<RecordedHttpRequest> requests_;
    int nextFile_ = 1;
    mutable std::once_flag townOnce_;
    mutable std::shared_ptr<const SandboxTown> town_;
};

class HttpServer
{
public:
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;
    static constexpr qsizetype kMaxBodyBytes = 32 * 1024 * 1024;

    struct Response {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        bool allowAnyOrigin = false; // pages of any origin may read it (the app's local pages)
    };

    explicit HttpServer(HttpState& state) : state_(state) {}

    bool listen(quint16 port) { return listener_.listen(port); }
    quint16 port() const { return listener_.port(); }
    bool start(int stopFd);
    void join() { listener_.join(); }

    // The request line and header lines (without the blank line); none when malformed.
    static std::optional<RecordedHttpRequest> parseHead(const QByteArray& head);
    // The parts of a multipart/form-data body. The closing boundary may come with or without
    // its leading "--" (the service's clients send it without). None when the content type
    // names no boundary or the body holds no complete part.
    static std::optional<QList<MultipartPart>> parseMultipart(const QByteArray& contentType,
                                                              const QByteArray& body);

    // The answer to a complete request; baseUrl is "http://host:port".
    Response respond(const RecordedHttpRequest& request, const QByteArray& baseUrl) const;

private:
    void serve(int fd);
    Response upload(const RecordedHttpRequest& request, const QByteArray& baseUrl,
                    const QByteArray& folder) const;
    void send(int fd, const Response& response) const;

    HttpState& state_;
    TcpListener listener_;
    int stopFd_ = -1;
};

} // namespace sandbox

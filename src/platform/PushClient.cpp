/*
 * Receives notifications over a local socket and passes them to a single handler on the main
 * queue, and keeps the registration data beside them. A connection accepted by listen() goes to
 * serve(), which cuts the stream into lines; takeLine() parses each one and deliver() queues it
 * for the handler. The static methods share one State without a lock, so they belong on one
 * thread. Only the device token and the unregistered flag go to the user defaults and outlast a
 * run.
 */
#include "platform/PushClient.h"

#include "platform/AppPaths.h"
#include "platform/Dispatch.h"
#include "platform/PlatformLog.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QRandomGenerator>
#include <memory>

namespace
{

// Names under which values are already stored: changing this one would make deviceToken() create a
// new token for an existing profile.
const QString kDeviceTokenKey = QStringLiteral("lumapost.push.deviceToken");
const QString kUnRegisteredKey = QStringLiteral("lumapost.push.unRegistered");
// Stored as 64 hex digits. It has to stay a multiple of four, because deviceToken() fills it in
// 32-bit words.
constexpr int kTokenBytes = 32;
// A line longer than this is not a payload; the connection is dropped.
constexpr qsizetype kMaxLineBytes = 1 << 20;

struct State {
    bool started = false;
    quint32 accessId = 0;
    QString accessKey;
    QString account;
    QByteArray registeredToken;
    QVariantMap lastReceived;
    int types = 0;
    QList<PushClient::NotificationCategory> categories;
    bool registeredForRemote = false;
    bool handingOverOpened = false;
    PushClient::NotificationHandler notificationHandler;
    PushClient::DeviceTokenHandler tokenHandler;
    // Does not own the server, but turns null when the server is deleted, so the checks on it stay
    // valid.
    QPointer<QLocalServer> server;
};

State& state()
{
    static State s;
    return s;
}

void deliver(const QVariantMap& notification, bool opened)
{
    // The handler is read when the delivery runs, so a delegate set late still gets it.
    dispatchMain([notification, opened] {
        // A copy: the handler may replace itself while it runs.
        const PushClient::NotificationHandler handler = state().notificationHandler;
        if (!handler) {
            LPLOG(lcPlatform) << "push: no receiver for a notification";
            return;
        }
        if (!opened) {
            handler(notification);
            return;
        }
        // The user opened it from outside the program: it is handed over while the program is
        // still coming to the front, whatever the window's focus says at this moment.
        state().handingOverOpened = true;
        handler(notification);
        // The flag is up only during the call itself; work that the handler queues for later finds
        // it down again.
        state().handingOverOpened = false;
    });
}

// Blank lines are skipped without a log entry, which also covers the empty rest left when a
// connection closes after a complete line.
void takeLine(const QByteArray& line)
{
    if (line.trimmed().isEmpty()) {
        return;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        LPLOG(lcPlatform) << "push: dropped a line that is not a JSON object";
        return;
    }
    const QVariantMap object = doc.object().toVariantMap();
    const QVariant opened = object.value(PushClient::openedNotificationKey());
    // The wrapper counts only when its key stands alone and holds an object; then just the inner
    // object is delivered. With a second key beside it, the whole object is delivered as an
    // ordinary notification, wrapper key included.
    if (object.size() == 1 && opened.typeId() == QMetaType::QVariantMap) {
        deliver(opened.toMap(), true);
        return;
    }
    deliver(object, false);
}

void serve(QLocalSocket* socket)
{
    // Shared by both handlers below, so that the one for disconnection sees what the reads left
    // over.
    auto buffer = std::make_shared<QByteArray>();
    auto drain = [socket, buffer] {
        buffer->append(socket->readAll());
        qsizetype end;
        // A read may end anywhere: after "{}\n{" the first object is taken and "{" waits for the
        // next read.
        while ((end = buffer->indexOf('\n')) >= 0) {
            takeLine(buffer->left(end));
            buffer->remove(0, end + 1);
        }
        // Only the unfinished rest is measured, so many short lines arriving together are not
        // mistaken for a long one.
        if (buffer->size() > kMaxLineBytes) {
            LPLOG(lcPlatform) << "push: line too long, connection dropped";
            // Emptied before the abort, because the disconnection handler would otherwise take the
            // rest as a last line.
            buffer->clear();
            socket->abort();
        }
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, drain);
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket, buffer, drain] {
        drain();
        takeLine(*buffer); // a last line without its newline
        buffer->clear();
        socket->deleteLater();
    });
    // Bytes that came in before the signals were connected may not be announced again, so they are
    // read now.
    drain();
}

bool listen()
{
    State& s = state();
    if (s.server && s.server->isListening()) {
        return true;
    }
    const QString name = PushClient::socketName();
    auto* server = new QLocalServer();
    // Has to be set before listening; it limits the socket to the user who runs the program.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    bool ok = server->listen(name);
    if (!ok && server->serverError() == QAbstractSocket::AddressInUseError) {
        // Another running instance of this profile keeps its socket; a stale one left by a
        // crash answers nobody and is replaced.
        QLocalSocket probe;
        // Removing the name without asking first would cut a running instance off from its
        // notifications. The wait blocks for at most 200 ms.
        probe.connectToServer(name);
        if (probe.waitForConnected(200)) {
            LPLOG(lcPlatform) << "push: socket " << name << " is served by another instance";
            delete server;
            return false;
        }
        QLocalServer::removeServer(name);
        ok = server->listen(name);
    }
    if (!ok) {
        LPLOG(lcPlatform) << "push: cannot listen on " << name << ": " << server->errorString();
        delete server;
        return false;
    }
    // Takes all waiting connections at each signal, until the server returns null.
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            serve(socket);
        }
    });
    // Closing removes the socket's file, which would otherwise stay behind in the temporary
    // folder after every run.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // The server is the context object, so this connection ends with it when resetForTesting()
        // deletes it.
        QObject::connect(app, &QCoreApplication::aboutToQuit, server,
                         [server] { server->close(); });
    }
    s.server = server;
    return true;
}

} // namespace

// The client counts as started even when the socket cannot be opened; isListening() tells the two
// apart. Calling it again replaces the id and key but keeps a server that is already listening.
void PushClient::startWithAccessId(quint32 accessId, const QString& accessKey)
{
    State& s = state();
    s.accessId = accessId;
    s.accessKey = accessKey;
    s.started = true;
    listen();
}

bool PushClient::isStarted()
{
    return state().started;
}

// The outcome depends only on whether startWithAccessId() ran before. At most one of the two
// callbacks is queued, and an empty one is skipped.
void PushClient::handleLaunching(const QVariantMap& launchOptions, Callback success,
                                 Callback failure)
{
    Q_UNUSED(launchOptions);
    if (!state().started) {
        if (failure) {
            dispatchMain(std::move(failure));
        }
        return;
    }
    if (success) {
        dispatchMain(std::move(success));
    }
}

void PushClient::reRegister(Callback callback)
{
    if (callback) {
        dispatchMain(std::move(callback));
    }
}

bool PushClient::isUnRegisterStatus()
{
    return UserDefaults::standardUserDefaults().boolForKey(kUnRegisteredKey);
}

void PushClient::setAccount(const QString& account)
{
    state().account = account;
}

QString PushClient::account()
{
    return state().account;
}

// A refused call changes nothing: the earlier token and the stored unregistered flag stay as they
// were.
bool PushClient::registerDevice(const QByteArray& deviceToken)
{
    State& s = state();
    if (s.account.isEmpty() || deviceToken.isEmpty()) {
        return false;
    }
    s.registeredToken = deviceToken;
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(false, kUnRegisteredKey);
    defaults.synchronize();
    return true;
}

// The account is kept, so registerDevice() can follow without another setAccount().
void PushClient::unRegisterDevice()
{
    state().registeredToken.clear();
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(true, kUnRegisteredKey);
    defaults.synchronize();
}

QByteArray PushClient::registeredDeviceToken()
{
    return state().registeredToken;
}

void PushClient::handleReceiveNotification(const QVariantMap& notification)
{
    state().lastReceived = notification;
}

QVariantMap PushClient::lastReceivedNotification()
{
    return state().lastReceived;
}

void PushClient::registerUserNotificationSettings(int types,
                                                  const QList<NotificationCategory>& categories)
{
    state().types = types;
    state().categories = categories;
}

int PushClient::notificationTypes()
{
    return state().types;
}

QList<PushClient::NotificationCategory> PushClient::notificationCategories()
{
    return state().categories;
}

void PushClient::registerForRemoteNotifications()
{
    state().registeredForRemote = true;
    const QByteArray token = deviceToken();
    // The token is fixed now, but the handler is looked up when the queue gets here, so it may be
    // set after this call.
    dispatchMain([token] {
        const PushClient::DeviceTokenHandler handler = state().tokenHandler;
        if (handler) {
            handler(token);
        }
    });
}

bool PushClient::isRegisteredForRemoteNotifications()
{
    return state().registeredForRemote;
}

QByteArray PushClient::deviceToken()
{
    auto& defaults = UserDefaults::standardUserDefaults();
    QByteArray token = QByteArray::fromHex(defaults.stringForKey(kDeviceTokenKey).toLatin1());
    // A missing entry and a damaged one are treated alike: anything that does not decode to 32
    // bytes is replaced by a new token, which is stored before it is returned.
    if (token.size() == kTokenBytes) {
        return token;
    }
    // 32 bytes make eight words, the unit the generator fills.
    quint32 words[kTokenBytes / sizeof(quint32)];
    QRandomGenerator::system()->fillRange(words);
    token = QByteArray(reinterpret_cast<const char*>(words), kTokenBytes);
    defaults.setObject(QString::fromLatin1(token.toHex()), kDeviceTokenKey);
    defaults.synchronize();
    return token;
}

void PushClient::setNotificationHandler(NotificationHandler handler)
{
    state().notificationHandler = std::move(handler);
}

void PushClient::setDeviceTokenHandler(DeviceTokenHandler handler)
{
    state().tokenHandler = std::move(handler);
}

// The canonical path gives one name however the folder is reached, through links or not. It is
// empty for a folder that does not exist, so the folder has to be there first. Hashing keeps the
// name at 30 characters, as socket paths have a tight length limit on some systems.
QString PushClient::socketName()
{
    const QByteArray folder = QDir(AppPaths::dataDir()).canonicalPath().toUtf8();
    return QStringLiteral("lumapost-push-") +
           QString::fromLatin1(
               QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
}

bool PushClient::isListening()
{
    return state().server && state().server->isListening();
}

bool PushClient::isHandingOverOpenedNotification()
{
    return state().handingOverOpened;
}

QString PushClient::openedNotificationKey()
{
    return QStringLiteral("lumapost.openedNotification");
}

void PushClient::deliverForTesting(const QVariantMap& payload, bool opened)
{
    deliver(payload, opened);
}

// The server is deleted explicitly because replacing the State would only drop the pointer to it.
// The handlers are forgotten too and have to be set again.
void PushClient::resetForTesting()
{
    State& s = state();
    delete s.server.data();
    s = State();
}

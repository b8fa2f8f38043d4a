#include "net/Connector.h"

#include "net/Client.h"
#include "net/ClientOperation.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "net/NetLog.h"
#include "net/OpenExchange.h"
#include "net/ReplyEnvelope.h"
#include "net/RequestCapture.h"
#include "net/RequestPresenter.h"
#include "net/RequestSession.h"
#include "platform/Application.h"
#include "platform/Dispatch.h"
#include "platform/LogForm.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>

namespace
{

const QString kUnstableNetworkText = QStringLiteral("您当前的网络不稳定，请检查网络或稍候再试!");
const QString kTooLargeReplyText = QStringLiteral("服务返回的数据过大，无法读取!");
const QString kOkButton = QStringLiteral("确定");
const QString kDefaultGateHost = QStringLiteral("gate.lumapost.net");
constexpr quint16 kDefaultGatePort = 21001;

struct GateOverride {
    QMutex mutex;
    bool set = false;
    QString host;
    quint16 port = 0;
};

GateOverride& gateOverride()
{
    static GateOverride* o = new GateOverride(); // lives for the process
    return *o;
}

// LUMAPOST_GATE as "host:port"; false when unset or malformed.
bool gateFromEnvironment(QString* host, quint16* port)
{
    const QString value = qEnvironmentVariable("LUMAPOST_GATE");
    const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0) {
        return false;
    }
    bool ok = false;
    const uint p = value.mid(colon + 1).toUInt(&ok);
    if (!ok || p == 0 || p > 65535) {
        return false;
    }
    *host = value.left(colon);
    *port = quint16(p);
    return true;
}

bool isJSONValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::QString:
    case QMetaType::QStringList:
        return true;
    case QMetaType::Double:
        return std::isfinite(value.toDouble());
    case QMetaType::Float:
        return std::isfinite(value.toFloat());
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        return std::all_of(list.cbegin(), list.cend(), isJSONValue);
    }
    case QMetaType::QVariantMap:
        return Connector::isValidJSONObject(value.toMap());
    default:
        return false;
    }
}

// What a worker step carries from the caller to the result step.
struct Request {
    QByteArray json; // UTF-8, sent as it is
    Connector::ResponseBlock block;
    bool useIndicator = true;
    RequestPresenter::WaitId wait = 0; // the overlay's wait, when useIndicator

    bool asynchronous = true;
    bool useErrorAlertView = true;
    ContextReader readContext;
    // A write's exchange, kept past the reply wait for a late answer; none for other requests.
    std::shared_ptr<OpenExchange> exchange;
    std::shared_ptr<void> dropped;
    // Set once the block has been called (not cancelled): a late answer may follow.
    std::shared_ptr<std::atomic<bool>> delivered = std::make_shared<std::atomic<bool>>(false);
    // The block a kept exchange hands its late answer to (main thread); let go when the request
    // is cancelled, since a block that goes unrun has to go, for what it drops to tell.
    std::shared_ptr<Connector::ResponseBlock> late = std::make_shared<Connector::ResponseBlock>();
};

// A cancelled request answers nothing, late or not.
void dropLateBlock(const Request& request)
{
    dispatchMain([late = request.late] { *late = nullptr; });
}

struct Result {
    std::optional<QVariantMap> reply;
    std::optional<Error> error;
    // The reply wait ran out and the connection was kept for a late answer.
    bool kept = false;
    QString command;
    QString command2;
};

QString describe(const std::optional<Error>& error)
{
    if (!error) {
        return QStringLiteral("(null)");
    }
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\" (%4)")
        .arg(error->domain)
        .arg(error->code)
        .arg(error->localizedDescription, error->localizedFailureReason);
}

Result interpretReply(const QByteArray& bytes, const ContextReader& readContext)
{
    Result result;
    if (bytes.isEmpty()) {
        // The exchange gave no text at all; the caller still needs an answer.
        result.error = Connector::netErrorWithResponse(bytes);
        return result;
    }
    // Checked in place: decoding a large reply into a string only to test it costs a copy.
    if (!bytes.isValidUtf8()) {
        // Not text at all: the reply cannot be shown, but the caller must not wait forever.
        result.error = Connector::netErrorWithResponse(QByteArray());
        return result;
    }
    std::optional<QVariantMap> read = ReplyEnvelope::read(bytes, readContext);
    if (!read) {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            LPLOG(lcNet) << "结果：外层JSON：Data转JSON出错！";
            result.error = Connector::netErrorWithResponse(bytes);
            return result;
        }
        if (!doc.isObject()) {
            // Only a dictionary can be a reply; anything else is refused rather than indexed.
            result.error = Connector::netErrorWithResponse(bytes);
            return result;
        }
        read = Connector::dealWithInternalContext(doc.object().toVariantMap());
    }
    QVariantMap& reply = *read;
    const QVariant context = reply.value(QStringLiteral("context"));
    // A builder's own reading stands for an object that names no command: readers decline
    // anything else. The reply's own command still counts, as for any object.
    const bool ownReading = readContext && context.metaType().id() >= QMetaType::User;
    if (context.typeId() == QMetaType::QVariantMap || ownReading) {
        result.command = reply.value(QStringLiteral("command")).toString();
        result.command2 = reply.value(QStringLiteral("command2")).toString();
        const QVariantMap inner = context.toMap();
        if (inner.contains(QStringLiteral("command")) ||
            inner.contains(QStringLiteral("command2"))) {
            return result;
        }
    }
    result.reply = std::move(reply);
    return result;
}

void resultStep(const Request& request, Result& result, const ClientOperationPtr& op)
{
    Client& client = Client::shareInstance();
    if (op->isCancelled()) {
        // Cancelled while its answer was on the way here: the cancel took its overlay away.
        *request.late = nullptr;
        std::lock_guard lock(client.layerLock());
        client.removeUsedOperation(op.get());
        return;
    }
    if (request.useIndicator) {
        // A failure frees its screen at once, whatever else the screen waits for; the screens
        // of other requests go on waiting.
        if (result.error) {
            Connector::stopActivityIndicatorWithItsOverlay(request.wait);
        } else {
            Connector::stopActivityIndicator(request.wait);
        }
    }
    const bool offline =
        result.command == QLatin1String("1") && result.command2 == QLatin1String("1");
    // A write that went out and got no answer (its reply wait ran out, or the connection broke
    // after sending) is told by its sender as of unknown outcome: the layer's alert on top would
    // say it twice, and in words that read as a failure.
    const bool toldBySender = result.error && request.exchange &&
                              request.exchange->senderTellsLostAnswer() &&
                              !Connector::nothingSent(*result.error);
    // The layer's alert comes first, so that what the caller then says about its own failure
    // ("保存失败"...) shows above it rather than closing unseen beneath it.
    if (!offline && request.useErrorAlertView && result.error && !toldBySender) {
        RequestPresenter::current()->showMessage(result.error->localizedDescription, kOkButton);
    }
    request.delivered->store(true);
    // The reply is the block's to keep: handed over, not copied.
    request.block(std::move(result.reply), result.error);
    if (offline) {
        Connector::accountOffline();
    }
    std::lock_guard lock(client.layerLock());
    client.removeUsedOperation(op.get());
}

void workerStep(Operation& self, const Request& request)
{
    auto op = std::static_pointer_cast<ClientOperation>(self.shared_from_this());
    Connector::connectServer();
    gateframes::KeepExchange keep;
    bool kept = false;
    if (const std::shared_ptr<OpenExchange> exchange = request.exchange) {
        // The worker goes back to the queue; the connection waits on with the one listener.
        keep = [exchange, &kept, &request](int socket, QByteArray received) {
            kept = true;
            exchange->markKept();
            // Handed to a sender that expects it, and only when its time-out reached it (a
            // cancelled request answers nothing); the answer comes before the exchange's end, so
            // that what waits for the end finds the write settled. Nothing else of the request
            // is held meanwhile: a block that goes unrun has to go, for what it drops to tell.
            const bool deliver = exchange->deliversLateAnswer();
            if (deliver) {
                *request.late = request.block;
            }
            Client::shareInstance().lateReplies().keep(
                socket, std::move(received),
                [exchange, deliver, late = request.late, readContext = request.readContext,
                 delivered = request.delivered](std::optional<QByteArray> text) {
                    if (deliver && text) {
                        Result answer = interpretReply(*text, readContext);
                        if (answer.reply) {
                            dispatchMain(
                                [late, delivered, reply = std::move(answer.reply)]() mutable {
                                    if (delivered->load() && *late) {
                                        (*late)(std::move(reply), std::nullopt);
                                    }
                                });
                        }
                    }
                    // Told after the answer, which is posted first: what waits for the end
                    // finds the write settled.
                    exchange->markEnded(text.has_value());
                    dispatchMain([late] { *late = nullptr; });
                });
        };
    }
    Result result = interpretReply(GateTransport::connectorSendPacketData(request.json, keep),
                                   request.readContext);
    // An answer in time ends the exchange as its block runs, and tells what waits for the end
    // (a press of the same write from another screen) only after it, as a late one does: the
    // waiter finds the write settled.
    const std::shared_ptr<OpenExchange> ending = kept ? nullptr : request.exchange;
    const bool answered = !result.error;
    if (ending && !request.asynchronous) {
        ending->markEnded(answered);
    }
    result.kept = kept;

    Client& client = Client::shareInstance();
    // Built only when the category is on (QT_LOGGING_RULES="lumapost.net.debug=true").
    LPLOG(lcNet) << "结果数据:" << platform::logForm(result.reply.value_or(QVariantMap()))
                 << " --- 错误:" << describe(result.error)
                 << " ------ count:" << client.operationQueue().operationCount()
                 << " -- cancel:" << int(op->isCancelled());

    if (op->isCancelled()) {
        // The cancel already took every overlay away, this one's among them.
        if (ending && request.asynchronous) {
            ending->markEnded(answered);
        }
        dropLateBlock(request);
        std::lock_guard lock(client.layerLock());
        client.removeUsedOperation(op.get());
        return;
    }
    auto step = [request, result = std::move(result), op, ending, answered]() mutable {
        if (ending && request.asynchronous) {
            ending->endTellingLater(answered);
        }
        resultStep(request, result, op);
    };
    if (request.asynchronous) {
        dispatchMain(std::move(step));
    } else {
        client.operationQueue().addOperationWithBlock(std::move(step));
    }
}

} // namespace

bool Connector::nothingSent(const Error& error)
{
    // The exchange's codes for a connection that was never made: the gate (0), the work server
    // (-1), a gate that named no free work server (-2). Later failures may follow a sent request.
    static constexpr int kUnreachedCodes[] = {0, -1, -2};
    if (error.domain == QLatin1String("com.connection") ||
        error.domain == QLatin1String("com.request.parameters")) {
        return true;
    }
    return error.domain == QLatin1String("com.network.error") &&
           std::find(std::begin(kUnreachedCodes), std::end(kUnreachedCodes), error.code) !=
               std::end(kUnreachedCodes);
}

void Connector::writeDataWithParameter(const QVariantMap& params, ResponseBlock block)
{
    writeDataWithParameter(params, true, true, true, std::move(block));
}

void Connector::writeDataWithParameter(const QVariantMap& params, bool useIndicator,
                                       ResponseBlock block)
{
    writeDataWithParameter(params, useIndicator, true, true, std::move(block));
}

void Connector::writeDataWithParameter(const QVariantMap& params, bool useIndicator,
                                       bool asynchronous, ResponseBlock block)
{
    writeDataWithParameter(params, useIndicator, asynchronous, true, std::move(block));
}

void Connector::writeDataSynchronousWithParameter(const QVariantMap& params, ResponseBlock block)
{
    writeDataWithParameter(params, true, false, true, std::move(block));
}

void Connector::writeDataAndDonotUseErrorAlertViewWithParameter(const QVariantMap& params,
                                                                ResponseBlock block)
{
    writeDataWithParameter(params, true, true, false, std::move(block));
}

void Connector::writeDataAndDonotUseErrorAlertViewWithParameter(const QVariantMap& params,
                                                                bool useIndicator,
                                                                bool asynchronous,
                                                                ResponseBlock block)
{
    writeDataWithParameter(params, useIndicator, asynchronous, false, std::move(block));
}

void Connector::writeDataWithParameter(const QVariantMap& params, bool useIndicator,
                                       bool asynchronous, bool useErrorAlertView,
                                       ResponseBlock block, ContextReader readContext,
                                       QObject* owner)
{
    if (!block) {
        block = [](std::optional<QVariantMap>, std::optional<Error>) {};
    }
    // A write asked what it would send, or kept to be sent later: nothing goes now.
    if (RequestCapture::take({params, useIndicator, asynchronous, useErrorAlertView, block,
                              readContext, owner, owner != nullptr})) {
        return;
    }
    if (!UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("com.isReachabilityKey"))) {
        RequestPresenter::current()->showMessage(kUnstableNetworkText, kOkButton);
        // Answered later, where a reply would arrive: callers build what the block touches
        // after sending, and a block run inside the call would find it missing.
        auto refuse = [block = std::move(block)] {
            block(std::nullopt,
                  Error{QStringLiteral("com.connection"), -1, QStringLiteral("无网络！"), {}});
        };
        if (asynchronous) {
            dispatchMain(std::move(refuse));
        } else {
            Client::shareInstance().operationQueue().addOperationWithBlock(std::move(refuse));
        }
        return;
    }
    if (!isValidJSONObject(params)) {
        LPLOG(lcNet) << "参数不是有效的JSONObject！";
        return;
    }
    QVariantMap dict = params;
    const std::shared_ptr<RequestSession> session = RequestSession::current();
    const QString token = session->token();
    if (!token.isNull()) {
        dict.insert(QStringLiteral("token"), token);
    }
    if (const std::optional<QVariant> schoolId = session->schoolId()) {
        dict.insert(QStringLiteral("school_id"), *schoolId);
    }
    LPLOG(lcNet) << "发送参数:" << platform::logForm(dict);
    Request request;
    if (useIndicator) {
        request.wait = startActivityIndicatorWithTitle(QString(), owner);
    }
    request.json = QJsonDocument(QJsonObject::fromVariantMap(dict)).toJson(QJsonDocument::Indented);
    if (request.json.isEmpty()) {
        LPLOG(lcNet) << "JSON转Data出错！";
    }
    request.block = std::move(block);
    request.useIndicator = useIndicator;
    request.asynchronous = asynchronous;
    request.useErrorAlertView = useErrorAlertView;
    request.readContext = std::move(readContext);
    if (asynchronous) {
        request.exchange = OpenExchange::enlist();
    }
    if (request.exchange) {
        // A request cancelled before its exchange ran sent nothing: its end is told all the same,
        // when the last copy of the request goes.
        request.dropped = std::shared_ptr<void>(
            nullptr, [exchange = request.exchange](void*) { exchange->markDropped(); });
    }

    auto op = std::make_shared<ClientOperation>(
        [request = std::move(request)](Operation& self) { workerStep(self, request); });
    op->setOwner(owner);
    Client& client = Client::shareInstance();
    std::lock_guard lock(client.layerLock());
    client.appendUsedOperation(op);
    client.operationQueue().addOperation(op);
}

void Connector::cancelAllRequest()
{
    cancelRequestsLeftBy(nullptr);
}

void Connector::cancelRequestsLeftBy(QObject* screen)
{
    Client& client = Client::shareInstance();
    {
        std::lock_guard lock(client.layerLock());
        QList<ClientOperationPtr> kept;
        for (const ClientOperationPtr& op : client.takeUsedOperations()) {
            if (screen != nullptr && op->isAwaitedOutside(screen)) {
                kept.append(op);
            } else if (op->isImageUploadOperation() && !op->isPaused()) {
                op->cancelUploadImageConnection();
            } else {
                op->cancel();
            }
        }
        for (const ClientOperationPtr& op : std::as_const(kept)) {
            client.appendUsedOperation(op);
        }
        client.operationQueue().cancelOperations([&kept](const Operation& op) {
            return std::none_of(kept.cbegin(), kept.cend(),
                                [&op](const ClientOperationPtr& k) { return k.get() == &op; });
        });
    }
    stopAllActivityIndicator();
}

QString Connector::MD5Encode(const QString& text)
{
    const QByteArray digest =
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
    return QString::fromLatin1(digest.mid(4));
}

RequestPresenter::WaitId Connector::startActivityIndicator()
{
    return startActivityIndicatorWithTitle(QString());
}

RequestPresenter::WaitId Connector::startActivityIndicatorWithTitle(const QString& title,
                                                                    QObject* owner)
{
    const RequestPresenter::WaitId wait = RequestPresenter::newWait();
    // The start is carried to the main queue, by which time another screen may have been
    // pushed over the sender's: the owner tells whose wait it is.
    dispatchMain([wait, title, hasOwner = owner != nullptr, owner = QPointer<QObject>(owner)] {
        if (hasOwner && !owner) {
            return; // its sender has gone: nothing waits for it
        }
        Application::sharedApplication().setNetworkActivityIndicatorVisible(true);
        RequestPresenter::current()->startIndicator(wait, title, owner.data());
    });
    return wait;
}

void Connector::stopActivityIndicator(RequestPresenter::WaitId wait)
{
    dispatchMain([wait] {
        Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
        RequestPresenter::current()->stopIndicator(wait);
    });
}

void Connector::stopActivityIndicatorWithItsOverlay(RequestPresenter::WaitId wait)
{
    dispatchMain([wait] {
        Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
        RequestPresenter::current()->stopIndicatorWithItsOverlay(wait);
    });
}

void Connector::stopAllActivityIndicator()
{
    dispatchMain([] {
        Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
        RequestPresenter::current()->stopAllIndicators();
    });
}

void Connector::connectServer()
{
    GateTransport::connectorSetGateServer(gateHost(), gatePort());
}

QVariantMap Connector::dealWithInternalContext(const QVariantMap& reply)
{
    const auto it = reply.constFind(QStringLiteral("context"));
    if (it == reply.cend()) {
        return reply;
    }
    QVariantMap result = reply;
    const QVariant context = it.value();
    if (context.typeId() != QMetaType::QString || context.toString() == QLatin1String("null")) {
        result.insert(QStringLiteral("context"), QVariantMap());
        return result;
    }
    if (std::optional<QVariant> parsed = ReplyEnvelope::parseContext(context.toString().toUtf8())) {
        result.insert(QStringLiteral("context"), std::move(*parsed));
    }
    return result;
}

Error Connector::netErrorWithResponse(const QByteArray& response)
{
    static const char* const kCodeTexts[] = {
        "Can not connect the gate server!",
        "Can not connect the work server!",
        "work server busy!",
        "compress error!",
        "work server res invalid!",
        "work server res out time!",
    };
    int code = -6;
    for (int i = 0; i < int(std::size(kCodeTexts)); ++i) {
        if (response == kCodeTexts[i]) {
            code = -i;
            break;
        }
    }
    // A reply beyond the bound is no network trouble: trying again brings the same reply.
    if (response == gateframes::kTooLargeText) {
        return Error{QStringLiteral("com.network.error"), -4, kTooLargeReplyText,
                     QString::fromUtf8(response)};
    }
    return Error{QStringLiteral("com.network.error"), code, kUnstableNetworkText,
                 QString::fromUtf8(response)};
}

void Connector::accountOffline()
{
    RequestPresenter::current()->showMessageAutoDismiss(
        QStringLiteral("你的账号在别处上线！"), [](int) {
            RequestSession::current()->sessionLost();
            // The app shell observes this and returns the window's root navigation stack to
            // its first screen, animated.
            NotificationCenter::defaultCenter().postNotification(
                QStringLiteral("lumapost.popToRootRequested"));
            NotificationCenter::defaultCenter().postNotification(
                QStringLiteral("unRegisterDeviceForPUSHNotificationKey"));
        });
}

void Connector::setGateAddress(const QString& host, quint16 port)
{
    GateOverride& o = gateOverride();
    QMutexLocker lock(&o.mutex);
    o.set = true;
    o.host = host;
    o.port = port;
}

QString Connector::gateHost()
{
    {
        GateOverride& o = gateOverride();
        QMutexLocker lock(&o.mutex);
        if (o.set) {
            return o.host;
        }
    }
    QString host;
    quint16 port = 0;
    return gateFromEnvironment(&host, &port) ? host : kDefaultGateHost;
}

quint16 Connector::gatePort()
{
    {
        GateOverride& o = gateOverride();
        QMutexLocker lock(&o.mutex);
        if (o.set) {
            return o.port;
        }
    }
    QString host;
    quint16 port = 0;
    return gateFromEnvironment(&host, &port) ? port : kDefaultGatePort;
}

bool Connector::isValidJSONObject(const QVariantMap& params)
{
    return std::all_of(params.cbegin(), params.cend(), isJSONValue);
}

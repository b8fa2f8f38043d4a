#include "net/URLLoading.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace
{

const char* const kTimedOutProperty = "lumapost.timedOut";
const char* const kTooLargeProperty = "lumapost.tooLarge";

// Aborts the reply once its announced or received body passes maxBytes: what is past the bound
// is never read into memory beyond the chunk that crossed it.
void boundSize(QNetworkReply* reply, qint64 maxBytes)
{
    // The network thread stops reading once this much waits unread, so that a flood cannot
    // outrun the abort below while the main thread is busy. It stops a read short of a full
    // buffer, so the buffer is larger than the bound by more than any one read.
    reply->setReadBufferSize(maxBytes + std::max<qint64>(maxBytes / 4, 1024 * 1024));
    auto refuseIfPast = [reply, maxBytes](qint64 size) {
        if (size > maxBytes && reply->isRunning()) {
            reply->setProperty(kTooLargeProperty, true);
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuseIfPast] {
        if (const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            length.isValid()) {
            refuseIfPast(length.toLongLong());
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, refuseIfPast] { refuseIfPast(reply->bytesAvailable()); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [refuseIfPast](qint64 received, qint64) { refuseIfPast(received); });
}

QNetworkAccessManager* accessManagerForCurrentThread()
{
    // An access manager serves only the thread it was made on.
    thread_local QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        QObject* parent = nullptr;
        if (auto* app = QCoreApplication::instance();
            app && app->thread() == QThread::currentThread()) {
            parent = app;
        }
        manager = new QNetworkAccessManager(parent);
    }
    return manager;
}

int codeFor(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        return URLLoading::kCancelled;
    case QNetworkReply::TimeoutError:
        return URLLoading::kTimedOut;
    case QNetworkReply::HostNotFoundError:
        return URLLoading::kCannotFindHost;
    case QNetworkReply::ConnectionRefusedError:
        return URLLoading::kCannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError:
        return URLLoading::kNetworkConnectionLost;
    default:
        return URLLoading::kUnknown;
    }
}

} // namespace

QNetworkReply* URLLoading::send(const URLRequest& request)
{
    QNetworkAccessManager* manager = accessManagerForCurrentThread();
    QNetworkReply* reply = nullptr;
    if (request.httpBody.isEmpty() && request.httpMethod == "GET") {
        reply = manager->get(request.request);
    } else {
        reply = manager->sendCustomRequest(request.request, request.httpMethod, request.httpBody);
    }
    if (request.timeoutMs > 0) {
        auto* timer = new QTimer(reply);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, reply, [reply] {
            reply->setProperty(kTimedOutProperty, true);
            reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
        timer->start(request.timeoutMs);
    }
    if (request.maxBytes > 0) {
        boundSize(reply, request.maxBytes);
    }
    return reply;
}

std::optional<Error> URLLoading::loadingError(QNetworkReply* reply)
{
    if (reply->property(kTimedOutProperty).toBool()) {
        return Error{errorDomain(), kTimedOut, QStringLiteral("请求超时。"), {}};
    }
    if (reply->property(kTooLargeProperty).toBool()) {
        return Error{errorDomain(), kDataLengthExceedsMaximum, QStringLiteral("数据太大。"), {}};
    }
    if (reply->error() == QNetworkReply::NoError ||
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        return std::nullopt;
    }
    return Error{errorDomain(), codeFor(reply->error()), reply->errorString(), {}};
}

Error URLLoading::cancelledError()
{
    return Error{errorDomain(), kCancelled, QStringLiteral("已取消"), {}};
}

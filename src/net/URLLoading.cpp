#include "net/URLLoading.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace
{

const char* const kTimedOutProperty = "lumapost.timedOut";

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
    return reply;
}

std::optional<Error> URLLoading::loadingError(QNetworkReply* reply)
{
    if (reply->property(kTimedOutProperty).toBool()) {
        return Error{errorDomain(), kTimedOut, QStringLiteral("请求超时。"), {}};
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

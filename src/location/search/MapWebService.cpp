#include "location/search/MapWebService.h"

#include "location/LocationLog.h"
#include "net/URLLoading.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

namespace
{
constexpr int kTimeoutMs = 15000;
// A place name answers in a few kilobytes and a long route in a few hundred; reading on past
// this would only fill memory with what no screen can use.
constexpr qint64 kMaxAnswerBytes = 2 * 1024 * 1024;
// Names longer than this are no names a screen can show; the rest is dropped.
constexpr qsizetype kMaxNameLength = 64;
} // namespace

QString MapWebService::cappedName(const QString& name)
{
    QString capped = name.simplified();
    if (capped.size() > kMaxNameLength) {
        capped.truncate(kMaxNameLength);
        // Never half of a pair that encodes one character.
        if (capped.back().isHighSurrogate()) {
            capped.chop(1);
        }
    }
    return capped;
}

QString MapWebService::base(const char* variable)
{
    QString value = qEnvironmentVariable(variable).trimmed();
    while (value.endsWith(QLatin1Char('/'))) {
        value.chop(1);
    }
    return value;
}

bool MapWebService::get(QObject* owner, const QString& base, const QString& path,
                        const QUrlQuery& query, Block block)
{
    if (base.isEmpty()) {
        return false;
    }
    QUrl url(base + path);
    if (!query.isEmpty()) {
        url.setQuery(query);
    }
    URLRequest request;
    request.request = QNetworkRequest(url);
    request.request.setRawHeader("Accept", "application/json");
    request.timeoutMs = kTimeoutMs;
    request.maxBytes = kMaxAnswerBytes;
    if (request.isNull()) {
        return false;
    }
    QNetworkReply* reply = URLLoading::send(request);
    QPointer<QObject> guard(owner);
    const bool owned = owner != nullptr;
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, guard, owned, block = std::move(block)]() mutable {
            reply->deleteLater();
            if (owned && !guard) {
                return;
            }
            const QString url = reply->url().toString();
            QByteArray body;
            if (const auto error = URLLoading::loadingError(reply)) {
                LPLOG(lcLocation) << url << " failed: " << error->code;
            } else {
                body = reply->readAll();
            }
            // Read into values on a worker, so that a large answer never holds the screen.
            QThreadPool::globalInstance()->start([body = std::move(body), url, guard, owned,
                                                  block = std::move(block)]() mutable {
                std::optional<QVariantMap> answer;
                if (!body.isEmpty()) {
                    const QJsonDocument doc = QJsonDocument::fromJson(body);
                    if (doc.isObject()) {
                        answer = doc.object().toVariantMap();
                    }
                }
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [answer = std::move(answer), url, guard, owned, block = std::move(block)] {
                        if (owned && !guard) {
                            return;
                        }
                        LPLOG(lcLocation) << url << " answered " << (answer ? "JSON" : "nothing");
                        if (block) {
                            block(answer);
                        }
                    },
                    Qt::QueuedConnection);
            });
        });
    return true;
}

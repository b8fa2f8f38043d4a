#include "location/search/MapWebService.h"

#include "location/LocationLog.h"
#include "net/URLLoading.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

namespace
{
constexpr int kTimeoutMs = 15000;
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
    if (request.isNull()) {
        return false;
    }
    QNetworkReply* reply = URLLoading::send(request);
    QPointer<QObject> guard(owner);
    const bool owned = owner != nullptr;
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, guard, owned, block = std::move(block)] {
                         reply->deleteLater();
                         if (owned && !guard) {
                             return;
                         }
                         std::optional<QVariantMap> answer;
                         if (!URLLoading::loadingError(reply)) {
                             const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
                             if (doc.isObject()) {
                                 answer = doc.object().toVariantMap();
                             }
                         }
                         LPLOG(lcLocation) << reply->url().toString() << " answered "
                                           << (answer ? "JSON" : "nothing");
                         if (block) {
                             block(answer);
                         }
                     });
    return true;
}

/*
 * Keys a MemoryCache of pictures by request address and guards both directions: a lookup is
 * refused when the request insists on the network, and a null picture is stored only if the cache
 * was built to keep them.
 */
#include "ui/RequestImageCache.h"

#include "platform/Application.h"
#include "platform/NotificationCenter.h"

QString RequestImageCache::keyForRequest(const QNetworkRequest& request)
{
    return request.url().toString(QUrl::FullyEncoded);
}

bool RequestImageCache::ignoresLocalCache(const QNetworkRequest& request)
{
    // Both reload-ignoring policies come to "always ask the network" here.
    const QVariant policy = request.attribute(QNetworkRequest::CacheLoadControlAttribute);
    return policy.isValid() && policy.toInt() == QNetworkRequest::AlwaysNetwork;
}

QImage RequestImageCache::cachedImageForRequest(const QNetworkRequest& request) const
{
    if (ignoresLocalCache(request)) {
        return {};
    }
    return object(keyForRequest(request));
}

void RequestImageCache::cacheImage(const QImage& image, const QNetworkRequest& request)
{
    if (image.isNull() && !m_storesNullImages) {
        return;
    }
    // The load policy is not checked here, so a picture fetched with AlwaysNetwork is still stored
    // for later ordinary requests to the same address.
    setObject(image, keyForRequest(request));
}

void RequestImageCache::observeMemoryWarnings()
{
    // The caches live for the process, so the observation is never removed.
    NotificationCenter::defaultCenter().addObserver(
        Application::didReceiveMemoryWarningNotification(), nullptr,
        [this](const Notification&) { removeAllObjects(); });
}

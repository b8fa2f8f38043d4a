#pragma once
// A memory cache of decoded pictures keyed by the absolute text of a request's address. A
// request that asks to ignore local cache data never gets a stored picture. Emptied by the
// memory warning once its owner calls observeMemoryWarnings(), and bounded in bytes so that
// the least recently used pictures go, as an evicting platform cache lets them go under
// memory pressure (a desktop process gets no such pressure signal).
#include "platform/MemoryCache.h"

#include <QNetworkRequest>

class RequestImageCache : public MemoryCache
{
public:
    QImage cachedImageForRequest(const QNetworkRequest& request) const;
    // A null picture is stored only when storesNullImages says so.
    void cacheImage(const QImage& image, const QNetworkRequest& request);

    static QString keyForRequest(const QNetworkRequest& request);
    // The default bound of each cache, in bytes of decoded pixels.
    static constexpr qint64 kDefaultCostLimit = 32 * 1024 * 1024;
    static bool ignoresLocalCache(const QNetworkRequest& request);

protected:
    explicit RequestImageCache(bool storesNullImages) : m_storesNullImages(storesNullImages)
    {
        setTotalCostLimit(kDefaultCostLimit);
    }
    void observeMemoryWarnings();

private:
    bool m_storesNullImages;
};

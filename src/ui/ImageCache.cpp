/*
 * Holds one picture cache for the process, set to observe memory warnings before its first use,
 * and removes entries by the request's key.
 */
#include "ui/ImageCache.h"

ImageCache& ImageCache::shareInstance()
{
    static ImageCache* cache = [] {
        auto* c = new ImageCache(); // lives for the process
        c->observeMemoryWarnings();
        return c;
    }();
    return *cache;
}

void ImageCache::removeCacheWithRequest(const QNetworkRequest& request)
{
    removeObject(keyForRequest(request));
}

void ImageCache::removeAllCache()
{
    removeAllObjects();
}

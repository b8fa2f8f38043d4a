#pragma once
// The pictures ImageViewLoader loads, by request address; entries can be removed one by one.
#include "ui/RequestImageCache.h"

class ImageCache : public RequestImageCache
{
public:
    // Created once, on first use; emptied by each memory warning and, as a desktop posts
    // none, bounded in decoded bytes (RequestImageCache::kDefaultCostLimit).
    static ImageCache& shareInstance();

    void removeCacheWithRequest(const QNetworkRequest& request);
    void removeAllCache();

private:
    ImageCache() : RequestImageCache(true) {}
};

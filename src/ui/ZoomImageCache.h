#pragma once
// The zoom view's picture cache by request address (the zoom view loads through the platform
// loader, so nothing fills it today).
#include "ui/RequestImageCache.h"

class ZoomImageCache : public RequestImageCache
{
public:
    // Created once, on first use; emptied by each memory warning and, as a desktop posts
    // none, bounded in decoded bytes (RequestImageCache::kDefaultCostLimit).
    static ZoomImageCache& shared();

private:
    ZoomImageCache() : RequestImageCache(false) {}
};

#pragma once
// The pictures the view extensions load by themselves, by request address.
#include "ui/RequestImageCache.h"

class GG_ImageCache : public RequestImageCache
{
public:
    // Created once, on first use; emptied by each memory warning and, as a desktop posts
    // none, bounded in decoded bytes (RequestImageCache::kDefaultCostLimit).
    static GG_ImageCache& shared();

private:
    GG_ImageCache() : RequestImageCache(false) {}
};

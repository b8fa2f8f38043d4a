#pragma once
// The pictures the view extensions load by themselves, by request address.
#include "ui/RequestImageCache.h"

class ViewImageCache : public RequestImageCache
{
public:
    // Created once, on first use; emptied by each memory warning and, as a desktop posts
    // none, bounded in decoded bytes (RequestImageCache::kDefaultCostLimit).
    static ViewImageCache& shared();

private:
    ViewImageCache() : RequestImageCache(false) {}
};

/*
 * Hands out one shared cache, hooked to memory warnings before its first use.
 */
#include "ui/ZoomImageCache.h"

ZoomImageCache& ZoomImageCache::shared()
{
    static ZoomImageCache* cache = [] {
        auto* c = new ZoomImageCache(); // lives for the process
        c->observeMemoryWarnings();
        return c;
    }();
    return *cache;
}

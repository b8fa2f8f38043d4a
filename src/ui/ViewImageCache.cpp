/*
 * Builds the shared picture cache on first use and starts its memory-warning observation.
 */
#include "ui/ViewImageCache.h"

ViewImageCache& ViewImageCache::shared()
{
    static ViewImageCache* cache = [] {
        auto* c = new ViewImageCache(); // lives for the process
        c->observeMemoryWarnings();
        return c;
    }();
    return *cache;
}

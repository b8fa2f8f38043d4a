/*
 * Hands out one lazily built cache that observes memory warnings before its first use.
 */
#include "ui/GG_ImageCache.h"

GG_ImageCache& GG_ImageCache::shared()
{
    static GG_ImageCache* cache = [] {
        auto* c = new GG_ImageCache(); // lives for the process
        c->observeMemoryWarnings();
        return c;
    }();
    return *cache;
}

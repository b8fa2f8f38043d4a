/*
 * Builds its single cache in a static initialiser, so concurrent first calls share one.
 */
#include "ui/GG_ImageCaches.h"

GG_ImageCaches& GG_ImageCaches::shared()
{
    static GG_ImageCaches* cache = [] {
        auto* c = new GG_ImageCaches(); // lives for the process
        c->observeMemoryWarnings();
        return c;
    }();
    return *cache;
}

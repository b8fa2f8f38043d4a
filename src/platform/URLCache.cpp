/*
 * Holds the capacities and the folder of a URL cache and keeps one shared instance behind a mutex;
 * each request for a disk cache builds a new QNetworkDiskCache from those values.
 */
#include "platform/URLCache.h"

#include "platform/AppPaths.h"

#include <QMutex>
#include <QNetworkDiskCache>

namespace
{
QMutex g_mutex;
std::shared_ptr<URLCache> g_shared;
} // namespace

URLCache::URLCache(qint64 memoryCapacity, qint64 diskCapacity, const QString& diskPath)
    : m_memoryCapacity(memoryCapacity), m_diskCapacity(diskCapacity),
      m_diskPath(diskPath.isEmpty() ? AppPaths::cachesDir() + QStringLiteral("/URLCache")
                                    : diskPath)
{
}

void URLCache::setSharedURLCache(std::shared_ptr<URLCache> cache)
{
    QMutexLocker lock(&g_mutex);
    g_shared = std::move(cache);
}

std::shared_ptr<URLCache> URLCache::sharedURLCache()
{
    // The pointer is copied under the lock, so the caller's cache stays alive even if another
    // thread replaces the shared one.
    QMutexLocker lock(&g_mutex);
    return g_shared;
}

QNetworkDiskCache* URLCache::newDiskCache(QObject* parent) const
{
    auto* cache = new QNetworkDiskCache(parent);
    cache->setCacheDirectory(m_diskPath);
    cache->setMaximumCacheSize(m_diskCapacity);
    return cache;
}

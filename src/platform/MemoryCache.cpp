/*
 * Puts one mutex around a QCache, held for the whole of each method, so threads can share the
 * pictures.
 */
#include "platform/MemoryCache.h"

#include <QMutexLocker>

QImage MemoryCache::object(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    // A lookup changes the order of use, so even reading needs the lock; the copy returned
    // outlives an eviction of the cache's own picture.
    const QImage* image = m_cache.object(key);
    return image ? *image : QImage();
}

void MemoryCache::setObject(const QImage& image, const QString& key)
{
    QMutexLocker lock(&m_mutex);
    // The cache owns the new picture and deletes it at once if its cost exceeds the limit.
    m_cache.insert(key, new QImage(image), qsizetype(image.sizeInBytes()));
}

void MemoryCache::removeObject(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    m_cache.remove(key);
}

void MemoryCache::removeAllObjects()
{
    QMutexLocker lock(&m_mutex);
    m_cache.clear();
}

void MemoryCache::setTotalCostLimit(qint64 bytes)
{
    QMutexLocker lock(&m_mutex);
    m_costLimit = bytes;
    m_cache.setMaxCost(bytes > 0 ? qsizetype(bytes) : std::numeric_limits<qsizetype>::max());
}

int MemoryCache::count() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_cache.count());
}

qint64 MemoryCache::totalCost() const
{
    QMutexLocker lock(&m_mutex);
    return qint64(m_cache.totalCost());
}

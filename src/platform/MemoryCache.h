#pragma once
// A thread-safe evicting cache of decoded pictures keyed by text, with an optional cost
// (bytes) limit; without one it only empties when told to.
#include <QCache>
#include <QImage>
#include <QMutex>
#include <QString>
#include <limits>

class MemoryCache
{
public:
    MemoryCache() = default;
    virtual ~MemoryCache() = default;
    MemoryCache(const MemoryCache&) = delete;
    MemoryCache& operator=(const MemoryCache&) = delete;

    QImage object(const QString& key) const;
    void setObject(const QImage& image, const QString& key);
    void removeObject(const QString& key);
    void removeAllObjects();

    // 0 means no limit. Cost is the picture's size in bytes; the least recently used
    // pictures go first, and a picture larger than the limit is not kept.
    void setTotalCostLimit(qint64 bytes);
    int count() const;
    qint64 totalCost() const;

private:
    mutable QMutex m_mutex;
    QCache<QString, QImage> m_cache{std::numeric_limits<qsizetype>::max()};
    qint64 m_costLimit = 0;
};

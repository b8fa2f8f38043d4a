#pragma once
// The shared URL cache: the memory and disk capacities set at launch and the folder on disk,
// from which each HTTP user makes the disk cache of its own access manager (an access manager
// takes its cache over, so one cache object cannot be shared between them).
#include <QString>
#include <memory>

class QNetworkDiskCache;
class QObject;

class URLCache
{
public:
    URLCache(qint64 memoryCapacity, qint64 diskCapacity, const QString& diskPath = {});

    static void setSharedURLCache(std::shared_ptr<URLCache> cache);
    // nullptr until set at launch.
    static std::shared_ptr<URLCache> sharedURLCache();

    qint64 memoryCapacity() const { return m_memoryCapacity; }
    qint64 diskCapacity() const { return m_diskCapacity; }
    // The default path is "URLCache" in the profile's caches folder.
    QString diskPath() const { return m_diskPath; }

    // A disk cache over this cache's folder and disk capacity.
    QNetworkDiskCache* newDiskCache(QObject* parent = nullptr) const;

private:
    qint64 m_memoryCapacity;
    qint64 m_diskCapacity;
    QString m_diskPath;
};

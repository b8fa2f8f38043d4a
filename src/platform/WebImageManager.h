#pragma once
// The picture loader: pictures from web addresses, kept decoded in a bounded memory cache
// and as bytes in a disk cache folder, both keyed by the address text. Concurrent requests
// for one address share one download. Every download is bounded in time (60 s by default)
// and in size (the shared URL cache's disk capacity), and a failed address is answered
// without the network for a while (60 s) before it is tried again.
#include "platform/MemoryCache.h"

#include <QHash>
#include <QImage>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

class WebImageManager : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(QImage image, bool finished)>;
    using Progress = std::function<void(qint64 received, qint64 total)>;

    static WebImageManager& shared();

    // Loads url from memory, disk or the network. done runs once on the main thread with the
    // picture (null on failure) and finished = true; never after receiver is destroyed (a
    // null receiver: always). progress reports the download's bytes on the main thread.
    void loadImage(const QUrl& url, QObject* receiver, Done done, Progress progress = {});
    // Downloads and decodes request's address without touching either cache (for loaders
    // with caches of their own). done gets a null picture on failure.
    void downloadImage(const QNetworkRequest& request, QObject* receiver,
                       std::function<void(QImage image)> done, Progress progress = {});

    // Gives up the loads whose receiver is owner or lies within it (a closing screen's rows):
    // they are never called back, and a download that no one else waits for stops at once,
    // without counting as a failure of its address.
    void cancelLoads(const QObject* owner);

    // The decoded picture in the memory cache, or a null one.
    QImage cachedImage(const QUrl& url) const;
    // Keeps image in both caches under url, as if it had been downloaded from there: a
    // picture the user just uploaded shows at its new address without a download.
    void storeImage(const QImage& image, const QUrl& url);
    // True when the disk cache holds the address's bytes.
    bool diskCacheContains(const QUrl& url) const;
    void clearMemory();
    void clearDisk();
    // The user asked for this address again ("重新加载"): its failure is no longer remembered.
    void forgetFailure(const QUrl& url) { m_failedUntil.remove(cacheKey(url)); }

    // The memory cache's bound in bytes of decoded pixels (default 32 MB).
    void setMemoryCostLimit(qint64 bytes);
    qint64 memoryCostLimit() const { return m_memoryLimit; }
    int memoryCount() const { return m_memory.count(); }
    qint64 memoryCost() const { return m_memory.totalCost(); }
    QString diskCachePath() const;

    // The bound of one download, 60 s; tests shorten it.
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // The largest body a download may bring: announced or received past it, the download is
    // aborted. By default the shared URL cache's disk capacity (20 MB without one); 0 restores
    // the default.
    qint64 maxDownloadBytes() const;
    void setMaxDownloadBytes(qint64 bytes) { m_maxDownloadBytes = bytes; }
    // How long a failed address is answered as failed without the network (60 s).
    int failureRetryMs() const { return m_failureRetryMs; }
    void setFailureRetryMs(int ms) { m_failureRetryMs = ms; }
    // Downloads in flight (one per address).
    int pendingCount() const { return int(m_tasks.size()); }

    static QString cacheKey(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }

private:
    WebImageManager();
    struct Waiter {
        QPointer<QObject> receiver;
        bool hadReceiver = false;
        std::function<void(QImage)> done;
        Progress progress;
    };
    struct Task {
        QNetworkReply* reply = nullptr;
        bool useCache = true;
        std::vector<Waiter> waiters;
    };

    QNetworkAccessManager* network();
    void startDownload(const QString& taskKey, const QNetworkRequest& request, bool useCache);
    void finishTask(const QString& taskKey, const QImage& image);
    bool recentlyFailed(const QString& key);
    void noteResult(const QString& key, bool failed);
    static bool deliverable(const Waiter& waiter);

    MemoryCache m_memory;
    qint64 m_memoryLimit = 32 * 1024 * 1024;
    int m_timeoutMs = 60000;
    qint64 m_maxDownloadBytes = 0;
    int m_failureRetryMs = 60000;
    // Failed addresses and when they may be tried again (ms since the epoch).
    QHash<QString, qint64> m_failedUntil;
    QNetworkAccessManager* m_network = nullptr;
    QHash<QString, std::shared_ptr<Task>> m_tasks;
    quint64 m_nextTask = 1;
};

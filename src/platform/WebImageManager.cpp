/*
 * Answers picture requests from memory, then disk, then the network. Each request that has to wait
 * becomes a Waiter on a Task in m_tasks: loadImage shares one task per address, while
 * downloadImage makes a task of its own each time. startDownload attaches the network reply, and
 * finishTask removes the task and calls its waiters. Loads read files and decode on the global
 * thread pool and return by a queued call to the main thread, where the task table is used.
 * Removing a task from the table is therefore enough to keep a late result from its waiters.
 */
#include "platform/WebImageManager.h"

#include "platform/AppPaths.h"
#include "platform/Application.h"
#include "platform/Dispatch.h"
#include "platform/DurableFile.h"
#include "platform/NotificationCenter.h"
#include "platform/PlatformLog.h"
#include "platform/URLCache.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>

namespace
{

constexpr qint64 kDefaultMaxDownloadBytes = 20 * 1024 * 1024;

QString diskFileName(const QString& key)
{
    // The hash gives a name of 40 hex digits for an address of any length, free of characters a
    // file name can't hold.
    return QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

WebImageManager& WebImageManager::shared()
{
    // Never deleted, so pool jobs and queued calls that capture this can rely on it.
    static WebImageManager* manager = new WebImageManager(); // lives for the process
    return *manager;
}

WebImageManager::WebImageManager()
{
    m_memory.setTotalCostLimit(m_memoryLimit);
    NotificationCenter::defaultCenter().addObserver(
        Application::didReceiveMemoryWarningNotification(), this,
        [this](const Notification&) { clearMemory(); });
}

QNetworkAccessManager* WebImageManager::network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
    }
    return m_network;
}

QString WebImageManager::diskCachePath() const
{
    return AppPaths::cachesDir() + QStringLiteral("/WebImageCache");
}

void WebImageManager::setMemoryCostLimit(qint64 bytes)
{
    m_memoryLimit = bytes;
    m_memory.setTotalCostLimit(bytes);
}

QImage WebImageManager::cachedImage(const QUrl& url) const
{
    return url.isEmpty() ? QImage() : m_memory.object(cacheKey(url));
}

void WebImageManager::storeImage(const QImage& image, const QUrl& url)
{
    if (image.isNull() || url.isEmpty() || !url.isValid()) {
        return;
    }
    const QString key = cacheKey(url);
    m_memory.setObject(image, key);
    // Written before returning, so that a load after a memory warning finds it on disk.
    const QString folder = diskCachePath();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Encoded into a buffer first, so a failed save leaves no partial file. The memory copy set
    // above stays in either case.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") ||
        !QDir().mkpath(folder)) {
        LPLOG(lcPlatform) << "picture not kept on disk:" << url.toString();
        return;
    }
    DurableFile::write(folder + QLatin1Char('/') + diskFileName(key), bytes);
}

bool WebImageManager::diskCacheContains(const QUrl& url) const
{
    return !url.isEmpty() &&
           QFile::exists(diskCachePath() + QLatin1Char('/') + diskFileName(cacheKey(url)));
}

void WebImageManager::clearMemory()
{
    m_memory.removeAllObjects();
    // Failures are forgotten too, so after a memory warning a failed address may go to the network
    // again at once.
    m_failedUntil.clear();
}

qint64 WebImageManager::maxDownloadBytes() const
{
    if (m_maxDownloadBytes > 0) {
        return m_maxDownloadBytes;
    }
    const auto cache = URLCache::sharedURLCache();
    // A shared cache with a capacity of 0 also falls back to the constant; taken as the bound, 0
    // would refuse every body that isn't empty.
    return cache && cache->diskCapacity() > 0 ? cache->diskCapacity() : kDefaultMaxDownloadBytes;
}

bool WebImageManager::recentlyFailed(const QString& key)
{
    const auto it = m_failedUntil.find(key);
    if (it == m_failedUntil.end()) {
        return false;
    }
    // With a retry time of 60000 ms, a failure noted at 1000000 is answered from here up to
    // 1059999; at 1060000 the entry is erased and the address may be tried again.
    if (QDateTime::currentMSecsSinceEpoch() < *it) {
        return true;
    }
    m_failedUntil.erase(it);
    return false;
}

void WebImageManager::noteResult(const QString& key, bool failed)
{
    if (failed) {
        m_failedUntil.insert(key, QDateTime::currentMSecsSinceEpoch() + m_failureRetryMs);
    } else {
        m_failedUntil.remove(key);
    }
}

void WebImageManager::clearDisk()
{
    // Takes the folder away as well; the writers create it again with mkpath before each write.
    QDir(diskCachePath()).removeRecursively();
}

bool WebImageManager::deliverable(const Waiter& waiter)
{
    // A cleared QPointer looks the same as one that was null from the start. hadReceiver tells
    // them apart: no receiver means always deliver, a destroyed one means never.
    return !waiter.hadReceiver || waiter.receiver;
}

void WebImageManager::loadImage(const QUrl& url, QObject* receiver, Done done, Progress progress)
{
    if (!isMainThread()) {
        QPointer<QObject> guard(receiver);
        const bool hadReceiver = receiver != nullptr;
        dispatchMain([this, url, guard, hadReceiver, done, progress] {
            // Without this check a destroyed receiver would arrive as a null one, which stands for
            // a request that is always answered.
            if (!hadReceiver || guard) {
                loadImage(url, guard, done, progress);
            }
        });
        return;
    }
    // This and the next two exits call done before loadImage returns, so a caller must have its
    // own state ready beforehand.
    if (url.isEmpty() || !url.isValid()) {
        if (done) {
            done(QImage(), true);
        }
        return;
    }
    const QString key = cacheKey(url);
    const QImage cached = m_memory.object(key);
    if (!cached.isNull()) {
        if (done) {
            done(cached, true);
        }
        return;
    }
    // Asked after the memory cache, so a picture held there is still shown while its address
    // counts as failed.
    if (recentlyFailed(key)) {
        if (done) {
            done(QImage(), true);
        }
        return;
    }

    Waiter waiter;
    waiter.receiver = receiver;
    waiter.hadReceiver = receiver != nullptr;
    if (done) {
        waiter.done = [done](QImage image) { done(std::move(image), true); };
    }
    waiter.progress = std::move(progress);

    // The prefix keeps shared tasks apart from the numbered "u:" tasks of downloadImage.
    const QString taskKey = QStringLiteral("c:") + key;
    if (const auto it = m_tasks.constFind(taskKey); it != m_tasks.cend()) {
        (*it)->waiters.push_back(std::move(waiter));
        return;
    }
    auto task = std::make_shared<Task>();
    task->waiters.push_back(std::move(waiter));
    // Inserted before the disk read starts, so requests made during the read join this task as
    // well. Ten rows asking for one address make one task with ten waiters.
    m_tasks.insert(taskKey, task);

    // The disk cache is read and decoded off the main thread; a miss goes to the network.
    const QString path = diskCachePath() + QLatin1Char('/') + diskFileName(key);
    const qint64 maxBytes = maxDownloadBytes();
    QThreadPool::globalInstance()->start([this, path, taskKey, url, maxBytes] {
        QImage image;
        QFile file(path);
        // A file over the download bound is not read. Like a missing or undecodable file it leaves
        // image null, which leads to the network.
        if (file.open(QIODevice::ReadOnly) && file.size() <= maxBytes) {
            image = QImage::fromData(file.readAll());
        }
        QMetaObject::invokeMethod(
            this,
            [this, image, taskKey, url] {
                // cancelLoads may have removed the task during the read; then no download is
                // started.
                if (!m_tasks.contains(taskKey)) {
                    return;
                }
                if (!image.isNull()) {
                    m_memory.setObject(image, cacheKey(url));
                    finishTask(taskKey, image);
                    return;
                }
                QNetworkRequest request(url);
                request.setRawHeader("Accept", "image/*");
                startDownload(taskKey, request, true);
            },
            Qt::QueuedConnection);
    });
}

void WebImageManager::downloadImage(const QNetworkRequest& request, QObject* receiver,
                                    std::function<void(QImage)> done, Progress progress)
{
    if (!isMainThread()) {
        QPointer<QObject> guard(receiver);
        const bool hadReceiver = receiver != nullptr;
        dispatchMain([this, request, guard, hadReceiver, done, progress] {
            if (!hadReceiver || guard) {
                downloadImage(request, guard, done, progress);
            }
        });
        return;
    }
    Waiter waiter;
    waiter.receiver = receiver;
    waiter.hadReceiver = receiver != nullptr;
    waiter.done = std::move(done);
    waiter.progress = std::move(progress);
    // A fresh number for each call ("u:1", "u:2") means these downloads are never shared, even for
    // the same address.
    const QString taskKey = QStringLiteral("u:%1").arg(m_nextTask++);
    auto task = std::make_shared<Task>();
    task->waiters.push_back(std::move(waiter));
    m_tasks.insert(taskKey, task);
    // The picture caches are left out, but remembered failures are shared with loadImage in both
    // directions. The task is already in the table, so finishTask can answer a refusal, and done
    // then runs before this method returns.
    if (request.url().isEmpty() || !request.url().isValid() ||
        recentlyFailed(cacheKey(request.url()))) {
        finishTask(taskKey, QImage());
        return;
    }
    startDownload(taskKey, request, false);
}

void WebImageManager::startDownload(const QString& taskKey, const QNetworkRequest& request,
                                    bool useCache)
{
    const std::shared_ptr<Task> task = m_tasks.value(taskKey);
    if (!task) {
        return;
    }
    task->useCache = useCache;
    QNetworkReply* reply = network()->get(request);
    task->reply = reply;

    // The whole download is bounded, not only its idle time: a peer that trickles bytes must
    // not hold the view's spinner forever.
    auto* bound = new QTimer(reply);
    bound->setSingleShot(true);
    connect(bound, &QTimer::timeout, reply, [reply] {
        LPLOG(lcPlatform) << "picture download timed out:" << reply->url().toString();
        reply->abort();
    });
    bound->start(m_timeoutMs);

    // The body is bounded too: a length announced past the bound is refused before any of it
    // arrives, and a body without one (or lying about it) is cut as it passes the bound.
    const qint64 maxBytes = maxDownloadBytes();
    auto refuseIfTooLarge = [reply, maxBytes](qint64 size) {
        // A size equal to the bound passes. With a bound of 20971520, an announced length of
        // 30000000 is refused when the headers arrive; without a length, the abort comes once the
        // received bytes exceed the bound. A reply that has already ended is left alone.
        if (size > maxBytes && reply->isRunning()) {
            LPLOG(lcPlatform) << "picture download too large:" << reply->url().toString() << size;
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, refuseIfTooLarge] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid()) {
            refuseIfTooLarge(length.toLongLong());
        }
    });
    // The body is not read until the reply has finished, so bytesAvailable is the whole amount
    // buffered so far, not just the newest piece.
    connect(reply, &QNetworkReply::readyRead, this,
            [reply, refuseIfTooLarge] { refuseIfTooLarge(reply->bytesAvailable()); });

    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, taskKey, refuseIfTooLarge](qint64 received, qint64 total) {
                // The refusal comes before the lookup: its abort may finish the task, and then
                // there is no one left to report to.
                refuseIfTooLarge(received);
                const std::shared_ptr<Task> t = m_tasks.value(taskKey);
                if (!t) {
                    return;
                }
                // Copied: a progress callback may start another load and change the list.
                const std::vector<Waiter> waiters = t->waiters;
                for (const Waiter& w : waiters) {
                    if (w.progress && deliverable(w)) {
                        w.progress(received, total);
                    }
                }
            });
    connect(reply, &QNetworkReply::finished, this, [this, taskKey, reply, useCache] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            LPLOG(lcPlatform) << "picture download failed:" << reply->url().toString()
                              << reply->errorString();
            // Timeouts and oversized bodies come through here too. The key is taken from the
            // request because after a redirect the reply's own address can differ from the one
            // asked for.
            noteResult(cacheKey(reply->request().url()), true);
            finishTask(taskKey, QImage());
            return;
        }
        const QByteArray bytes = reply->readAll();
        const QString key = cacheKey(reply->request().url());
        const QString folder = diskCachePath();
        QThreadPool::globalInstance()->start([this, bytes, key, folder, taskKey, useCache] {
            const QImage image = QImage::fromData(bytes);
            // Only bytes that decode are kept, in the form they arrived. A text page sent in place
            // of a picture leaves no file and is noted as a failure below.
            if (useCache && !image.isNull() && QDir().mkpath(folder)) {
                DurableFile::write(folder + QLatin1Char('/') + diskFileName(key), bytes);
            }
            QMetaObject::invokeMethod(
                this,
                [this, image, key, taskKey, useCache] {
                    if (useCache && !image.isNull()) {
                        m_memory.setObject(image, key);
                    }
                    // Noted before the waiters run, so a done callback that asks for a failed
                    // address again gets the remembered failure instead of another download.
                    noteResult(key, image.isNull());
                    finishTask(taskKey, image);
                },
                Qt::QueuedConnection);
        });
    });
}

void WebImageManager::cancelLoads(const QObject* owner)
{
    if (!owner) {
        return;
    }
    // Walks up the parent chain starting with the receiver itself, so owner matches as well as
    // anything below it.
    const auto within = [owner](const QObject* object) {
        for (; object; object = object->parent()) {
            if (object == owner) {
                return true;
            }
        }
        return false;
    };
    // keys() returns a list of its own, so tasks can be removed from the table inside the loop.
    for (const QString& taskKey : m_tasks.keys()) {
        const std::shared_ptr<Task> task = m_tasks.value(taskKey);
        const auto dropped = std::erase_if(
            task->waiters, [&](const Waiter& w) { return w.receiver && within(w.receiver); });
        // The task goes on while someone can still be answered: with two rows on the closing
        // screen and one elsewhere, two waiters are dropped and the download continues for the
        // third. Waiters whose receivers are already destroyed don't keep it going.
        if (dropped == 0 ||
            std::any_of(task->waiters.cbegin(), task->waiters.cend(), &deliverable)) {
            continue;
        }
        m_tasks.remove(taskKey);
        if (QNetworkReply* reply = task->reply) {
            LPLOG(lcPlatform) << "picture download given up:" << reply->url().toString();
            // Not finished: nothing is delivered, and the address is not noted as failing.
            reply->disconnect(this);
            reply->abort();
            // The finished handler, which normally does this, has just been disconnected.
            reply->deleteLater();
        }
    }
}

void WebImageManager::finishTask(const QString& taskKey, const QImage& image)
{
    // Taken out before any callback runs, so a done that loads the same address gets a new task,
    // and a second finish for this one finds nothing. The shared pointer keeps the waiters alive
    // through the loop.
    const std::shared_ptr<Task> task = m_tasks.take(taskKey);
    if (!task) {
        return;
    }
    for (const Waiter& w : task->waiters) {
        // Checked right before each call, since an earlier callback may have destroyed a later
        // receiver.
        if (w.done && deliverable(w)) {
            w.done(image);
        }
    }
}

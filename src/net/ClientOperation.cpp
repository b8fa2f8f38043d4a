/*
 * Runs uploads on one shared thread while callers start, stop and wait from other threads.
 * startWithRequest stores the blocks and posts the send; the reply's signals then gather status
 * and bytes under a recursive lock, until an ending takes the finish block out, drops the
 * connection, calls the block and settles. Settling wakes waitUntilSettled. A stop is a flag set
 * at once plus a call posted to the upload thread, which alone touches the connection.
 */
#include "net/ClientOperation.h"

#include "net/NetLog.h"
#include "net/URLLoading.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QThread>

namespace
{

// Lives on the upload thread so that queued calls run there.
QObject* uploadThreadContext()
{
    // The functor passed to invokeMethod runs in its context object's thread, so moving this plain
    // object there is what directs the posted calls.
    static QObject* context = [] {
        auto* object = new QObject(); // lives for the process, like its thread
        object->moveToThread(ClientOperation::uploadImagesThread());
        return object;
    }();
    return context;
}

void runOnUploadThread(std::function<void()> fn)
{
    // Queued even for a caller already on the upload thread: the call waits for the current
    // handler to return, and posted calls run in posting order.
    QMetaObject::invokeMethod(uploadThreadContext(), std::move(fn), Qt::QueuedConnection);
}

} // namespace

QThread* ClientOperation::uploadImagesThread()
{
    static QThread* thread = [] {
        auto* t = new QThread(); // runs its event loop until the process ends
        t->setObjectName(QStringLiteral("uploadImages"));
        t->start();
        return t;
    }();
    return thread;
}

// An upload not yet started gets only the flag; operationStartWithRequest finds it later and
// reports the cancelled error from there.
void ClientOperation::cancel()
{
    std::lock_guard lock(m_lock);
    if (isFinished() || m_settled || m_clientCancelled.load()) {
        return;
    }
    m_clientCancelled.store(true);
    Operation::cancel();
    if (m_started) {
        auto self = std::static_pointer_cast<ClientOperation>(shared_from_this());
        runOnUploadThread([self] { self->cancelConnection(); });
    }
}

void ClientOperation::setOwner(QObject* owner)
{
    m_owner = owner;
    m_hasOwner = owner != nullptr;
}

// Walks up the parents from the owner. For a button inside screen A the walk meets A, giving false
// for A but true for another screen B. An owner already destroyed reads as null and gives false.
bool ClientOperation::isAwaitedOutside(const QObject* screen) const
{
    if (!m_hasOwner || !m_owner) {
        return false;
    }
    for (const QObject* o = m_owner; o != nullptr; o = o->parent()) {
        if (o == screen) {
            return false;
        }
    }
    return true;
}

void ClientOperation::cancelUploadImageConnection()
{
    std::lock_guard lock(m_lock);
    if (m_clientCancelled.load() || m_paused.load()) {
        return;
    }
    m_paused.store(true);
    // With nothing posted yet, no later step would wake a waiter, so it settles here.
    if (!m_started) {
        settle();
        return;
    }
    auto self = std::static_pointer_cast<ClientOperation>(shared_from_this());
    runOnUploadThread([self] {
        std::lock_guard lock(self->m_lock);
        self->dropConnection();
        self->settle();
    });
}

void ClientOperation::startWithRequest(const URLRequest& request,
                                       UploadProgressBlock uploadProgress,
                                       FinishResponseBlock finishResponse)
{
    std::lock_guard lock(m_lock);
    m_uploadProgressBlock = std::move(uploadProgress);
    m_finishResponseBlock = std::move(finishResponse);
    // Set and posted under one lock, so a stop sees either an upload not started or one whose send
    // is already queued ahead of its own call.
    m_started = true;
    auto self = std::static_pointer_cast<ClientOperation>(shared_from_this());
    runOnUploadThread([self, request] { self->operationStartWithRequest(request); });
}

// An upload that settled earlier returns at once through the predicate. A cancel before
// startWithRequest does not settle, so the wait then lasts until the upload is started.
void ClientOperation::waitUntilSettled()
{
    std::unique_lock lock(m_lock);
    m_settledChanged.wait(lock, [this] { return m_settled; });
}

QByteArray ClientOperation::responseData() const
{
    std::lock_guard lock(m_lock);
    return m_responseData;
}

int ClientOperation::responseStatusCode() const
{
    std::lock_guard lock(m_lock);
    return m_statusCode;
}

quint64 ClientOperation::bytesHasRead() const
{
    std::lock_guard lock(m_lock);
    return m_bytesHasRead;
}

void ClientOperation::operationStartWithRequest(const URLRequest& request)
{
    std::unique_lock lock(m_lock);
    if (m_clientCancelled.load() || m_paused.load()) {
        // Stopped before the thread got to it: a cancel still reports, a pause stays silent.
        const bool cancelled = m_clientCancelled.load();
        lock.unlock();
        if (cancelled) {
            didFailWithError(URLLoading::cancelledError());
        }
        // After a pause, settling is left to cancelUploadImageConnection.
        return;
    }
    QNetworkReply* reply = URLLoading::send(request);
    m_connection = reply;
    // The connected handlers hold this pointer and so keep the operation alive until
    // dropConnection disconnects them.
    auto self = std::static_pointer_cast<ClientOperation>(shared_from_this());
    QObject::connect(reply, &QNetworkReply::redirected, reply,
                     [](const QUrl& url) { LPLOG(lcNet) << "willSendRequest:" << url.toString(); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                     [self] { self->didReceiveResponse(); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [self] { self->didReceiveData(); });
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                     [self](qint64 sent, qint64 total) { self->didSendBodyData(sent, total); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [self, reply] {
        const std::optional<Error> error = URLLoading::loadingError(reply);
        if (error) {
            self->didFailWithError(*error);
        } else {
            self->connectionDidFinishLoading();
        }
    });
    LPLOG(lcNet) << "operationStartWithRequest:" << request.request.url().toString();
}

void ClientOperation::cancelConnection()
{
    {
        std::lock_guard lock(m_lock);
        LPLOG(lcNet) << "cancelConnection:"
                     << (m_connection ? m_connection->url().toString() : QString());
        // No connection means the upload already ended, or the queued start saw the flag and
        // reported; going on would report twice.
        if (!m_connection) {
            return;
        }
        dropConnection();
    }
    // Blocks are called outside the lock, so a block may query the operation freely.
    didFailWithError(URLLoading::cancelledError());
}

void ClientOperation::didReceiveResponse()
{
    std::lock_guard lock(m_lock);
    if (m_connection) {
        m_statusCode = m_connection->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
}

void ClientOperation::didReceiveData()
{
    std::lock_guard lock(m_lock);
    if (m_connection) {
        const QByteArray bytes = m_connection->readAll();
        m_responseData += bytes;
        m_bytesHasRead += quint64(bytes.size());
    }
}

// Qt gives running totals, the block also wants the step: totals of 4096 then 10000 give steps of
// 4096 and 5904. A repeated or lower total is not reported, but still becomes the base for the
// next step.
void ClientOperation::didSendBodyData(qint64 totalBytesWritten, qint64 totalBytesExpectedToWrite)
{
    UploadProgressBlock block;
    qint64 written = 0;
    {
        std::lock_guard lock(m_lock);
        written = totalBytesWritten - m_bytesWritten;
        m_bytesWritten = totalBytesWritten;
        block = m_uploadProgressBlock;
    }
    if (block && written > 0) {
        block(written, totalBytesWritten, totalBytesExpectedToWrite);
    }
}

void ClientOperation::connectionDidFinishLoading()
{
    FinishResponseBlock block;
    QByteArray data;
    {
        std::lock_guard lock(m_lock);
        // Picks up bytes still unread in the reply, which must happen before dropConnection. Both
        // calls lock again, which the recursive mutex allows.
        didReceiveData();
        didReceiveResponse();
        LPLOG(lcNet) << "connectionDidFinishLoading:"
                     << (m_connection ? m_connection->url().toString() : QString());
        data = m_responseData;
        block = std::move(m_finishResponseBlock);
        dropConnection();
    }
    if (block) {
        block(data, std::nullopt);
    }
    // Settled only after the block returns, so a waiter finds the block's work done.
    std::lock_guard lock(m_lock);
    settle();
}

// Serves network errors and cancels alike, with or without a connection. The block gets no data,
// though bytes received so far stay readable through responseData.
void ClientOperation::didFailWithError(const Error& error)
{
    FinishResponseBlock block;
    {
        std::lock_guard lock(m_lock);
        LPLOG(lcNet) << "didFailWithError:" << error.localizedDescription;
        block = std::move(m_finishResponseBlock);
        dropConnection();
    }
    if (block) {
        block(std::nullopt, error);
    }
    std::lock_guard lock(m_lock);
    settle();
}

// Call with the lock held. Disconnecting comes before abort, which emits finished and would
// otherwise re-enter didFailWithError. Deletion is deferred because this can run inside one of the
// reply's own signals.
void ClientOperation::dropConnection()
{
    if (QNetworkReply* reply = m_connection.data()) {
        m_connection.clear();
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

// Call with the lock held, so that a waiter cannot miss the change between testing the flag and
// going to sleep.
void ClientOperation::settle()
{
    m_settled = true;
    m_settledChanged.notify_all();
}

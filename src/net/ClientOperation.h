#pragma once
// One request of the request layer on the shared operation queue: a block operation with a
// cancelled flag of its own. Its URL half drives one upload on the "uploadImages" thread,
// with progress, cancellation and a finish block.
#include "net/URLRequest.h"
#include "platform/Error.h"
#include "platform/Operation.h"

#include <QByteArray>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QNetworkReply;
class QThread;

class ClientOperation : public Operation
{
public:
    using UploadProgressBlock = std::function<void(qint64 bytesWritten, qint64 totalBytesWritten,
                                                   qint64 totalBytesExpectedToWrite)>;
    using FinishResponseBlock =
        std::function<void(std::optional<QByteArray> data, std::optional<Error> error)>;

    ClientOperation() = default;
    explicit ClientOperation(std::function<void(Operation&)> block) : Operation(std::move(block)) {}

    // Sets the flag only while the operation is neither finished nor already cancelled; a
    // queued operation cancelled this way never runs. A running upload ends with the
    // cancelled error (-999) through the finish block.
    void cancel() override;
    bool isCancelled() const { return m_clientCancelled.load(); }

    bool isImageUploadOperation() const { return m_isUploadImageOperation.load(); }
    void setIsUploadImageOperation(bool value) { m_isUploadImageOperation.store(value); }
    bool isPaused() const { return m_paused.load(); }
    // Stops the upload without calling the finish block; only once, and not after cancel.
    void cancelUploadImageConnection();

    // What sent the request (a screen or a part of one), when the sender named itself. Set
    // before the operation is queued; both calls belong to the main thread.
    void setOwner(QObject* owner);
    // True while the request is awaited by a live owner that is neither `screen` nor inside it:
    // a screen further down the stack, which stays when `screen` is left.
    bool isAwaitedOutside(const QObject* screen) const;

    // Sends request on the upload thread. The operation must be owned by a shared_ptr: the
    // upload keeps it alive until it ends. Both blocks run on the upload thread.
    void startWithRequest(const URLRequest& request, UploadProgressBlock uploadProgress,
                          FinishResponseBlock finishResponse);
    // Blocks the calling thread (never the upload thread) until the finish block has run or
    // the upload was stopped by cancelUploadImageConnection.
    void waitUntilSettled();

    QByteArray responseData() const;
    // The HTTP status of the response, 0 before one arrived.
    int responseStatusCode() const;
    quint64 bytesHasRead() const;

    // The one upload thread of the process, named "uploadImages", started on first use and
    // running its event loop until the process ends.
    static QThread* uploadImagesThread();

private:
    // On the upload thread, under the lock.
    void operationStartWithRequest(const URLRequest& request);
    void cancelConnection();
    void didReceiveResponse();
    void didReceiveData();
    void didSendBodyData(qint64 totalBytesWritten, qint64 totalBytesExpectedToWrite);
    void connectionDidFinishLoading();
    void didFailWithError(const Error& error);
    void dropConnection();
    void settle();

    QPointer<QObject> m_owner;
    bool m_hasOwner = false;

    std::atomic<bool> m_clientCancelled{false};
    std::atomic<bool> m_isUploadImageOperation{false};
    std::atomic<bool> m_paused{false};

    mutable std::recursive_mutex m_lock;
    std::condition_variable_any m_settledChanged;
    bool m_started = false;
    bool m_settled = false;
    QPointer<QNetworkReply> m_connection; // touched on the upload thread only
    int m_statusCode = 0;
    QByteArray m_responseData; // the in-memory output stream
    quint64 m_bytesHasRead = 0;
    qint64 m_bytesWritten = 0;
    UploadProgressBlock m_uploadProgressBlock;
    FinishResponseBlock m_finishResponseBlock;
};

using ClientOperationPtr = std::shared_ptr<ClientOperation>;

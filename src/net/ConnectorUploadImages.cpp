// The multi-image upload: images one after another through upload operations on the
// "uploadImages" thread, each awaited before the next starts.
#include "net/Client.h"
#include "net/ClientOperation.h"
#include "net/Connector.h"
#include "net/HTTPRequestItem.h"
#include "net/NetLog.h"
#include "net/RequestPresenter.h"
#include "net/RequestSession.h"
#include "net/URLRequest.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <QUrl>

namespace
{

// Sends a list of images to one address, strictly in turn, and reports once on the main queue.
// After the reachability check a single pool job runs the whole batch: uploadOne encodes an image,
// starts its operation, blocks until that has settled and sorts the result into the job's lists.
// The outcome object carries data and error from the operation's callback to the waiting thread,
// shared so that it lives as long as either side needs it. A stopped upload ends the loop and
// silences the blocks, while a failed one lets the next image go on.
struct UploadOutcome {
    std::optional<QByteArray> data;
    std::optional<Error> error;
};

URLRequest imageUploadRequest(const QString& url, const HTTPRequestItem& item)
{
    URLRequest request;
    request.request.setUrl(QUrl(url));
    request.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                 QNetworkRequest::AlwaysNetwork);
    request.request.setHeader(QNetworkRequest::ContentTypeHeader, item.ContentType);
    request.request.setHeader(QNetworkRequest::ContentLengthHeader, item.BodyData.size());
    request.httpMethod = QByteArrayLiteral("POST");
    request.httpBody = item.BodyData;
    return request;
}

// Runs on a pool thread; false when the upload was stopped by cancelAllRequest.
bool uploadOne(const QString& url, const QImage& image, int number, int count, QVariantList& stored,
               QVariantList& failed, std::optional<Error>& lastError)
{
    const HTTPRequestItem item =
        Connector::formatToFormDataWithImageData(Connector::compressImage(image));
    // Each image has a wait of its own, since the title carries its position: the second of five
    // shows "(2/5)".
    const RequestPresenter::WaitId wait = Connector::startActivityIndicatorWithTitle(
        QStringLiteral("上传中(%1/%2)").arg(number).arg(count));

    auto op = std::make_shared<ClientOperation>();
    op->setIsUploadImageOperation(true);
    Client& client = Client::shareInstance();
    {
        // Entered in the list before the start, so that a cancel arriving during the transfer
        // finds the operation. The lock covers only the list change; held across the wait below,
        // it would keep out other users of the layer for the whole upload.
        std::lock_guard lock(client.layerLock());
        client.appendUsedOperation(op);
    }
    auto outcome = std::make_shared<UploadOutcome>();
    op->startWithRequest(
        imageUploadRequest(url, item),
        [number, count](qint64, qint64 total, qint64 expected) {
            // An unknown or zero length would make the division below meaningless or fatal. With
            // 50 of 200 bytes sent it logs 25%.
            if (expected > 0) {
                LPLOG(lcNet) << "上传中(" << number << "/" << count << ") "
                             << int(total * 100 / expected) << "%";
            }
        },
        [outcome](std::optional<QByteArray> data, std::optional<Error> error) {
            outcome->data = std::move(data);
            outcome->error = std::move(error);
        });
    // Blocks this pool thread. The outcome is read only after this, when the callback no longer
    // competes for it.
    op->waitUntilSettled();
    {
        std::lock_guard lock(client.layerLock());
        client.removeUsedOperation(op.get());
    }
    // Stopped before the cancel check, so the early return leaves no overlay behind either.
    Connector::stopActivityIndicator(wait);
    if (op->isPaused() || op->isCancelled()) {
        return false;
    }

    QVariantMap reply;
    if (outcome->data) {
        // A body that is no JSON object gives an empty map. Its missing status reads as 0, so the
        // image is then counted as failed.
        reply = QJsonDocument::fromJson(*outcome->data).object().toVariantMap();
    }
    if (!outcome->error && reply.value(QStringLiteral("Status")).toInt() == 1) {
        stored << reply.value(QStringLiteral("Message"));
        return true;
    }
    // A refused upload (no error, another status) is a failure too, or the image would be lost.
    if (outcome->error) {
        // Only overwritten, never cleared: a later success keeps the earlier error, and a refusal
        // without an error leaves it as it was.
        lastError = outcome->error;
    }
    failed << image;
    // True means "go on", not "stored": one failed image does not end the batch.
    return true;
}

} // namespace

void Connector::uploadImagesWithImages(const QList<QImage>& images, ImagesResponseBlock block)
{
    uploadImagesWithImages(images, std::move(block), nullptr);
}

void Connector::uploadImagesWithImages(const QList<QImage>& images,
                                       ImagesResponseBlock successBlock,
                                       ImagesResponseBlock failureBlock)
{
    const std::optional<QVariant> school = RequestSession::current()->schoolId();
    const QString schoolId = school ? school->toString() : QString();
    const QString url =
        webHost() + QStringLiteral("/api/Avatar/FileUpload?uploadType=3&schoolId=%1").arg(schoolId);
    uploadImageWithURLPath(url, images, nullptr, std::move(successBlock), std::move(failureBlock));
}

void Connector::uploadImageWithURLPath(const QString& url, const QList<QImage>& images,
                                       ImagesResponseBlock block, ImagesResponseBlock successBlock,
                                       ImagesResponseBlock failureBlock)
{
    if (!UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("com.isReachabilityKey"))) {
        RequestPresenter::current()->showMessage(
            QStringLiteral("您当前的网络不稳定，请检查网络或稍候再试!"), QStringLiteral("确定"));
        const Error error{QStringLiteral("com.connection"), -1, QStringLiteral("无网络！"), {}};
        QVariantList all;
        // With no network nothing is tried, so the whole input is handed back as failed.
        for (const QImage& image : images) {
            all << image;
        }
        if (failureBlock) {
            // Later, as every answer is: the caller may not be ready for it inside the call.
            dispatchMain([failureBlock, all, error] { failureBlock(all, error); });
        }
        return;
    }
    // One pool thread is held for the entire batch, because uploadOne waits. On the main thread
    // that wait would freeze the interface.
    QThreadPool::globalInstance()->start([url, images, block, successBlock, failureBlock] {
        QVariantList stored;
        QVariantList failed;
        std::optional<Error> lastError;
        // Null images are skipped but still counted, so the numbers follow the list: with the
        // second of three null, the titles show 1/3 and 3/3. A skipped image appears in neither
        // result list.
        const int count = int(images.size());
        bool completed = true;
        for (int i = 0; i < count && completed; ++i) {
            if (!images.at(i).isNull()) {
                completed = uploadOne(url, images.at(i), i + 1, count, stored, failed, lastError);
            }
        }
        dispatchMain([=] {
            if (!completed) {
                return; // cancelled with every request: like them, it reports nothing
            }
            // One stored image is enough for success. With two of three stored, the blocks get the
            // two names, and only lastError can hint at the third. An empty input list ends in the
            // other branch, with an empty list and no error.
            if (!stored.isEmpty()) {
                if (block) {
                    block(stored, lastError);
                }
                if (successBlock) {
                    successBlock(stored, lastError);
                }
            } else {
                if (block) {
                    block(failed, lastError);
                }
                if (failureBlock) {
                    failureBlock(failed, lastError);
                }
            }
        });
    });
}

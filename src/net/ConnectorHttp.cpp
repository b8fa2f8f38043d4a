// The HTTP half of Connector: the post core every upload and the version check stand on, the
// multipart uploads and JPEG compression.
#include "net/Client.h"
#include "net/Connector.h"
#include "net/HTTPRequestItem.h"
#include "net/NetLog.h"
#include "net/RequestPresenter.h"
#include "net/RequestSession.h"
#include "net/URLLoading.h"
#include "net/URLRequest.h"
#include "platform/Dispatch.h"
#include "platform/LogForm.h"
#include "platform/UserDefaults.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkReply>
#include <QUrl>

#include <exception>

namespace
{

// Turns an image, a file or a voice recording into a multipart POST and gives the caller the
// reply's JSON object or an error on the main queue. The upload methods prepare the body on a
// worker of the layer's queue and enter the post core from there. The core starts the overlay,
// sends on the main thread, has the body parsed back on the queue and returns to the main queue
// for the block. The wait id travels along all these hops, because only it ends that one overlay.
// Hosts are looked up when an address is built, so an override changes later requests only.
const QString kDefaultWebHost = QStringLiteral("http://web.lumapost.net");
const QString kDefaultVersionHost = QStringLiteral("version.lumapost.net");
constexpr int kUploadTimeoutMs = 60000;
// 100 * 1024 bytes. A JPEG of exactly this size still counts as small enough.
constexpr qint64 kTargetJpegBytes = 102400;

// Hosts set at run time, shared by the setters and getters below. Null means "not set" and lets a
// getter fall through to the environment, so the getters test isNull and not isEmpty. Both strings
// are read and written under the mutex, since requests may be built on different threads.
struct HostOverrides {
    QMutex mutex;
    QString webHost;     // null until set
    QString versionHost; // null until set
};

HostOverrides& hostOverrides()
{
    static HostOverrides* o = new HostOverrides(); // lives for the process
    return *o;
}

// "http://host[:port]" without a trailing slash, whatever form it was given in.
QString normalisedWebHost(QString host)
{
    host = host.trimmed();
    // The callers append paths that begin with a slash, so a slash left here would be doubled in
    // the address.
    while (host.endsWith(u'/')) {
        host.chop(1);
    }
    if (!host.contains(QStringLiteral("://"))) {
        host.prepend(QStringLiteral("http://"));
    }
    return host;
}

QString describeHttpError(const std::optional<Error>& error)
{
    if (!error) {
        return QStringLiteral("(null)");
    }
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"")
        .arg(error->domain)
        .arg(error->code)
        .arg(error->localizedDescription);
}

// Reads the stored state and probes nothing. The observer started by checkNetworkStatus writes
// this key when the state changes, so the answer is as old as its last report.
bool isReachable()
{
    return UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("com.isReachabilityKey"));
}

Error noNetworkError()
{
    return Error{QStringLiteral("com.connection"), -1, QStringLiteral("无网络！"), {}};
}

// Uploads call the post core on a worker, and their callers expect every answer on the main
// queue.
Connector::ResponseBlock onMainQueue(Connector::ResponseBlock block)
{
    // An empty block is passed on unwrapped. Wrapped, it would look callable to the checks further
    // down, and calling it would throw std::bad_function_call.
    if (!block) {
        return block;
    }
    return [block](std::optional<QVariantMap> reply, std::optional<Error> error) {
        // The post core already answers on the main queue, so the block then runs directly.
        // Another dispatch would let completePost stop the overlay before the block has run.
        if (isMainThread()) {
            block(std::move(reply), std::move(error));
        } else {
            dispatchMain([block, reply = std::move(reply), error = std::move(error)] {
                block(reply, error);
            });
        }
    };
}

// Builds the POST for one encoded item. Type, length and body come from the same item and must
// stay together: the content type names the boundary that separates the parts of the body.
URLRequest multipartRequest(const QString& url, const HTTPRequestItem& item)
{
    URLRequest request;
    request.request.setUrl(QUrl(url));
    // An upload has to reach the service each time, so it is neither answered from a cache nor
    // stored in one.
    request.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                 QNetworkRequest::AlwaysNetwork);
    request.request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.request.setHeader(QNetworkRequest::ContentTypeHeader, item.ContentType);
    request.request.setHeader(QNetworkRequest::ContentLengthHeader, item.BodyData.size());
    request.httpMethod = QByteArrayLiteral("POST");
    request.httpBody = item.BodyData;
    request.timeoutMs = kUploadTimeoutMs;
    return request;
}

// Encodes in memory. The result of save is not looked at: a failed encoding shows only as an empty
// array, which compressImage hands on.
QByteArray jpegAt(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

// The completion of a post, on the layer's queue: the body's JSON object, if it is one.
void completePost(const QByteArray& bytes, std::optional<Error> error,
                  RequestPresenter::WaitId wait, const Connector::ResponseBlock& block)
{
    // Stays empty for an empty body, for text that is no JSON and for JSON that is no object, such
    // as a list. None of these sets an error, so a block can receive neither a reply nor an error
    // and has to allow for that.
    std::optional<QVariantMap> reply;
    try {
        if (!bytes.isEmpty()) {
            const QJsonDocument doc = QJsonDocument::fromJson(bytes);
            if (doc.isObject()) {
                reply = doc.object().toVariantMap();
            }
        }
    } catch (const std::exception& e) {
        LPLOG(lcNet) << "postDataWithPath - exception:" << e.what();
        // A reply and a parse exception are not reported together. The exception also replaces a
        // loading error that was passed in.
        reply.reset();
        error = Error{QStringLiteral("com.NSURLConnection"), -1, QString::fromUtf8(e.what()), {}};
    }
    dispatchMain([reply = std::move(reply), error = std::move(error), wait, block] {
        if (block) {
            LPLOG(lcNet) << "HTTP结果数据:" << platform::logForm(reply ? *reply : QVariantMap())
                         << " -- err:" << describeHttpError(error);
            // The block runs before the wait is stopped, so this post's overlay is still counted
            // while the caller handles the answer. An overlay the block starts itself has its own
            // id and outlives the stop below.
            block(reply, error);
        }
        // Also without a block: the overlay this post started must not stay on screen.
        if (wait != 0) {
            Connector::stopActivityIndicator(wait);
        }
    });
}

} // namespace

void Connector::setWebHost(const QString& host)
{
    HostOverrides& o = hostOverrides();
    QMutexLocker lock(&o.mutex);
    o.webHost = normalisedWebHost(host);
}

// Looks for the override first, then the environment, then the built-in host. The environment is
// read on each call and outside the lock; a value of blanks only counts as missing.
QString Connector::webHost()
{
    {
        HostOverrides& o = hostOverrides();
        QMutexLocker lock(&o.mutex);
        if (!o.webHost.isNull()) {
            return o.webHost;
        }
    }
    const QString env = qEnvironmentVariable("LUMAPOST_WEB");
    return env.trimmed().isEmpty() ? kDefaultWebHost : normalisedWebHost(env);
}

void Connector::setVersionHost(const QString& host)
{
    HostOverrides& o = hostOverrides();
    QMutexLocker lock(&o.mutex);
    o.versionHost = host.trimmed();
}

QString Connector::versionHost()
{
    {
        HostOverrides& o = hostOverrides();
        QMutexLocker lock(&o.mutex);
        if (!o.versionHost.isNull()) {
            return o.versionHost;
        }
    }
    const QString env = qEnvironmentVariable("LUMAPOST_VERSION_HOST").trimmed();
    if (!env.isEmpty()) {
        return env;
    }
    // A web side named for a standalone service answers its version check too.
    const QString web = qEnvironmentVariable("LUMAPOST_WEB").trimmed();
    return web.isEmpty() ? kDefaultVersionHost : QUrl(normalisedWebHost(web)).authority();
}

// Callable from the main thread and from workers. The checks that end the call early come before
// the overlay is started, so no wait is left without its stop.
void Connector::postDataWithPath(const URLRequest& request, bool useIndicator, const QString& title,
                                 ResponseBlock block)
{
    if (!isReachable()) {
        RequestPresenter::current()->showMessage(
            QStringLiteral("您当前的网络不稳定，请检查网络或稍候再试!"), QStringLiteral("确定"));
        if (block) {
            // Later, as every answer is: the caller may not be ready for it inside the call.
            dispatchMain([block = std::move(block)] { block(std::nullopt, noNetworkError()); });
        }
        return;
    }
    if (request.isNull()) {
        return;
    }
    // No wait (0) without the overlay.
    const RequestPresenter::WaitId wait = useIndicator ? startActivityIndicatorWithTitle(title) : 0;
    // The access manager lives on the main thread; the completion goes to the layer's queue.
    dispatchMain([request, wait, block = std::move(block)] {
        // The reply object belongs to the main thread. Body and error are therefore copied out of
        // it in the finished handler, and the worker gets only these values, not the object.
        QNetworkReply* reply = URLLoading::send(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, wait, block] {
            const QByteArray bytes = reply->readAll();
            std::optional<Error> error = URLLoading::loadingError(reply);
            // Deleted later and not at once, because this code runs inside a signal of the reply
            // itself.
            reply->deleteLater();
            Client::shareInstance().operationQueue().addOperationWithBlock(
                [bytes, error = std::move(error), wait, block] {
                    completePost(bytes, error, wait, block);
                });
        });
    });
}

void Connector::postDataWithPath(const URLRequest& request, ResponseBlock block)
{
    postDataWithPath(request, true, QString(), std::move(block));
}

void Connector::postDataWithPath(const URLRequest& request, bool useIndicator, ResponseBlock block)
{
    postDataWithPath(request, useIndicator, QString(), std::move(block));
}

void Connector::postDataWithPath(const URLRequest& request, const QString& title,
                                 ResponseBlock block)
{
    postDataWithPath(request, true, title, std::move(block));
}

// Needed for string literals: without this overload C++ would prefer the built-in conversion from
// pointer to bool over the one to QString, and a title would silently select the useIndicator
// form.
void Connector::postDataWithPath(const URLRequest& request, const char* title, ResponseBlock block)
{
    postDataWithPath(request, true, QString::fromUtf8(title), std::move(block));
}

void Connector::uploadImageWithURLPath(const QString& url, const QImage& image, ResponseBlock block)
{
    LPLOG(lcNet) << "上传图片路径:" << url;
    if (url.isEmpty() || image.isNull()) {
        return;
    }
    // Not listed among the used operations: only the queue's cancel-all reaches it.
    Client::shareInstance().operationQueue().addOperationWithBlock(
        [url, image, block = onMainQueue(std::move(block))] {
            // Encoding a large image takes time, possibly twice over in compressImage, so it is
            // done here on the worker and not in the caller's thread.
            const HTTPRequestItem item = formatToFormDataWithImageData(compressImage(image));
            postDataWithPath(multipartRequest(url, item), true,
                             QStringLiteral("图片正在上传中...."), block);
        });
}

void Connector::uploadFileWithURLPath(const QString& url, const QImage& image, ResponseBlock block)
{
    LPLOG(lcNet) << "上传文件路径:" << url;
    if (url.isEmpty() || image.isNull()) {
        return;
    }
    Client::shareInstance().operationQueue().addOperationWithBlock(
        [url, image, block = onMainQueue(std::move(block))] {
            const HTTPRequestItem item = formatToFormDataWithImageData(compressImage(image));
            // Same body as uploadImageWithURLPath makes, but sent without the overlay, so the
            // title is unused.
            postDataWithPath(multipartRequest(url, item), false, QString(), block);
        });
}

void Connector::uploadFileWithURLPath(const QString& url, const QByteArray& file,
                                      ResponseBlock block)
{
    LPLOG(lcNet) << "上传文件路径:" << url;
    if (url.isEmpty() || file.isEmpty()) {
        return;
    }
    Client::shareInstance().operationQueue().addOperationWithBlock(
        [url, file, block = onMainQueue(std::move(block))] {
            // The bytes go out as given; only images are compressed.
            const HTTPRequestItem item = formatToFormDataWithFileData(file, false);
            postDataWithPath(multipartRequest(url, item), false, QString(), block);
        });
}

void Connector::uploadAvatarWithUserId(int userId, const QImage& image, ResponseBlock block)
{
    const QString url =
        webHost() + QStringLiteral("/api/Avatar/FileUploadAvatar?uid=%1").arg(userId);
    uploadImageWithURLPath(url, image, std::move(block));
}

void Connector::uploadImageWithImage(const QImage& image, ResponseBlock block)
{
    const std::optional<QVariant> school = RequestSession::current()->schoolId();
    // Without a school the parameter stays in the address with an empty value.
    const QString schoolId = school ? school->toString() : QString();
    const QString url =
        webHost() + QStringLiteral("/api/Avatar/FileUpload?uploadType=3&schoolId=%1").arg(schoolId);
    uploadImageWithURLPath(url, image, std::move(block));
}

void Connector::uploadAudioWithAudio(const QByteArray& audio, ResponseBlock block)
{
    uploadFileWithURLPath(webHost() + QStringLiteral("/api/Avatar/FileUploadVoice?id=1"), audio,
                          std::move(block));
}

void Connector::uploadAudioWithAudio(const QByteArray& audio, const QString& url,
                                     const QString& uid, const QString& imei, ResponseBlock block)
{
    // The parameters go in as given, not escaped.
    const QString path =
        webHost() +
        QStringLiteral("/api/Avatar/FileUploadVoice?uid=%1&imei=%2&url=%3").arg(uid, imei, url);
    // All three values went in through one arg call, which replaces the markers in a single pass.
    // Chained calls would take a "%2" inside an earlier value for a marker.
    uploadFileWithURLPath(path, audio, std::move(block));
}

void Connector::avatarAddressWithUserId(int userId, ResponseBlock block)
{
    URLRequest request;
    request.request.setUrl(
        QUrl(webHost() + QStringLiteral("/api/Avatar/AvatarUrl?uid=%1").arg(userId)));
    request.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                 QNetworkRequest::PreferNetwork);
    request.httpMethod = QByteArrayLiteral("POST");
    request.timeoutMs = kUploadTimeoutMs;
    // The user id is in the address and there is no body to encode, so this calls the core
    // directly, with the overlay on and no title.
    postDataWithPath(request, std::move(block));
}

QByteArray Connector::compressImage(const QImage& image)
{
    return compressImage(image, 1.0);
}

QByteArray Connector::compressImage(const QImage& image, double compressQualityRate)
{
    Q_UNUSED(compressQualityRate) // callers pass 0.05 or 1.0; the size target decides alone
    if (image.isNull()) {
        return {};
    }
    QByteArray full = jpegAt(image, 100);
    const qint64 length = full.size();
    if (length <= kTargetJpegBytes) {
        return full; // also the empty result of a failed encoding
    }
    // One estimate, not a search: the size is taken to shrink in step with the quality. 409600
    // bytes give 102400 / 409600 = 0.25, so the image is encoded again at quality 25. Real sizes
    // do not follow this exactly, so the result can still lie above the target.
    const double quality = double(kTargetJpegBytes) / double(length); // 0..1
    return jpegAt(image, qRound(quality * 100.0));
}

HTTPRequestItem Connector::formatToFormDataWithImageData(const QByteArray& imageData)
{
    return formatToFormDataWithFileData(imageData, true);
}

HTTPRequestItem Connector::formatToFormDataWithFileData(const QByteArray& fileData, bool isImage)
{
    return HTTPRequestItem::fileItem(fileData, isImage);
}

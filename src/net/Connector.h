#pragma once
// The request layer: sends a request dictionary as JSON through the gate protocol on the
// shared operation queue and hands the parsed reply, or an error, to the caller's block.
// Also the progress overlay, the password digest and the logged-in-elsewhere handling.
#include "net/Reply.h"
#include "net/RequestPresenter.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class QObject;

class Connector
{
public:
    using ResponseBlock =
        std::function<void(std::optional<QVariantMap> reply, std::optional<Error> error)>;

    Connector() = delete;

    // Overlay on, asynchronous, error alert on.
    static void writeDataWithParameter(const QVariantMap& params, ResponseBlock block);
    static void writeDataWithParameter(const QVariantMap& params, bool useIndicator,
                                       ResponseBlock block);
    static void writeDataWithParameter(const QVariantMap& params, bool useIndicator,
                                       bool asynchronous, ResponseBlock block);
    // The block runs on a worker thread of the layer's queue.
    static void writeDataSynchronousWithParameter(const QVariantMap& params, ResponseBlock block);
    static void writeDataAndDonotUseErrorAlertViewWithParameter(const QVariantMap& params,
                                                                ResponseBlock block);
    static void writeDataAndDonotUseErrorAlertViewWithParameter(const QVariantMap& params,
                                                                bool useIndicator,
                                                                bool asynchronous,
                                                                ResponseBlock block);
    // The core every other send operation ends in. The block never runs inside the call, also
    // when the request is refused at once (no network): always later, as a reply would. The
    // reply's context is read by `readContext` where it takes it.
    static void writeDataWithParameter(const QVariantMap& params, bool useIndicator,
                                       bool asynchronous, bool useErrorAlertView,
                                       ResponseBlock block, ContextReader readContext = {},
                                       QObject* owner = nullptr);

    // Cancels every request: none of their blocks is called, all overlays go.
    static void cancelAllRequest();
    // The back button's cancel of a screen being left: as cancelAllRequest, except for the
    // requests whose owner lives on outside that screen. A screen further down the stack that
    // sent a request as it showed again (its counts, its list) still gets the answer: cancelled,
    // it would wait for it for as long as it lives.
    static void cancelRequestsLeftBy(QObject* screen);
    // The password digest: MD5 as lowercase hex, less its first four characters.
    static QString MD5Encode(const QString& text);

    // The progress overlay and the network activity indicator; callable from any thread, the
    // work is done on the main queue. Each start is a wait of its own, over the screen on top
    // when the work is done, and only its own stop ends it: the end of a request whose screen
    // has gone never takes away the overlay of the screen that waits now.
    static RequestPresenter::WaitId startActivityIndicator();
    // owner, when given, is what sent the request: its wait shows only while its screen is the
    // one on top (see RequestPresenter::startIndicator), and not at all once owner has gone.
    static RequestPresenter::WaitId startActivityIndicatorWithTitle(const QString& title,
                                                                    QObject* owner = nullptr);
    static void stopActivityIndicator(RequestPresenter::WaitId wait);
    // A failed wait: it ends with every other wait over its screen.
    static void stopActivityIndicatorWithItsOverlay(RequestPresenter::WaitId wait);
    static void stopAllActivityIndicator();

    // Gives the socket client the gate address (the first one set wins there).
    static void connectServer();
    // The reply with its "context" text replaced by its parse.
    static QVariantMap dealWithInternalContext(const QVariantMap& reply);
    // The "com.network.error" error for a reply that did not parse as a JSON object.
    static Error netErrorWithResponse(const QByteArray& response);
    // Whether a failed request surely never reached the service: no network at send time,
    // parameters that could not be sent, or a gate or work server that could not be reached.
    static bool nothingSent(const Error& error);
    // The account was logged in elsewhere: notice, then end the session.
    static void accountOffline();
    // Starts watching reachability and keeps "com.isReachabilityKey" up to date.
    static void checkNetworkStatus();

    // The gate address: from setGateAddress, else LUMAPOST_GATE ("host:port"), else the
    // compiled-in host and port 21001.
    static void setGateAddress(const QString& host, quint16 port);
    static QString gateHost();
    static quint16 gatePort();

    // True when params holds only JSON values (texts, finite numbers, booleans, null, lists
    // and maps of them).
    static bool isValidJSONObject(const QVariantMap& params);

    // HTTP transfers to the web host and the version-check host (URLRequest in
    // net/URLRequest.h, HTTPRequestItem in net/HTTPRequestItem.h, QImage in <QImage>).
    using DataResponseBlock =
        std::function<void(std::optional<QByteArray> data, std::optional<Error> error)>;
    using VersionBlock = std::function<void(const QString& version)>;
    // Multi-image upload: the stored file names, or the images that failed, and the last error.
    using ImagesResponseBlock =
        std::function<void(const QVariantList& list, std::optional<Error> error)>;

    // "http://" + host without a trailing slash: setWebHost, else LUMAPOST_WEB, else built in.
    static void setWebHost(const QString& host);
    static QString webHost();
    // Host (and port) of the version check: setVersionHost, else LUMAPOST_VERSION_HOST, else
    // the host of LUMAPOST_WEB, else built in.
    static void setVersionHost(const QString& host);
    static QString versionHost();

    // The post core: JSON reply object (or none) and the loading error, on the main queue.
    static void postDataWithPath(const struct URLRequest& request, bool useIndicator,
                                 const QString& title, ResponseBlock block);
    static void postDataWithPath(const URLRequest& request, ResponseBlock block);
    static void postDataWithPath(const URLRequest& request, bool useIndicator, ResponseBlock block);
    static void postDataWithPath(const URLRequest& request, const QString& title,
                                 ResponseBlock block);
    static void postDataWithPath(const URLRequest& request, const char* title, ResponseBlock block);

    static void uploadImageWithURLPath(const QString& url, const class QImage& image,
                                       ResponseBlock block);
    static void uploadFileWithURLPath(const QString& url, const QImage& image, ResponseBlock block);
    static void uploadFileWithURLPath(const QString& url, const QByteArray& file,
                                      ResponseBlock block);
    static void uploadAvatarWithUserId(int userId, const QImage& image, ResponseBlock block);
    static void uploadImageWithImage(const QImage& image, ResponseBlock block);
    static void uploadAudioWithAudio(const QByteArray& audio, ResponseBlock block);
    static void uploadAudioWithAudio(const QByteArray& audio, const QString& url,
                                     const QString& uid, const QString& imei, ResponseBlock block);
    static void avatarAddressWithUserId(int userId, ResponseBlock block);
    static void uploadImagesWithImages(const QList<QImage>& images, ImagesResponseBlock block);
    static void uploadImagesWithImages(const QList<QImage>& images,
                                       ImagesResponseBlock successBlock,
                                       ImagesResponseBlock failureBlock);
    static void uploadImageWithURLPath(const QString& url, const QList<QImage>& images,
                                       ImagesResponseBlock block, ImagesResponseBlock successBlock,
                                       ImagesResponseBlock failureBlock);

    // JPEG aiming at about 100 KB; the rate does not influence the result.
    static QByteArray compressImage(const QImage& image);
    static QByteArray compressImage(const QImage& image, double compressQualityRate);
    static struct HTTPRequestItem formatToFormDataWithImageData(const QByteArray& imageData);
    static HTTPRequestItem formatToFormDataWithFileData(const QByteArray& fileData, bool isImage);

    static void checkVersion();
    static void checkVersionWithBlock(VersionBlock block);
    // A voice message is at most 15 s of AMR-NB, about 24 KB: a larger body is no voice message
    // and its download is given up.
    static constexpr qint64 kMaxVoiceBytes = 64 * 1024;
    // Fetches a voice file (time-out 60 s, no local cache): the block gets the bytes, or none
    // and the error. An address that cannot be fetched is answered with an error too.
    static void downloadAudio(const QString& url, DataResponseBlock block);
    // Whether the file was stored whole, and the error.
    using FileResponseBlock = std::function<void(bool stored, std::optional<Error> error)>;
    // The same, written to path as it arrives; the file appears whole or not at all. A transfer
    // whose owner goes is given up and never answers.
    static void downloadAudioToFile(QObject* owner, const QString& url, const QString& path,
                                    FileResponseBlock block);
};

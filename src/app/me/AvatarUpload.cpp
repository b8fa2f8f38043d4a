#include "app/me/AvatarUpload.h"

#include "app/AppLog.h"
#include "app/login/LoginRequests.h"
#include "app/me/MeScreen.h"
#include "net/Connector.h"
#include "net/HTTPRequestItem.h"
#include "net/RequestPresenter.h"
#include "net/URLLoading.h"
#include "net/URLRequest.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "session/BaseUser.h"
#include "session/UserBaseInfo.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QHash>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <memory>
#include <optional>

namespace
{

// The reply wait of every upload, and how long an unanswered one is kept past it for a late
// answer, as a write to the gate is.
constexpr int kReplyWaitMs = 60000;
constexpr int kKeptMs = 5 * 60000;
int g_replyWaitMs = kReplyWaitMs;
int g_keptMs = kKeptMs;

const QString kUploadTitle = QStringLiteral("图片正在上传中....");

struct Choice {
    QPointer<QObject> owner;
    QImage edited;
};

// The uploads of one user's avatar.
struct Uploads {
    bool open = false;
    // The picture chosen while the upload was open, and the sign it waits under.
    std::optional<Choice> waiting;
    RequestPresenter::WaitId waitSign = 0;
    // The last upload ended with no answer: what the service holds is unknown.
    bool unknown = false;
};

// By what they write: the avatar of one user.
Uploads& uploadsOf(const QString& uid)
{
    static QHash<QString, Uploads> all;
    return all[WriteSubject::of(QStringLiteral("avatar"), uid)];
}

// Nothing of the upload reached the web side: no network, or no connection made.
bool nothingSent(const Error& error)
{
    return error.domain == QLatin1String("com.connection") ||
           (error.domain == URLLoading::errorDomain() &&
            (error.code == URLLoading::kCannotConnectToHost ||
             error.code == URLLoading::kCannotFindHost));
}

URLRequest avatarRequest(const QString& uid, const QByteArray& jpeg)
{
    const HTTPRequestItem item = Connector::formatToFormDataWithImageData(jpeg);
    URLRequest request;
    request.request.setUrl(
        QUrl(Connector::webHost() +
             QStringLiteral("/api/Avatar/FileUploadAvatar?uid=%1").arg(uid.toLongLong())));
    request.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                 QNetworkRequest::AlwaysNetwork);
    request.request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.request.setHeader(QNetworkRequest::ContentTypeHeader, item.ContentType);
    request.request.setHeader(QNetworkRequest::ContentLengthHeader, item.BodyData.size());
    request.httpMethod = QByteArrayLiteral("POST");
    request.httpBody = item.BodyData;
    // Past the reply wait the exchange stays open for a late answer.
    request.timeoutMs = g_replyWaitMs + g_keptMs;
    return request;
}

void tellUnknown()
{
    RequestPresenter::current()->showMessage(WriteFlow::unknownOutcomeText(),
                                             QStringLiteral("确定"));
}

void avatarChanged()
{
    NotificationCenter::defaultCenter().postNotification(AvatarUpload::changedNotification());
}

void send(const QString& uid, const Choice& choice);

// The upload for uid has ended: the picture chosen meanwhile goes now.
void ended(const QString& uid)
{
    Uploads& state = uploadsOf(uid);
    state.open = false;
    if (const std::optional<Choice> next = std::exchange(state.waiting, std::nullopt)) {
        const RequestPresenter::WaitId sign = std::exchange(state.waitSign, 0);
        send(uid, *next);
        if (sign) {
            // After the send's own sign has started, so that the sign does not go in between.
            Connector::stopActivityIndicator(sign);
        }
    }
}

void send(const QString& uid, const Choice& choice)
{
    uploadsOf(uid).open = true;
    const QImage edited = choice.edited;
    const RequestPresenter::WaitId sign =
        Connector::startActivityIndicatorWithTitle(kUploadTitle, choice.owner.data());
    struct Exchange {
        bool answered = false;
        bool givenUp = false;
    };
    auto exchange = std::make_shared<Exchange>();
    // The reply wait: past it the user is told, and the screen is free again.
    dispatchAfter(g_replyWaitMs, [exchange, sign] {
        if (exchange->answered) {
            return;
        }
        exchange->givenUp = true;
        Connector::stopActivityIndicator(sign);
        tellUnknown();
    });
    const auto answered = [uid, edited, exchange, sign](std::optional<QVariantMap> reply,
                                                        std::optional<Error> error) {
        exchange->answered = true;
        if (!exchange->givenUp) {
            Connector::stopActivityIndicator(sign);
        }
        Uploads& state = uploadsOf(uid);
        if (reply) {
            state.unknown = false;
            // A refused upload changes nothing, as the upload's own rule has it; a stored one
            // shows where the user is, also when it lands late.
            if (MeScreen::storeAvatarReply(edited, *reply)) {
                avatarChanged();
            }
        } else if (error && nothingSent(*error)) {
            // Nothing reached the web side (the request layer told a missing network).
            LPLOG(lcApp) << "avatar upload not sent:" << error->localizedDescription;
        } else {
            // It went out and no answer came: the picture may be stored all the same.
            if (!exchange->givenUp) {
                tellUnknown();
            }
            state.unknown = true;
            avatarChanged();
        }
        ended(uid);
    };
    // The picture is compressed off the main thread, as every upload's is.
    QThreadPool::globalInstance()->start([uid, edited, answered] {
        const QByteArray jpeg = Connector::compressImage(edited);
        dispatchMain([uid, jpeg, answered] {
            Connector::postDataWithPath(avatarRequest(uid, jpeg), false, QString(), answered);
        });
    });
}

} // namespace

void AvatarUpload::start(QObject* owner, const QString& uid, const QImage& edited)
{
    Uploads& state = uploadsOf(uid);
    if (!state.open) {
        send(uid, {owner, edited});
        return;
    }
    // Sent now, the older picture could be stored after it: it waits for the open upload.
    state.waiting = Choice{owner, edited};
    const RequestPresenter::WaitId previous = std::exchange(
        state.waitSign, Connector::startActivityIndicatorWithTitle(kUploadTitle, owner));
    if (previous) {
        Connector::stopActivityIndicator(previous);
    }
}

bool AvatarUpload::isOpen(const QString& uid)
{
    const Uploads& state = uploadsOf(uid);
    return state.open || state.waiting;
}

void AvatarUpload::readAgainIfUnknown(QObject* owner, const QString& uid)
{
    const Uploads& state = uploadsOf(uid);
    if (!state.unknown || state.open || state.waiting) {
        return;
    }
    RequestOptions quietly;
    quietly.useIndicator = false;
    quietly.useErrorAlertView = false;
    LoginRequests::requestBaseInfo(
        owner, uid,
        [uid](const Result<std::shared_ptr<UserBaseInfo>>& read) {
            if (!read.value || !*read.value) {
                return; // asked again at the next showing
            }
            Uploads& state = uploadsOf(uid);
            if (!state.unknown || state.open || state.waiting) {
                return; // an upload answered, or went, meanwhile: that one tells
            }
            state.unknown = false;
            BaseUser& session = BaseUser::shareInstance();
            auto info = session.baseInfo();
            if (!info) {
                info = std::make_shared<UserBaseInfo>();
                session.setBaseInfo(info);
            }
            const std::shared_ptr<UserBaseInfo>& held = *read.value;
            if (info->img() == held->img() && info->img_thumbnail() == held->img_thumbnail()) {
                return;
            }
            info->setImg(held->img());
            info->setImg_thumbnail(held->img_thumbnail());
            BaseUser::saveBaseUser();
            avatarChanged();
        },
        quietly);
}

QString AvatarUpload::changedNotification()
{
    return QStringLiteral("lumapost.avatarChanged");
}

void AvatarUpload::setWaitsForTesting(int replyWaitMs, int keptMs)
{
    g_replyWaitMs = replyWaitMs < 0 ? kReplyWaitMs : replyWaitMs;
    g_keptMs = keptMs < 0 ? kKeptMs : keptMs;
}

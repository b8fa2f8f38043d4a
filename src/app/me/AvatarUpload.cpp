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
#include "write/PressJournal.h"
#include "write/UnknownOutcomeAlert.h"
#include "write/WriteExchanges.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <memory>
#include <optional>
#include <utility>

namespace
{

// The reply wait of every upload, and how long an unanswered one is kept past it for a late
// answer, as a write to the gate is.
constexpr int kReplyWaitMs = 60000;
constexpr int kKeptMs = 5 * 60000;
int g_replyWaitMs = kReplyWaitMs;
int g_keptMs = kKeptMs;

const QString kUploadTitle = QStringLiteral("图片正在上传中....");

// What an upload writes: the avatar of one user.
QString subjectOf(const QString& uid)
{
    return WriteSubject::of(QStringLiteral("avatar"), uid);
}

// The sign a chosen picture waits under for its turn; it goes with its holder, when the picture
// goes (after the upload's own sign has started) or when a later choice replaces it.
class WaitSign
{
public:
    WaitSign(QObject* owner, const QString& title)
        : m_id(Connector::startActivityIndicatorWithTitle(title, owner))
    {
    }
    ~WaitSign() { Connector::stopActivityIndicator(m_id); }
    WaitSign(const WaitSign&) = delete;
    WaitSign& operator=(const WaitSign&) = delete;

private:
    RequestPresenter::WaitId m_id;
};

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

void avatarChanged()
{
    NotificationCenter::defaultCenter().postNotification(AvatarUpload::changedNotification());
}

// Sends the upload, whose exchange sent lists among the open writes (the web side's upload goes
// past the request layer, which lists the gate's writes itself).
void send(const QString& uid, const QPointer<QObject>& owner, const QImage& edited,
          const std::shared_ptr<WriteExchanges>& sent)
{
    const QString subject = subjectOf(uid);
    const RequestPresenter::WaitId sign =
        Connector::startActivityIndicatorWithTitle(kUploadTitle, owner.data());
    struct Exchange {
        std::shared_ptr<OpenExchange> open;
        bool answered = false;
        bool givenUp = false;
    };
    auto exchange = std::make_shared<Exchange>();
    exchange->open = OpenExchange::enlist();
    // Ends once the answer has been taken in, so that a picture chosen meanwhile goes after it.
    const auto end = [exchange](bool answered) {
        if (exchange->open) {
            exchange->open->markEnded(answered);
        }
    };
    // The reply wait: past it the user is told, and the screen is free again; the exchange stays
    // open for a late answer.
    dispatchAfter(g_replyWaitMs, [exchange, sign, sent, subject] {
        if (exchange->answered) {
            return;
        }
        exchange->givenUp = true;
        if (exchange->open) {
            exchange->open->markKept();
        }
        Connector::stopActivityIndicator(sign);
        UnknownOutcomeAlert::tell(*sent, subject);
    });
    const auto answered = [subject, edited, exchange, sign, sent,
                           end](std::optional<QVariantMap> reply, std::optional<Error> error) {
        exchange->answered = true;
        if (!exchange->givenUp) {
            Connector::stopActivityIndicator(sign);
        }
        SessionWrites& writes = BaseUser::shareInstance().writes();
        if (reply) {
            writes.setUnknown(subject, false);
            // A refused upload changes nothing, as the upload's own rule has it; a stored one
            // shows where the user is, also when it lands late.
            if (MeScreen::storeAvatarReply(edited, *reply)) {
                avatarChanged();
            }
            end(true);
        } else if (error && nothingSent(*error)) {
            // Nothing reached the web side (the request layer told a missing network).
            LPLOG(lcApp) << "avatar upload not sent:" << error->localizedDescription;
            end(false);
        } else {
            // It went out and no answer came: the picture may be stored all the same.
            if (!exchange->givenUp) {
                UnknownOutcomeAlert::tell(*sent, subject);
            }
            writes.setUnknown(subject, true);
            avatarChanged();
            end(false);
        }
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
    const QString subject = subjectOf(uid);
    // Sent now, an older picture still open could be stored after it: it waits for that one,
    // under the sign, and a later choice replaces it. One of the last run that may still be
    // stored is waited for too, until it can no longer be (no read tells which picture the
    // web side holds): the sign says so, since that wait may take minutes; back leaves it.
    std::shared_ptr<WaitSign> waits;
    PressJournal& journal = PressJournal::shared();
    if (journal.mustWaitForLastRun(subject)) {
        waits = std::make_shared<WaitSign>(owner, WriteFlow::lastRunWaitText());
    } else if (journal.isBusy(subject)) {
        waits = std::make_shared<WaitSign>(owner, kUploadTitle);
    }
    PressJournal::shared().sendLatest(
        subject,
        [guard = QPointer<QObject>(owner), uid, edited,
         waits](const std::shared_ptr<WriteExchanges>& sent) { send(uid, guard, edited, sent); },
        {true, true, subject, false}, false);
}

bool AvatarUpload::isOpen(const QString& uid)
{
    return PressJournal::shared().isBusy(subjectOf(uid));
}

void AvatarUpload::readAgainIfUnknown(QObject* owner, const QString& uid)
{
    const QString subject = subjectOf(uid);
    const auto unknown = [subject] {
        return BaseUser::shareInstance().writes().isUnknown(subject) &&
               !PressJournal::shared().isBusy(subject);
    };
    if (!unknown()) {
        return;
    }
    RequestOptions quietly;
    quietly.useIndicator = false;
    quietly.useErrorAlertView = false;
    // The id goes as the login reply gave it, a number.
    LoginRequests::requestBaseInfo(
        owner, uid.toLongLong(),
        [subject, unknown](const Result<std::shared_ptr<UserBaseInfo>>& read) {
            if (!read.value || !*read.value) {
                return; // asked again at the next showing
            }
            if (!unknown()) {
                return; // an upload answered, or went, meanwhile: that one tells
            }
            BaseUser& session = BaseUser::shareInstance();
            session.writes().setUnknown(subject, false);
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

#include "net/RequestCapture.h"

#include "net/Client.h"
#include "platform/Dispatch.h"

RequestCapture::RequestCapture(Mode mode) : m_mode(mode)
{
    if (isMainThread()) {
        Client& client = Client::shareInstance();
        m_outer = client.requestCapture();
        client.setRequestCapture(this);
    }
}

RequestCapture::~RequestCapture()
{
    if (isMainThread() && Client::shareInstance().requestCapture() == this) {
        Client::shareInstance().setRequestCapture(m_outer);
    }
}

bool RequestCapture::take(Request&& request)
{
    // A watching capture copies the request and lets it go on to the captures around it: a
    // write that watches what it sends may itself be sent under another that watches, or only
    // asked what it would send.
    for (RequestCapture* capture = isMainThread() ? Client::shareInstance().requestCapture()
                                                  : nullptr;
         capture; capture = capture->m_outer) {
        capture->m_params.append(request.params);
        if (capture->m_mode == Mode::Watch) {
            Request copy;
            copy.params = request.params;
            copy.useIndicator = request.useIndicator;
            copy.asynchronous = request.asynchronous;
            copy.useErrorAlertView = request.useErrorAlertView;
            copy.readContext = request.readContext;
            capture->m_requests.append(std::move(copy));
            continue;
        }
        if (capture->m_mode == Mode::Keep) {
            capture->m_requests.append(std::move(request));
        }
        // A dry run's block goes unrun: nothing was sent, and nothing answers.
        return true;
    }
    return false;
}

bool RequestCapture::isCapturing()
{
    for (const RequestCapture* capture = isMainThread() ? Client::shareInstance().requestCapture()
                                                        : nullptr;
         capture; capture = capture->m_outer) {
        if (capture->m_mode != Mode::Watch) {
            return true;
        }
    }
    return false;
}

void RequestCapture::markNested()
{
    for (RequestCapture* capture = isMainThread() ? Client::shareInstance().requestCapture()
                                                  : nullptr;
         capture; capture = capture->m_outer) {
        capture->m_nested = true;
    }
}

void RequestCapture::madeAnew(const QString& key)
{
    for (RequestCapture* capture = isMainThread() ? Client::shareInstance().requestCapture()
                                                  : nullptr;
         capture; capture = capture->m_outer) {
        if (!capture->m_madeAnew.contains(key)) {
            capture->m_madeAnew.append(key);
        }
    }
}

QList<QVariantMap> RequestCapture::params() const
{
    return m_params;
}

namespace
{
// Keys of the service's pairs whose values each send makes anew rather than the user: a
// homework's random temp id, and the moments of sending that leave notes, likes, comments and
// growth records carry.
const QStringList& keysMadePerSend()
{
    static const QStringList keys{
        QStringLiteral("tempid"),       QStringLiteral("leave_date"),
        QStringLiteral("amazing_date"), QStringLiteral("amazing_time"),
        QStringLiteral("comment_time"), QStringLiteral("create_time"),
        QStringLiteral("check_time"),
    };
    return keys;
}

QVariantMap withoutPerSend(QVariantMap map, const QStringList& alsoMadeAnew)
{
    for (const QString& key : keysMadePerSend() + alsoMadeAnew) {
        map.remove(key);
    }
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->typeId() == QMetaType::QVariantMap) {
            *it = withoutPerSend(it->toMap(), alsoMadeAnew);
        }
    }
    return map;
}
} // namespace

QList<QVariantMap> RequestCapture::paramsAsAsked() const
{
    QList<QVariantMap> asked;
    for (const QVariantMap& params : m_params) {
        asked.append(withoutPerSend(params, m_madeAnew));
    }
    return asked;
}

QList<RequestCapture::Request> RequestCapture::takeRequests()
{
    return std::exchange(m_requests, {});
}

void RequestCapture::send(QList<Request> requests, bool quietly)
{
    for (Request& request : requests) {
        // An owner that has gone leaves no screen to wait over.
        const bool ownerGone = request.hasOwner && !request.owner;
        Connector::writeDataWithParameter(
            request.params, request.useIndicator && !quietly && !ownerGone, request.asynchronous,
            request.useErrorAlertView, std::move(request.block), std::move(request.readContext),
            request.owner.data());
    }
}

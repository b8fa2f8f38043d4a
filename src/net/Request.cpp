#include "net/Request.h"

#include "net/Client.h"
#include "net/Connector.h"
#include "net/RequestCapture.h"
#include "platform/Dispatch.h"

Error Request::invalidParametersError()
{
    return Error{QStringLiteral("com.request.parameters"), -1, QStringLiteral("请求参数无效"), {}};
}

void Request::send(QObject* owner, const QVariantMap& params, RequestOptions options,
                   ReplyBlock block)
{
    Q_ASSERT(!owner || options.asynchronous);
    QObject* const sender = options.asynchronous ? owner : nullptr;
    // A write's answer is judged even after its screen has gone, so that what the service made
    // of it is known (a record made, over which the same content pressed again is asked about);
    // what follows the judgement is guarded by whoever waits for it (the write flow).
    const bool write = isMainThread() && (Client::shareInstance().writeScope() != nullptr ||
                                          RequestCapture::isCapturing());
    ReplyBlock tied = tie(write ? nullptr : sender, std::move(block));
    if (!Connector::isValidJSONObject(params)) {
        // The request layer drops such a request without a word; its caller, often a write
        // holding its screen's button, still needs an answer.
        if (tied && options.asynchronous) {
            dispatchMain([tied] { tied(Reply{std::nullopt, invalidParametersError()}); });
        }
        return;
    }
    Connector::writeDataWithParameter(
        params, options.useIndicator, options.asynchronous, options.useErrorAlertView,
        [tied = std::move(tied)](std::optional<QVariantMap> reply, std::optional<Error> error) {
            if (tied) {
                tied(Reply{std::move(reply), std::move(error)});
            }
        },
        std::move(options.readContext), sender);
}

QVariantMap Request::make(int command, int command2, const QVariantMap& context)
{
    return {{QStringLiteral("command"), command},
            {QStringLiteral("command2"), command2},
            {QStringLiteral("context"), context}};
}

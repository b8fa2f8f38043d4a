#include "net/Request.h"

#include "net/Connector.h"

void Request::send(QObject* owner, const QVariantMap& params, RequestOptions options,
                   ReplyBlock block)
{
    Q_ASSERT(!owner || options.asynchronous);
    ReplyBlock tied = tie(options.asynchronous ? owner : nullptr, std::move(block));
    Connector::writeDataWithParameter(
        params, options.useIndicator, options.asynchronous, options.useErrorAlertView,
        [tied = std::move(tied)](std::optional<QVariantMap> reply, std::optional<Error> error) {
            if (tied) {
                tied(Reply{std::move(reply), std::move(error)});
            }
        });
}

QVariantMap Request::make(int command, int command2, const QVariantMap& context)
{
    return {{QStringLiteral("command"), command},
            {QStringLiteral("command2"), command2},
            {QStringLiteral("context"), context}};
}

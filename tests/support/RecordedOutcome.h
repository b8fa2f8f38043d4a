#pragma once
// What a request's block received, recorded for a test to read once the block has run: the
// reply, the error, how many times it ran and whether it ran on the main thread.
#include "net/Connector.h"
#include "platform/Dispatch.h"

#include <QString>
#include <QVariantMap>
#include <atomic>
#include <memory>
#include <optional>

namespace testsupport
{

// The request layer's text for a failed exchange.
inline const QString kUnstableNetworkText =
    QStringLiteral("您当前的网络不稳定，请检查网络或稍候再试!");

struct Outcome {
    std::atomic<int> calls{0};
    std::optional<QVariantMap> reply;
    std::optional<Error> error;
    std::atomic<bool> onMainThread{false};
};
using OutcomePtr = std::shared_ptr<Outcome>;

inline Connector::ResponseBlock recordInto(const OutcomePtr& outcome)
{
    return [outcome](std::optional<QVariantMap> reply, std::optional<Error> error) {
        outcome->reply = std::move(reply);
        outcome->error = std::move(error);
        outcome->onMainThread = isMainThread();
        ++outcome->calls;
    };
}

} // namespace testsupport

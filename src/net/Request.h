#pragma once
// Sends a request through Connector and ties its reply to an owner (usually a screen): once
// the owner is gone the reply block is not called, so call sites need no guard of their own.
#include "net/Reply.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <utility>

class Request
{
public:
    Request() = delete;

    // owner nullptr: no tie, the block always runs. The block runs at most once and never
    // inside this call, so the caller may build what it touches after sending; a cancelled
    // request gets no call, parameters that are not JSON get invalidParametersError() and
    // are not sent. Synchronous requests
    // (options.asynchronous false) take no owner: their block runs on a worker thread, where
    // the owner's lifetime cannot be checked safely.
    static void send(QObject* owner, const QVariantMap& params, RequestOptions options,
                     ReplyBlock block);
    static void send(QObject* owner, const QVariantMap& params, ReplyBlock block)
    {
        send(owner, params, RequestOptions(), std::move(block));
    }

    // The error of a request whose parameters are not JSON: nothing was sent.
    static Error invalidParametersError();

    // The request dictionary of a command pair.
    static QVariantMap make(int command, int command2, const QVariantMap& context);

    // The block, to be run only while owner lives (owner nullptr: always). For builders that
    // do their own work on a reply and then hand a result to their caller's block.
    template <class... Args>
    static std::function<void(Args...)> tie(QObject* owner, std::function<void(Args...)> block)
    {
        if (!block) {
            return {};
        }
        if (!owner) {
            return block;
        }
        // Once the owner has gone the block goes too, at its first unanswered call: a write's
        // request may be kept for a late answer, and what the block drops unrun tells its end.
        auto held = std::make_shared<std::function<void(Args...)>>(std::move(block));
        return [guard = QPointer<QObject>(owner), held](Args... args) {
            if (guard && *held) {
                (*held)(std::forward<Args>(args)...);
            } else {
                *held = nullptr;
            }
        };
    }
};

#pragma once
// The one shape in which replies reach request builders and screens: the reply dictionary or
// nothing, the error or nothing; and, for builders that hand over parsed models, Result<T>.
#include "platform/Error.h"

#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

struct Reply {
    std::optional<QVariantMap> reply;
    std::optional<Error> error;

    bool failed() const { return error.has_value(); }
    // The reply dictionary; empty when none arrived.
    QVariantMap map() const { return reply.value_or(QVariantMap()); }
    // The parsed "context" payload; invalid when no reply arrived.
    QVariant context() const
    {
        return reply ? reply->value(QStringLiteral("context")) : QVariant();
    }
    // The result code "res" of a context dictionary; invalid when there is none. What a value
    // means is the pair's own business.
    QVariant res() const { return context().toMap().value(QStringLiteral("res")); }
};

using ReplyBlock = std::function<void(const Reply& reply)>;

// A builder's parsed answer: the model (none when the reply gave none) and the error.
template <class T> struct Result {
    std::optional<T> value;
    std::optional<Error> error;

    bool failed() const { return error.has_value(); }
};

template <class T> using ResultBlock = std::function<void(const Result<T>& result)>;

// A builder's own reading of a reply's "context" JSON text (UTF-8), run on the request layer's
// worker thread in place of the generic parse: a large context is then read once, into the form
// its builder keeps, off the screen's thread. None leaves the text to the generic parse; a
// reader gives a value only for a text that parses to an object naming no "command" or
// "command2", and the reply is then handled as that object's would be.
using ContextReader = std::function<std::optional<QVariant>(const QByteArray& context)>;

// How Connector treats one request: progress overlay, error alert, and whether the reply
// comes back on the main thread (asynchronous) or on a worker of the request queue.
struct RequestOptions {
    bool useIndicator = true;
    bool useErrorAlertView = true;
    bool asynchronous = true;
    ContextReader readContext;
};

#pragma once
// Sends a request through Request::send and hands its caller a builder's typed result instead of
// the raw reply: the request layer's error as it came and, when a reply arrived, the builder's
// reading of the reply's "context".
#include "net/Request.h"

#include <functional>
#include <utility>

namespace ResultRequest
{

// The block runs as Request::send's does: later, at most once, while owner lives.
template <class T>
void send(QObject* owner, const QVariantMap& params, RequestOptions options,
          std::function<T(const QVariant& context)> parse, ResultBlock<T> block)
{
    Request::send(owner, params, options,
                  [parse = std::move(parse), block = std::move(block)](const Reply& reply) {
                      if (!block) {
                          return;
                      }
                      Result<T> result;
                      result.error = reply.error;
                      if (reply.reply) {
                          result.value = parse(reply.context());
                      }
                      block(result);
                  });
}

template <class T>
void send(QObject* owner, const QVariantMap& params,
          std::function<T(const QVariant& context)> parse, ResultBlock<T> block)
{
    send<T>(owner, params, RequestOptions(), std::move(parse), std::move(block));
}

// The reply's context under key, as a list.
inline std::function<QVariantList(const QVariant&)> listUnder(const QString& key)
{
    return [key](const QVariant& context) { return context.toMap().value(key).toList(); };
}

// The rows of the reply's context under key, each read by Model::fromDictionary.
template <class Model> std::function<QList<Model>(const QVariant&)> modelsUnder(const QString& key)
{
    return [key](const QVariant& context) {
        QList<Model> models;
        for (const QVariant& row : context.toMap().value(key).toList()) {
            models.append(Model::fromDictionary(row.toMap()));
        }
        return models;
    };
}

} // namespace ResultRequest

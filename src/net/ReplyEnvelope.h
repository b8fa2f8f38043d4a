#pragma once
// Reads a reply text whose "context" is JSON text inside JSON without decoding that large string
// through the generic parser, which builds it one character at a time: the context literal is
// unescaped straight into UTF-8 and parsed once; the generic parser reads only the rest.
#include "net/Reply.h"

#include <QByteArray>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class ReplyEnvelope
{
public:
    ReplyEnvelope() = delete;

    // The reply object with its context handled as Connector::dealWithInternalContext does;
    // none when the text is not a plain object holding one "context" string, or is no JSON at
    // all: the caller then parses it whole, which gives the same object or fails. The text
    // must be valid UTF-8 (the request layer refuses others before reading them). A context
    // that `readContext` reads is that reader's value instead.
    static std::optional<QVariantMap> read(const QByteArray& text,
                                           const ContextReader& readContext = {});

    // The parse of a context text (UTF-8); none, logged, when it is no JSON document.
    static std::optional<QVariant> parseContext(const QByteArray& utf8);
};

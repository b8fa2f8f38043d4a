/*
 * Splits a reply text into its context literal and the rest, so that each goes to the parser
 * suited to it. Scanner walks the top-level object once, passing over the other values and
 * unescaping the context string on the way. read() then puts an empty string in the literal's
 * place, has Qt parse that short text, and inserts the context's own value over the placeholder. A
 * shape the scan does not expect ends in nullopt, before any context reader has run.
 */
#include "net/ReplyEnvelope.h"

#include "net/JsonStringLiteral.h"
#include "net/JsonVariantReader.h"
#include "net/NetLog.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace
{

// The text is scanned, not validated: the generic parser validates the envelope (every byte
// but the context literal), and the literal is taken only in the strict form that parser also
// accepts. Anything else is left to the whole parse.
class Scanner
{
public:
    explicit Scanner(const QByteArray& text)
        : m_at(text.constData()), m_end(text.constData() + text.size())
    {
    }

    const char* at() const { return m_at; }
    bool atEnd() const { return m_at == m_end; }

    void skipSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r')) {
            ++m_at;
        }
    }

    bool take(char c)
    {
        if (m_at < m_end && *m_at == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    // A key without escapes; false at anything else.
    bool key(const char** begin, const char** end)
    {
        if (!take('"')) {
            return false;
        }
        *begin = m_at;
        while (m_at < m_end && *m_at != '"') {
            if (*m_at == '\\') {
                return false; // an escaped key might spell "context"
            }
            ++m_at;
        }
        *end = m_at;
        return take('"');
    }

    // Past one value of any kind, by its delimiters only.
    bool skipValue()
    {
        if (m_at == m_end) {
            return false;
        }
        if (*m_at == '"') {
            return skipString();
        }
        if (*m_at == '{' || *m_at == '[') {
            int depth = 0;
            while (m_at < m_end) {
                const char c = *m_at;
                // A bracket inside a string, as in ["}"], must not change the depth.
                if (c == '"') {
                    if (!skipString()) {
                        return false;
                    }
                    continue;
                }
                // Only the depth is counted, not which bracket closes which: [} passes here, but
                // it stays in the envelope and fails in the generic parse. For {"a":[1]} the depth
                // goes 1, 2, 1, 0.
                if (c == '{' || c == '[') {
                    ++depth;
                } else if ((c == '}' || c == ']') && --depth == 0) {
                    ++m_at;
                    return true;
                }
                ++m_at;
            }
            return false;
        }
        // A number or word runs to the next delimiter; an empty run, as after the colon in
        // {"a":,"b":1}, fails. strchr also matches its own terminator, so a zero byte stops the
        // run too.
        const char* start = m_at;
        while (m_at < m_end && std::strchr(",}] \t\r\n", *m_at) == nullptr) {
            ++m_at;
        }
        return m_at > start;
    }

    // The string literal here, unescaped into UTF-8; false unless it is strict (see
    // JsonStringLiteral).
    bool string(QByteArray* utf8)
    {
        utf8->resize(m_end - m_at);
        char* const begin = utf8->data();
        char* out = begin;
        if (!JsonStringLiteral::unescape(m_at, m_end, out)) {
            return false;
        }
        utf8->truncate(out - begin);
        return true;
    }

private:
    bool skipString()
    {
        ++m_at; // the opening quote
        while (m_at < m_end) {
            // Stepping over the escaped character together with its backslash keeps \" from ending
            // the string; a backslash as the last byte has no partner and fails.
            if (*m_at == '\\') {
                if (m_end - m_at < 2) {
                    return false;
                }
                m_at += 2;
                continue;
            }
            if (*m_at == '"') {
                ++m_at;
                return true;
            }
            ++m_at;
        }
        return false;
    }

    const char* m_at;
    const char* m_end;
};

} // namespace

std::optional<QVariantMap> ReplyEnvelope::read(const QByteArray& text,
                                               const ContextReader& readContext)
{
    Scanner scan(text);
    scan.skipSpace();
    if (!scan.take('{')) {
        return std::nullopt;
    }
    const char* literalBegin = nullptr;
    const char* literalEnd = nullptr;
    QByteArray context;
    scan.skipSpace();
    if (scan.take('}')) {
        return std::nullopt;
    }
    for (;;) {
        const char* keyBegin = nullptr;
        const char* keyEnd = nullptr;
        if (!scan.key(&keyBegin, &keyEnd)) {
            return std::nullopt;
        }
        scan.skipSpace();
        if (!scan.take(':')) {
            return std::nullopt;
        }
        scan.skipSpace();
        if (QByteArrayView(keyBegin, keyEnd - keyBegin) == "context") {
            if (literalBegin) {
                return std::nullopt; // which one counts is the whole parse's business
            }
            literalBegin = scan.at();
            if (!scan.string(&context)) {
                return std::nullopt;
            }
            literalEnd = scan.at();
        } else if (!scan.skipValue()) {
            return std::nullopt;
        }
        scan.skipSpace();
        if (scan.take('}')) {
            break;
        }
        if (!scan.take(',')) {
            return std::nullopt;
        }
        // A key must follow the comma, so a trailing comma fails in key() on the next round.
        scan.skipSpace();
    }
    scan.skipSpace();
    if (!scan.atEnd() || !literalBegin) {
        return std::nullopt;
    }
    // The literal goes with its quotes and two quotes take its place, so the reserve is the exact
    // length: {"r":1,"context":"[2]"} is 23 bytes, less 5 plus 2 gives the 20 of
    // {"r":1,"context":""}.
    QByteArray envelope;
    envelope.reserve(text.size() - (literalEnd - literalBegin) + 2);
    envelope.append(text.constData(), literalBegin - text.constData());
    envelope.append("\"\"");
    envelope.append(literalEnd, text.constData() + text.size() - literalEnd);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(envelope, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return std::nullopt;
    }
    QVariantMap reply = doc.object().toVariantMap();
    std::optional<QVariant> own;
    // The text null becomes an empty map before any reader sees it. Otherwise the first to succeed
    // wins: the builder's reader, then the JSON parse, and last the text itself as a string, so a
    // context that is no JSON still reaches the caller.
    if (context == "null") {
        reply.insert(QStringLiteral("context"), QVariantMap());
    } else if (readContext && (own = readContext(context))) {
        reply.insert(QStringLiteral("context"), std::move(*own));
    } else if (std::optional<QVariant> parsed = parseContext(context)) {
        reply.insert(QStringLiteral("context"), std::move(*parsed));
    } else {
        reply.insert(QStringLiteral("context"), QString::fromUtf8(context));
    }
    return reply;
}

std::optional<QVariant> ReplyEnvelope::parseContext(const QByteArray& utf8)
{
    // The generic parse runs only when JsonVariantReader gives none, and it alone decides that the
    // text is no JSON.
    if (std::optional<QVariant> read = JsonVariantReader::read(utf8)) {
        return read;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError || doc.isNull()) {
        LPLOG(lcNet) << "结果：内层JSON：Data转JSON出错！--- context非JSON数据: "
                     << QString::fromUtf8(utf8);
        return std::nullopt;
    }
    return doc.toVariant();
}

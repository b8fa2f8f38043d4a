#include "net/ReplyEnvelope.h"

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
                if (c == '"') {
                    if (!skipString()) {
                        return false;
                    }
                    continue;
                }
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
        const char* start = m_at;
        while (m_at < m_end && std::strchr(",}] \t\r\n", *m_at) == nullptr) {
            ++m_at;
        }
        return m_at > start;
    }

    // The string literal here, unescaped into UTF-8; false unless it uses only the escapes of
    // the JSON grammar, pairs its surrogates and has no raw control characters.
    bool string(QByteArray* utf8)
    {
        if (!take('"')) {
            return false;
        }
        // No escape makes its text longer than itself: the rest of the text bounds it.
        utf8->resize(m_end - m_at);
        char* const begin = utf8->data();
        char* out = begin;
        while (m_at < m_end) {
            const char* plain = m_at;
            while (m_at < m_end && *m_at != '"' && *m_at != '\\' &&
                   static_cast<unsigned char>(*m_at) >= 0x20) {
                ++m_at;
            }
            std::memcpy(out, plain, std::size_t(m_at - plain));
            out += m_at - plain;
            if (m_at == m_end || static_cast<unsigned char>(*m_at) < 0x20) {
                return false;
            }
            if (*m_at == '"') {
                ++m_at;
                utf8->truncate(out - begin);
                return true;
            }
            if (!escape(out)) {
                return false;
            }
        }
        return false;
    }

private:
    bool skipString()
    {
        ++m_at; // the opening quote
        while (m_at < m_end) {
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

    bool hex4(char32_t* unit)
    {
        if (m_end - m_at < 4) {
            return false;
        }
        char32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_at++;
            value <<= 4;
            if (c >= '0' && c <= '9') {
                value |= char32_t(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                value |= char32_t(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                value |= char32_t(c - 'A' + 10);
            } else {
                return false;
            }
        }
        *unit = value;
        return true;
    }

    bool escape(char*& out)
    {
        ++m_at; // the backslash
        if (m_at == m_end) {
            return false;
        }
        const char c = *m_at++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            *out++ = c;
            return true;
        case 'b':
            *out++ = '\b';
            return true;
        case 'f':
            *out++ = '\f';
            return true;
        case 'n':
            *out++ = '\n';
            return true;
        case 'r':
            *out++ = '\r';
            return true;
        case 't':
            *out++ = '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        char32_t code = 0;
        if (!hex4(&code) || (code >= 0xDC00 && code <= 0xDFFF)) {
            return false;
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            char32_t low = 0;
            if (!take('\\') || !take('u') || !hex4(&low) || low < 0xDC00 || low > 0xDFFF) {
                return false; // a lone half has no UTF-8 form
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
        return true;
    }

    static void appendUtf8(char*& out, char32_t code)
    {
        if (code < 0x80) {
            *out++ = char(code);
        } else if (code < 0x800) {
            *out++ = char(0xC0 | (code >> 6));
            *out++ = char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *out++ = char(0xE0 | (code >> 12));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else {
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        }
    }

    const char* m_at;
    const char* m_end;
};

} // namespace

std::optional<QVariantMap> ReplyEnvelope::read(const QByteArray& text)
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
        scan.skipSpace();
    }
    scan.skipSpace();
    if (!scan.atEnd() || !literalBegin) {
        return std::nullopt;
    }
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
    if (context == "null") {
        reply.insert(QStringLiteral("context"), QVariantMap());
    } else if (std::optional<QVariant> parsed = parseContext(context)) {
        reply.insert(QStringLiteral("context"), std::move(*parsed));
    } else {
        reply.insert(QStringLiteral("context"), QString::fromUtf8(context));
    }
    return reply;
}

std::optional<QVariant> ReplyEnvelope::parseContext(const QByteArray& utf8)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError || doc.isNull()) {
        LPLOG(lcNet) << "结果：内层JSON：Data转JSON出错！--- context非JSON数据: "
                     << QString::fromUtf8(utf8);
        return std::nullopt;
    }
    return doc.toVariant();
}

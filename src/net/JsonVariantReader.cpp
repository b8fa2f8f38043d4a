#include "net/JsonVariantReader.h"

#include "net/JsonStringLiteral.h"

#include <QHash>
#include <QVariantList>
#include <QVariantMap>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{

// Far below QJsonDocument's own limit: deeper documents are its business.
constexpr int kMaxDepth = 256;
// Whole numbers from here on are left to QJsonDocument, whose conversions there are subtle.
constexpr double kExactWhole = 9007199254740992.0; // 2^53

class Reader
{
public:
    explicit Reader(const QByteArray& text)
        : m_begin(text.constData()), m_at(text.constData()), m_end(text.constData() + text.size())
    {
    }

    std::optional<QVariant> document()
    {
        skipSpace();
        if (m_at == m_end || (*m_at != '{' && *m_at != '[')) {
            return std::nullopt;
        }
        QVariant value;
        if (!readValue(&value, 0)) {
            return std::nullopt;
        }
        skipSpace();
        if (m_at != m_end) {
            return std::nullopt;
        }
        return value;
    }

    // The document, which must be an object, checked as document() reads it, with the byte
    // ranges of the items of its member `key`'s array kept rather than read.
    bool itemsOf(const QString& key, JsonVariantReader::Items* items)
    {
        skipSpace();
        if (m_at == m_end || *m_at != '{') {
            return false;
        }
        bool array = true;
        const bool read = readMembers(1, [&](QString name) {
            const bool wanted = name == key;
            items->keys.append(std::move(name));
            if (!wanted) {
                return readValue(nullptr, 1);
            }
            // A repeated key keeps its last value.
            items->found = true;
            items->ranges.clear();
            array = m_at < m_end && *m_at == '[';
            if (!array) {
                return readValue(nullptr, 1);
            }
            return readItems(']', 2, [&] {
                const char* start = m_at;
                if (!readValue(nullptr, 2)) {
                    return false;
                }
                items->ranges.append({start - m_begin, m_at - m_begin});
                return true;
            });
        });
        skipSpace();
        return read && array && m_at == m_end;
    }

    // The document, which must be an object, checked and read as document() reads it, the
    // objects of its member `key`'s array handed to `sink` and its other members to `rest`.
    bool readRows(const QString& key, JsonVariantReader::RowSink& sink, QVariantMap* rest)
    {
        skipSpace();
        if (m_at == m_end || *m_at != '{') {
            return false;
        }
        bool seen = false;
        const bool read = readMembers(1, [&](QString name) {
            if (name != key) {
                QVariant value;
                if (!readValue(&value, 1)) {
                    return false;
                }
                rest->insert(std::move(name), std::move(value));
                return true;
            }
            if (seen || m_at == m_end || *m_at != '[') {
                return false;
            }
            seen = true;
            return readItems(']', 2, [&] {
                if (m_at == m_end || *m_at != '{') {
                    return readValue(nullptr, 2);
                }
                sink.beginRow();
                const bool members = readMembers(3, [&](QString field) {
                    QVariant value;
                    if (!readValue(&value, 3)) {
                        return false;
                    }
                    sink.member(field, std::move(value));
                    return true;
                });
                sink.endRow();
                return members;
            });
        });
        skipSpace();
        return read && seen && m_at == m_end;
    }

private:
    void skipSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r')) {
            ++m_at;
        }
    }

    bool literal(const char* word, std::size_t length)
    {
        if (std::size_t(m_end - m_at) < length || std::memcmp(m_at, word, length) != 0) {
            return false;
        }
        m_at += length;
        return true;
    }

    // Reads the value here into *value; with no value, only checks it, making nothing.
    bool readValue(QVariant* value, int depth)
    {
        if (m_at == m_end) {
            return false;
        }
        switch (*m_at) {
        case '{':
            return readObject(value, depth + 1);
        case '[':
            return readArray(value, depth + 1);
        case '"': {
            QString text;
            if (!readString(value ? &text : nullptr)) {
                return false;
            }
            if (value) {
                *value = std::move(text);
            }
            return true;
        }
        case 't':
            if (value) {
                *value = true;
            }
            return literal("true", 4);
        case 'f':
            if (value) {
                *value = false;
            }
            return literal("false", 5);
        case 'n':
            if (value) {
                *value = QVariant::fromValue(nullptr);
            }
            return literal("null", 4);
        default:
            return readNumber(value);
        }
    }

    // The items of the object or array whose opening bracket is here, each read by `item`,
    // up to its closing bracket.
    template <class Item> bool readItems(char close, int depth, Item item)
    {
        if (depth > kMaxDepth) {
            return false;
        }
        ++m_at;
        skipSpace();
        if (m_at < m_end && *m_at == close) {
            ++m_at;
            return true;
        }
        for (;;) {
            if (!item()) {
                return false;
            }
            skipSpace();
            if (m_at == m_end) {
                return false;
            }
            if (*m_at == close) {
                ++m_at;
                return true;
            }
            if (*m_at != ',') {
                return false;
            }
            ++m_at;
            skipSpace();
        }
    }

    bool readObject(QVariant* value, int depth)
    {
        QVariantMap map;
        const bool read = readMembers(
            depth,
            [&](QString key) {
                QVariant member;
                if (!readValue(value ? &member : nullptr, depth)) {
                    return false;
                }
                // A repeated key keeps its last value, as QJsonDocument keeps it.
                if (value) {
                    map.insert(std::move(key), std::move(member));
                }
                return true;
            },
            value != nullptr);
        if (read && value) {
            *value = std::move(map);
        }
        return read;
    }

    // The members of the object whose opening brace is here: each key (made only when
    // `keys`), then `member` reads its value.
    template <class Member> bool readMembers(int depth, Member member, bool keys = true)
    {
        return readItems('}', depth, [&] {
            QString key;
            if (!readKey(keys ? &key : nullptr)) {
                return false;
            }
            skipSpace();
            if (m_at == m_end || *m_at != ':') {
                return false;
            }
            ++m_at;
            skipSpace();
            return member(std::move(key));
        });
    }

    bool readArray(QVariant* value, int depth)
    {
        QVariantList list;
        const bool read = readItems(']', depth, [&] {
            QVariant item;
            if (!readValue(value ? &item : nullptr, depth)) {
                return false;
            }
            if (value) {
                list.append(std::move(item));
            }
            return true;
        });
        if (read && value) {
            *value = std::move(list);
        }
        return read;
    }

    // The closing quote of the string literal here when it has no escape; none otherwise (and
    // when there is no literal here at all).
    const char* plainClose() const
    {
        if (m_at == m_end || *m_at != '"') {
            return nullptr;
        }
        const char* at = m_at + 1;
        while (at < m_end && *at != '"' && *at != '\\' && static_cast<unsigned char>(*at) >= 0x20) {
            ++at;
        }
        return at < m_end && *at == '"' ? at : nullptr;
    }

    // Rows repeat their keys: each plain key is made once and shared by every row.
    bool readKey(QString* key)
    {
        const char* close = plainClose();
        if (!close || !key) {
            return readString(key);
        }
        const QByteArrayView bytes(m_at + 1, close - m_at - 1);
        auto known = m_keys.constFind(bytes);
        if (known == m_keys.cend()) {
            known = m_keys.insert(bytes, QString::fromUtf8(bytes));
        }
        *key = *known;
        m_at = close + 1;
        return true;
    }

    // Reads the string literal here into *text; with no text, only checks it.
    bool readString(QString* text)
    {
        // Most texts have no escape: read in place.
        if (const char* close = plainClose()) {
            if (text) {
                *text = QString::fromUtf8(m_at + 1, close - m_at - 1);
            }
            m_at = close + 1;
            return true;
        }
        m_buffer.resize(m_end - m_at);
        char* const begin = m_buffer.data();
        char* out = begin;
        if (!JsonStringLiteral::unescape(m_at, m_end, out)) {
            return false;
        }
        if (text) {
            *text = QString::fromUtf8(begin, out - begin);
        }
        return true;
    }

    // The grammar's numbers only. Whole values become qint64 and others double, as
    // QJsonDocument stores them (it keeps 1.0 and 1e2 as whole numbers too).
    bool readNumber(QVariant* value)
    {
        const char* start = m_at;
        const char* at = m_at;
        const bool negative = at < m_end && *at == '-';
        if (negative) {
            ++at;
        }
        const char* digits = at;
        if (at < m_end && *at == '0') {
            ++at;
        } else {
            while (at < m_end && *at >= '0' && *at <= '9') {
                ++at;
            }
        }
        const char* digitsEnd = at;
        if (digitsEnd == digits) {
            return false;
        }
        bool whole = true;
        if (at < m_end && *at == '.') {
            whole = false;
            const char* fraction = ++at;
            while (at < m_end && *at >= '0' && *at <= '9') {
                ++at;
            }
            if (at == fraction) {
                return false;
            }
        }
        if (at < m_end && (*at == 'e' || *at == 'E')) {
            whole = false;
            ++at;
            if (at < m_end && (*at == '+' || *at == '-')) {
                ++at;
            }
            const char* exponent = at;
            while (at < m_end && *at >= '0' && *at <= '9') {
                ++at;
            }
            if (at == exponent) {
                return false;
            }
        }
        m_at = at;
        if (whole) {
            if (digitsEnd - digits > 15) {
                return false;
            }
            qint64 n = 0;
            for (const char* d = digits; d < digitsEnd; ++d) {
                n = n * 10 + (*d - '0');
            }
            if (value) {
                *value = negative ? -n : n;
            }
            return true;
        }
        double d = 0;
        const auto [end, error] = std::from_chars(start, at, d);
        if (error != std::errc() || end != at || !std::isfinite(d) ||
            (d != 0 && std::fabs(d) < std::numeric_limits<double>::min())) {
            return false;
        }
        if (d == 0) {
            // Zero only when every digit of the mantissa is: else it ran below double's range.
            for (const char* c = start; c < at && *c != 'e' && *c != 'E'; ++c) {
                if (*c >= '1' && *c <= '9') {
                    return false;
                }
            }
        }
        if (std::trunc(d) == d) {
            if (std::fabs(d) >= kExactWhole) {
                return false;
            }
            if (value) {
                *value = qint64(d);
            }
        } else if (value) {
            *value = d;
        }
        return true;
    }

    const char* m_begin;
    const char* m_at;
    const char* m_end;
    QByteArray m_buffer;                   // for texts with escapes
    QHash<QByteArrayView, QString> m_keys; // views into the text, which outlives the reader
};

} // namespace

std::optional<QVariant> JsonVariantReader::read(const QByteArray& utf8)
{
    // QJsonDocument refuses text that is not UTF-8; texts are read here without looking.
    if (!utf8.isValidUtf8()) {
        return std::nullopt;
    }
    return Reader(utf8).document();
}

std::optional<JsonVariantReader::Items> JsonVariantReader::itemsOf(const QByteArray& utf8,
                                                                   const QString& key)
{
    if (!utf8.isValidUtf8()) {
        return std::nullopt;
    }
    Items items;
    if (!Reader(utf8).itemsOf(key, &items)) {
        return std::nullopt;
    }
    return items;
}

std::optional<QVariantMap> JsonVariantReader::readRows(const QByteArray& utf8, const QString& key,
                                                       RowSink& rows)
{
    if (!utf8.isValidUtf8()) {
        return std::nullopt;
    }
    QVariantMap rest;
    if (!Reader(utf8).readRows(key, rows, &rest)) {
        return std::nullopt;
    }
    return rest;
}

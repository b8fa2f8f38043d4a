#include "net/JsonStringLiteral.h"

#include <cstring>

namespace
{

bool hex4(const char*& at, const char* end, char32_t* unit)
{
    if (end - at < 4) {
        return false;
    }
    char32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = *at++;
        // Makes room for the next digit in the low four bits: "00e9" ends as 0xE9.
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

// Expects no surrogate half, which escape() has ruled out by then. 0xE9, for one, becomes C3 A9.
void appendUtf8(char*& out, char32_t code)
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

// The escape at `at` (its backslash).
bool escape(const char*& at, const char* end, char*& out)
{
    ++at;
    if (at == end) {
        return false;
    }
    const char c = *at++;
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
    if (!hex4(at, end, &code) || (code >= 0xDC00 && code <= 0xDFFF)) {
        return false;
    }
    if (code >= 0xD800 && code <= 0xDBFF) {
        char32_t low = 0;
        if (end - at < 2 || at[0] != '\\' || at[1] != 'u') {
            return false; // a lone half has no UTF-8 form
        }
        at += 2;
        if (!hex4(at, end, &low) || low < 0xDC00 || low > 0xDFFF) {
            return false;
        }
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, code);
    return true;
}

} // namespace

bool JsonStringLiteral::unescape(const char*& at, const char* end, char*& out)
{
    if (at == end || *at != '"') {
        return false;
    }
    ++at;
    while (at < end) {
        const char* plain = at;
        // Without the cast, bytes of 0x80 and above would be negative where char is signed, and
        // non-ASCII text would be refused as control characters.
        while (at < end && *at != '"' && *at != '\\' && static_cast<unsigned char>(*at) >= 0x20) {
            ++at;
        }
        std::memcpy(out, plain, std::size_t(at - plain));
        out += at - plain;
        if (at == end || static_cast<unsigned char>(*at) < 0x20) {
            return false;
        }
        if (*at == '"') {
            ++at;
            return true;
        }
        if (!escape(at, end, out)) {
            return false;
        }
    }
    // Reached when the text ends right after the opening quote or an escape.
    return false;
}

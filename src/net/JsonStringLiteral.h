#pragma once
// A JSON string literal in the strict form every JSON parser reads alike: only the grammar's
// escapes, surrogates only in pairs, no raw control characters. The readers of large replies
// take such literals themselves and leave any other to QJsonDocument.

class JsonStringLiteral
{
public:
    JsonStringLiteral() = delete;

    // Unescapes the literal whose opening quote `at` points to into UTF-8 at `out`, which has
    // room for (end - at) bytes (no escape is longer than its text). On success `at` is past the
    // closing quote and `out` past the last byte written; false when the literal is cut short
    // or not strict.
    static bool unescape(const char*& at, const char* end, char*& out);
};

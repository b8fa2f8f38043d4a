#include "videoclient/LibGb2312.h"

#include <cstring>
#include <mutex>
#include <unicode/ucnv.h>

namespace
{

constexpr std::size_t kWorkBuffer = 1024;

// ICU converters are not thread-safe; one shared converter behind a lock is enough for a
// login name.
struct Converter {
    std::mutex mutex;
    UConverter* converter = nullptr;

    Converter()
    {
        UErrorCode status = U_ZERO_ERROR;
        converter = ucnv_open("GB2312", &status);
        if (U_FAILURE(status)) {
            converter = nullptr;
            return;
        }
        status = U_ZERO_ERROR;
        // Unmappable characters become our own marker, not the converter's default.
        ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                              &status);
    }
    ~Converter()
    {
        if (converter) {
            ucnv_close(converter);
        }
    }
};

Converter& converter()
{
    static Converter instance;
    return instance;
}

// Decodes one UTF-8 sequence at text[0..length); answers its byte count (at least 1) and the
// code point, or 0xFFFFFFFF for a malformed, overlong or truncated sequence.
int decodeUtf8(const unsigned char* text, std::size_t length, unsigned int* codePoint)
{
    const unsigned char lead = text[0];
    int count = 0;
    unsigned int value = 0;
    unsigned int minimum = 0;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        count = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        *codePoint = 0xFFFFFFFF;
        return 1;
    }
    for (int i = 1; i < count; ++i) {
        if (static_cast<std::size_t>(i) >= length || (text[i] & 0xC0) != 0x80) {
            // Cut short: only the bytes that belong to it are consumed.
            *codePoint = 0xFFFFFFFF;
            return i;
        }
        value = (value << 6) | (text[i] & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        value = 0xFFFFFFFF;
    }
    *codePoint = value;
    return count;
}

} // namespace

int Lib_UnicodeToGb2312(unsigned int codePoint, unsigned char out[2])
{
    out[0] = '?';
    out[1] = 0;
    // GB2312 holds nothing outside the basic plane, and ASCII stays single-byte.
    if (codePoint < 0x80 || codePoint > 0xFFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return -1;
    }
    Converter& c = converter();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (!c.converter) {
        return -1;
    }
    const UChar unit = static_cast<UChar>(codePoint);
    char bytes[8] = {};
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(c.converter);
    const int32_t length = ucnv_fromUChars(c.converter, bytes, sizeof bytes, &unit, 1, &status);
    if (U_FAILURE(status) || length != 2 || static_cast<unsigned char>(bytes[0]) < 0xA1 ||
        static_cast<unsigned char>(bytes[1]) < 0xA1) {
        return -1;
    }
    out[0] = static_cast<unsigned char>(bytes[0]);
    out[1] = static_cast<unsigned char>(bytes[1]);
    return 0;
}

int Lib_Utf8ToGb2312(char* text)
{
    if (!text) {
        return 0;
    }
    const std::size_t length = std::strlen(text);
    if (length >= kWorkBuffer) {
        return -1;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    char work[kWorkBuffer];
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < length) {
        unsigned int codePoint = 0;
        const int used = decodeUtf8(in + i, length - i, &codePoint);
        i += static_cast<std::size_t>(used);
        if (codePoint < 0x80) {
            work[written++] = static_cast<char>(codePoint);
            continue;
        }
        unsigned char bytes[2];
        if (codePoint != 0xFFFFFFFF && Lib_UnicodeToGb2312(codePoint, bytes) == 0) {
            work[written++] = static_cast<char>(bytes[0]);
            work[written++] = static_cast<char>(bytes[1]);
        } else {
            work[written++] = '?';
        }
    }
    // Every input sequence of n >= 1 bytes gives at most n output bytes (a two-byte sequence
    // two, one byte '?' one), so the text stays within its own storage.
    work[written] = '\0';
    std::memcpy(text, work, written + 1);
    return 0;
}

/*
 * Turns values into HTTP-shaped frames and received text back into a LibMessage, with nothing kept
 * between calls. A sequence number made from the local time of day goes out in the Seq header, and
 * the parser reads the same header from an answer so that the two can be matched. Parsing first
 * checks the shape of the whole header; the lookups after it rely on the blank line that check has
 * found.
 */
#include "videoclient/LibMessage.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

int Lib_MakeSeqAt(int hour, int minute, int second, int millisecond)
{
    // Each field has its own decimal places: 14:05:09.042 gives 1140509042. The largest time of
    // day stays near 1236000000, within a 32-bit int. Two calls in the same millisecond get the
    // same number.
    return 1000000000 + hour * 10000000 + minute * 100000 + second * 1000 + millisecond;
}

int Lib_MakeSeq()
{
    using namespace std::chrono;
    // One clock reading supplies both parts, so seconds and milliseconds cannot come from either
    // side of a second's turn.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const int millisecond =
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return Lib_MakeSeqAt(local.tm_hour, local.tm_min, local.tm_sec, millisecond);
}

int Lib_BuildFrame(const char* form, int seq, char* out, std::size_t capacity, const char* command,
                   const char* text, const char* xml)
{
    if (!form || !out || !command) {
        return -1;
    }
    // The frame is built here first, so a refused one leaves the caller's buffer untouched.
    char frame[kLibFrameMax + 2];
    int length = -1;
    if (std::strcmp(form, "GET") == 0) {
        length = std::snprintf(frame, sizeof frame, "GET /%s?%s HTTP/1.0\r\nSeq:%d\r\n\r\n",
                               command, text ? text : "", seq);
    } else if (std::strcmp(form, "POST") == 0) {
        const char* body = text ? text : "";
        // Content-Length counts bytes, not characters: a body of one two-byte UTF-8 letter is
        // announced as 2.
        length = std::snprintf(frame, sizeof frame,
                               "POST /%s HTTP/1.0\r\nContent-Type:Charset=UTF-8\r\n"
                               "Content-Length:%zu\r\nSeq:%d\r\n\r\n%s",
                               command, std::strlen(body), seq, body);
    } else if (std::strcmp(form, "RESPONSE") == 0) {
        const char* body = xml ? xml : "";
        length = std::snprintf(frame, sizeof frame,
                               "HTTP/1.1 200 OK\r\nCommand:%s\r\nContent-Type:text/xml;"
                               "Charset=UTF-8\r\nContent-Length:%zu\r\nSeq:%d\r\n\r\n%s",
                               command, std::strlen(body), seq, body);
    }
    // snprintf answers the length the whole frame needs: a frame that does not fit is refused
    // rather than sent cut.
    if (length < 0 || static_cast<std::size_t>(length) > kLibFrameMax ||
        static_cast<std::size_t>(length) >= capacity) {
        return -1;
    }
    // The extra byte is the terminating NUL. A 511-byte frame therefore needs a capacity of at
    // least 512.
    std::memcpy(out, frame, static_cast<std::size_t>(length) + 1);
    return length;
}

namespace
{

// The header's end: the offset of the blank line's "\r\n\r\n", or -1.
long headerEnd(const char* text)
{
    const char* end = std::strstr(text, "\r\n\r\n");
    return end ? end - text : -1;
}

bool isResponse(const char* text)
{
    const char* pattern = "HTTP/?.? ";
    // Stopping at the NUL keeps a text shorter than the nine-character pattern from being read
    // past its end.
    for (int i = 0; i < 9; ++i) {
        if (text[i] == '\0') {
            return false;
        }
        if (pattern[i] != '?' && text[i] != pattern[i]) {
            return false;
        }
    }
    const char* firstLineEnd = std::strstr(text, "\r\n");
    if (!firstLineEnd) {
        return false;
    }
    const long end = headerEnd(text);
    if (end < 0) {
        return false;
    }
    // Every header line up to the blank line holds a ':'.
    const char* line = firstLineEnd + 2;
    const char* stop = text + end;
    // The last header line ends where the blank line's marker begins, so next lands on stop and
    // the loop ends. A status line followed directly by the blank line skips the loop and is
    // accepted without headers.
    while (line < stop) {
        const char* next = std::strstr(line, "\r\n");
        if (!next || next > stop) {
            next = stop;
        }
        if (!std::memchr(line, ':', static_cast<std::size_t>(next - line))) {
            return false;
        }
        line = next + 2;
    }
    // The pattern above lets other versions through; an HTTP/1.0 answer is turned away only here.
    return std::strncmp(text, "HTTP/1.1 ", 9) == 0;
}

// The text of a header's value: after "name" up to the line end, within the header.
const char* headerValue(const char* text, long headerLength, const char* name,
                        std::size_t* valueLength)
{
    const char* found = nullptr;
    const char* from = text;
    const std::size_t nameLength = std::strlen(name);
    while ((found = std::strstr(from, name)) != nullptr) {
        // A match from here on lies in the blank line or the body, which must not pass for a
        // header.
        if (found - text >= headerLength) {
            return nullptr;
        }
        // A header name starts a line.
        if (found == text || found[-1] == '\n') {
            break;
        }
        // The name stood inside a line, as "Seq:" does in "X-Seq:", so the search resumes one
        // character later.
        from = found + 1;
    }
    if (!found) {
        return nullptr;
    }
    // The value points into the caller's text and has no NUL of its own, so it must be used with
    // its length. Leading blanks stay in it.
    const char* value = found + nameLength;
    const char* lineEnd = std::strstr(value, "\r\n");
    *valueLength = lineEnd ? static_cast<std::size_t>(lineEnd - value) : std::strlen(value);
    return value;
}

} // namespace

void Lib_ParseMessage(const char* text, LibMessage* message)
{
    if (!message) {
        return;
    }
    // Kind 0 is also the value of kLibMessageRequestGet, so an answer is recognised only by
    // comparing kind with kLibMessageResponse.
    std::memset(message, 0, sizeof *message);
    if (!text) {
        return;
    }
    while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n') {
        ++text;
    }
    if (!isResponse(text)) {
        return;
    }
    const long end = headerEnd(text);
    message->kind = kLibMessageResponse;
    std::size_t length = 0;
    if (const char* seq = headerValue(text, end, "Seq:", &length)) {
        long value = 0;
        // Blanks are skipped and the first other non-digit ends the number: " 42x" reads as 42. A
        // number above 2147483647 gives 0, the same as a missing header.
        for (std::size_t i = 0; i < length; ++i) {
            const char c = seq[i];
            if (c == ' ' || c == '\t') {
                continue;
            }
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                break;
            }
            value = value * 10 + (c - '0');
            if (value > 2147483647L) {
                value = 0;
                break;
            }
        }
        message->seq = static_cast<int>(value);
    }
    if (const char* command = headerValue(text, end, "Command:", &length)) {
        // Longer names are cut to 31 bytes, leaving room for the NUL.
        const std::size_t n = length < kLibCommandMax ? length : kLibCommandMax;
        std::memcpy(message->command, command, n);
        message->command[n] = '\0';
    }
    // The body is whatever follows the four bytes of the blank line up to the NUL, cut at
    // kLibBodyMax; Content-Length is not consulted. The caller must pass one message at a time.
    const char* body = text + end + 4;
    const std::size_t bodyLength = std::strlen(body);
    const std::size_t n = bodyLength < kLibBodyMax ? bodyLength : kLibBodyMax;
    std::memcpy(message->body, body, n);
    message->body[n] = '\0';
}

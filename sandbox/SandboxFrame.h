#pragma once
// The service's wire frame as the sandbox writes and reads it: 0x55 0xAA, a type byte, a
// big-endian 32-bit body length, then a gzip body. Kept apart from the client's own code so
// that each side is checked against the other rather than against itself.
#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace sandbox
{

class SandboxFrame
{
public:
    static constexpr int kHeaderSize = 7;
    static constexpr quint8 kMarker0 = 0x55;
    static constexpr quint8 kMarker1 = 0xAA;
    static constexpr quint8 kTypeRequest = 1;
    static constexpr quint8 kTypeGate = 2;

    struct Header {
        bool markersOk = false;
        quint8 type = 0;
        quint32 length = 0;
    };

    // gzip wrapper around deflate data; never fails for in-memory input.
    static QByteArray gzip(const QByteArray& text);
    // Inflates a complete gzip stream. nullopt for a corrupt or truncated stream, or one that
    // inflates to more than maxSize bytes.
    static std::optional<QByteArray> gunzip(const QByteArray& body, qsizetype maxSize);

    static QByteArray header(quint8 type, quint32 length, quint8 marker0 = kMarker0,
                             quint8 marker1 = kMarker1);
    static QByteArray frame(quint8 type, const QByteArray& body);
    static Header parseHeader(const char* bytes); // reads exactly kHeaderSize bytes
    // The 7-byte question a client asks the gate: type 2, no body.
    static QByteArray gateQuery();
};

} // namespace sandbox

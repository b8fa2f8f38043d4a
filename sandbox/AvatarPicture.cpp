/*
 * Builds PNG files byte by byte, with zlib supplying the compression and checksums. Pixels come
 * either from the avatar drawn by png or from a caller's RGB buffer in pngFromRgb; both put a
 * filter byte before each row and pass the result to encode. That function deflates the rows and
 * wraps them in the signature, header, data and end chunks.
 */
#include "sandbox/AvatarPicture.h"
#include <QtEndian>
#include <zlib.h>

namespace sandbox
{
namespace
{

// The length field counts only the data, while the checksum covers the type and the data, which is
// why those two are joined in body first.
void appendChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    char length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    out.append(length, 4);
    QByteArray body(type, 4);
    body.append(data);
    out.append(body);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.constData()),
                            uInt(body.size()));
    char crcBytes[4];
    qToBigEndian<quint32>(quint32(crc), crcBytes);
    out.append(crcBytes, 4);
}

bool inDisc(double x, double y, double cx, double cy, double r)
{
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

} // namespace

QByteArray AvatarPicture::png(int size)
{
    size = qBound(8, size, 1024);
    // Raw scanlines, each led by filter byte 0.
    QByteArray raw;
    raw.reserve(size * (size * 3 + 1));
    const double s = size;
    for (int y = 0; y < size; ++y) {
        raw.append('\0');
        for (int x = 0; x < size; ++x) {
            // Tests the pixel's centre, which keeps the drawing symmetric about the middle.
            const double px = x + 0.5;
            const double py = y + 0.5;
            unsigned char r = 0xff, g = 0xff, b = 0xff;
            if (inDisc(px, py, s / 2, s / 2, s / 2)) {
                r = 0xd6, g = 0xee, b = 0xf2; // background disc
                const bool head = inDisc(px, py, s / 2, s * 0.38, s * 0.18);
                // This circle's centre lies near the bottom edge, so only its upper part shows: it
                // starts at 0.59 of the height, just below the head, which ends at 0.56, and the
                // background disc clips the rest.
                const bool shoulders = inDisc(px, py, s / 2, s * 0.95, s * 0.36);
                if (head || shoulders) {
                    r = 0x1f, g = 0xa7, b = 0xbf;
                }
            }
            raw.append(char(r)).append(char(g)).append(char(b));
        }
    }
    return encode(size, size, raw);
}

QByteArray AvatarPicture::pngFromRgb(int width, int height, const QByteArray& rgb)
{
    // The cast widens the product before it is multiplied, so large dimensions don't overflow int.
    // A 2 x 2 picture needs exactly 12 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != qsizetype(width) * height * 3) {
        return {};
    }
    QByteArray raw;
    raw.reserve(height * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.append('\0');
        raw.append(rgb.constData() + qsizetype(y) * width * 3, width * 3);
    }
    return encode(width, height, raw);
}

QByteArray AvatarPicture::encode(int width, int height, const QByteArray& raw)
{
    // Starts as the worst-case output size; compress overwrites it with the real one, to which the
    // buffer is then cut.
    uLongf packedSize = compressBound(uLong(raw.size()));
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                 reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size())) != Z_OK) {
        return {};
    }
    packed.resize(qsizetype(packedSize));

    // The last three bytes stay 0: standard compression, standard filtering, no interlace.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 2; // RGB

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", packed);
    appendChunk(out, "IEND", {});
    return out;
}

} // namespace sandbox

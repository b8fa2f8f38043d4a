#include "platform/Archive.h"

#include <QDataStream>
#include <QIODevice>

namespace {
constexpr quint32 kMagic = 0x4C504B41;  // "LPKA"
constexpr quint16 kVersion = 1;
}  // namespace

namespace Archive {

QByteArray encode(const QVariantMap& root)
{
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_4);
    stream << kMagic << kVersion << root;
    return out;
}

std::optional<QVariantMap> decode(const QByteArray& data)
{
    if (data.isEmpty()) {
        return std::nullopt;
    }
    QDataStream stream(data);
    stream.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    QVariantMap root;
    stream >> magic >> version;
    if (magic != kMagic || version != kVersion) {
        return std::nullopt;
    }
    stream >> root;
    if (stream.status() != QDataStream::Ok) {
        return std::nullopt;
    }
    return root;
}

}  // namespace Archive

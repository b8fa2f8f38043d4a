#include "platform/Archive.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>
#include <cstring>

namespace
{
constexpr quint32 kMagic = 0x4C504B41; // "LPKA"
constexpr quint16 kVersion = 1;

// Walks the bytes of a QDataStream (Qt 6.4 format) QVariant without building anything, with
// its own depth bound and every count checked against the bytes left. QDataStream's own
// reader recurses without limit and reserves a container's declared count up front, so it
// only sees data that passed this walk. Types whose layout is not known here are refused.
class VariantWalker
{
public:
    VariantWalker(const QByteArray& data, qsizetype at) : m_data(data), m_at(at) {}

    bool variant(int depth)
    {
        quint32 type = 0;
        quint8 isNull = 0;
        if (!u32(&type) || !skip(1, &isNull)) {
            return false;
        }
        switch (type) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            return true;
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return skip(1);
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::QChar:
        case QMetaType::Char16:
            return skip(2);
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::QTime:
        case QMetaType::Char32:
            return skip(4);
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Double:
        case QMetaType::Float: // written in double precision by default
        case QMetaType::QDate:
            return skip(8);
        case QMetaType::QUuid:
            return skip(16);
        case QMetaType::QDateTime:
            return dateTime();
        case QMetaType::QString:
            return string();
        case QMetaType::QByteArray:
        case QMetaType::QUrl:
            return bytes();
        case QMetaType::QStringList:
            return list(4, [this] { return string(); });
        case QMetaType::QVariantList:
            return depth < Archive::kMaxDepth &&
                   list(5, [this, depth] { return variant(depth + 1); });
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash:
            return mapBody(depth);
        default:
            return false;
        }
    }

    // A map's count and entries (key, then value), the map itself at depth.
    bool mapBody(int depth)
    {
        return depth < Archive::kMaxDepth &&
               list(9, [this, depth] { return string() && variant(depth + 1); });
    }

    // Over a root map this walk has already found sound: the lengths of the lists of maps in
    // the list under the key given as big-endian UTF-16 bytes (the last such entry, as a map
    // read keeps the last value of a key).
    std::optional<QList<qsizetype>> listSizesUnder(const QByteArray& key)
    {
        quint32 entries = 0;
        u32(&entries);
        std::optional<QList<qsizetype>> found;
        for (quint32 i = 0; i < entries; ++i) {
            quint32 size = 0;
            u32(&size);
            const bool isKey = size != 0xFFFFFFFFu && qsizetype(size) == key.size() &&
                               std::memcmp(m_data.constData() + m_at, key.constData(), size) == 0;
            if (size != 0xFFFFFFFFu) {
                skip(size);
            }
            if (!isKey) {
                variant(1);
                continue;
            }
            found = listOfListsOfMaps();
            if (!found) {
                return std::nullopt;
            }
        }
        return found;
    }

private:
    // A variant header of the type wanted; the walk stops anywhere else.
    bool typeIs(quint32 wanted)
    {
        quint32 type = 0;
        return u32(&type) && type == wanted && skip(1);
    }

    std::optional<QList<qsizetype>> listOfListsOfMaps()
    {
        quint32 lists = 0;
        if (!typeIs(QMetaType::QVariantList) || !u32(&lists)) {
            return std::nullopt;
        }
        QList<qsizetype> sizes;
        sizes.reserve(lists);
        for (quint32 l = 0; l < lists; ++l) {
            quint32 items = 0;
            if (!typeIs(QMetaType::QVariantList) || !u32(&items)) {
                return std::nullopt;
            }
            sizes.append(items);
            for (quint32 i = 0; i < items; ++i) {
                if (!typeIs(QMetaType::QVariantMap) || !mapBody(3)) {
                    return std::nullopt;
                }
            }
        }
        return sizes;
    }

    // A count, then that many items of at least minItem bytes each.
    template <typename F> bool list(qsizetype minItem, F item)
    {
        quint32 count = 0;
        if (!u32(&count) || qsizetype(count) > left() / minItem) {
            return false;
        }
        for (quint32 i = 0; i < count; ++i) {
            if (!item()) {
                return false;
            }
        }
        return true;
    }

    bool string()
    {
        quint32 size = 0;
        if (!u32(&size)) {
            return false;
        }
        return size == 0xFFFFFFFFu || (size % 2 == 0 && skip(size));
    }

    bool bytes()
    {
        quint32 size = 0;
        return u32(&size) && (size == 0xFFFFFFFFu || skip(size));
    }

    bool dateTime()
    {
        quint8 timeKind = 0;
        if (!skip(8 + 4) || !skip(1, &timeKind)) {
            return false;
        }
        switch (timeKind) {
        case Qt::LocalTime:
        case Qt::UTC:
            return true;
        case Qt::OffsetFromUTC:
            return skip(4);
        default: // a time zone's own layout: not walked
            return false;
        }
    }

    qsizetype left() const { return m_data.size() - m_at; }

    bool u32(quint32* value)
    {
        if (left() < 4) {
            return false;
        }
        *value = qFromBigEndian<quint32>(m_data.constData() + m_at);
        m_at += 4;
        return true;
    }

    bool skip(qint64 count, quint8* first = nullptr)
    {
        if (count > left()) {
            return false;
        }
        if (first) {
            *first = quint8(m_data.at(m_at));
        }
        m_at += qsizetype(count);
        return true;
    }

    const QByteArray& m_data;
    qsizetype m_at;
};

constexpr qsizetype kHeaderSize = 4 + 2;

// Within the size bounds, with this format's magic and version, and a root map that walks.
bool isSound(const QByteArray& data)
{
    return !data.isEmpty() && data.size() <= Archive::kMaxBytes && data.size() >= kHeaderSize &&
           qFromBigEndian<quint32>(data.constData()) == kMagic &&
           qFromBigEndian<quint16>(data.constData() + 4) == kVersion &&
           VariantWalker(data, kHeaderSize).mapBody(0);
}
} // namespace

namespace Archive
{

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
    // The root is a map written without a variant header of its own.
    if (!isSound(data)) {
        return std::nullopt;
    }
    QDataStream stream(data);
    stream.setVersion(QDataStream::Qt_6_4);
    stream.skipRawData(int(kHeaderSize));
    QVariantMap root;
    stream >> root;
    if (stream.status() != QDataStream::Ok) {
        return std::nullopt;
    }
    return root;
}

std::optional<QList<qsizetype>> listSizes(const QByteArray& data, const QString& key)
{
    if (!isSound(data)) {
        return std::nullopt;
    }
    QByteArray utf16(key.size() * 2, Qt::Uninitialized);
    qToBigEndian<quint16>(key.utf16(), key.size(), utf16.data());
    return VariantWalker(data, kHeaderSize).listSizesUnder(utf16);
}

} // namespace Archive

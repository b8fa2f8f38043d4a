#pragma once
// Keyed archives: an object's fields under their storage names in a QVariantMap, written as
// one byte string with QDataStream. Nested records are nested maps.
#include <QByteArray>
#include <QVariantMap>
#include <optional>

namespace Archive {
QByteArray encode(const QVariantMap& root);
// No value for empty or damaged data.
std::optional<QVariantMap> decode(const QByteArray& data);
}  // namespace Archive

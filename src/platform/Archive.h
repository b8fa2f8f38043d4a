#pragma once
// Keyed archives: an object's fields under their storage names in a QVariantMap, written as
// one byte string with QDataStream. Nested records are nested maps.
#include <QByteArray>
#include <QVariantMap>
#include <optional>

namespace Archive
{
// Bounds of what decode accepts: a file beyond them is treated as unreadable, so that a
// damaged or hostile file can neither exhaust the stack nor ask for a huge allocation.
constexpr int kMaxDepth = 64;
constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;

QByteArray encode(const QVariantMap& root);
// No value for empty, damaged or oversized data, or data nested deeper than kMaxDepth.
std::optional<QVariantMap> decode(const QByteArray& data);
// The length of each list in the list the root map holds under key, read without building
// anything: for a screen that shows how many rows a stored list has before it needs the rows.
// No value where decode() gives none, or where that entry is not a list of lists of maps.
std::optional<QList<qsizetype>> listSizes(const QByteArray& data, const QString& key);
} // namespace Archive

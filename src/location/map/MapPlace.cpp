#include "location/map/MapPlace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace
{
std::optional<MapPlace> placeOf(const QJsonObject& feature)
{
    const QJsonObject geometry = feature.value(QLatin1String("geometry")).toObject();
    const QJsonArray at = geometry.value(QLatin1String("coordinates")).toArray();
    const QString name = feature.value(QLatin1String("properties"))
                             .toObject()
                             .value(QLatin1String("name"))
                             .toString()
                             .trimmed();
    if (geometry.value(QLatin1String("type")).toString() != QLatin1String("Point") ||
        at.size() < 2 || !at.at(0).isDouble() || !at.at(1).isDouble() || name.isEmpty()) {
        return std::nullopt;
    }
    // GeoJSON gives longitude first.
    const MapCoordinate c{at.at(1).toDouble(), at.at(0).toDouble()};
    if (!c.isValid()) {
        return std::nullopt;
    }
    return MapPlace{name, c};
}
} // namespace

QList<MapPlace> MapPlace::fromGeoJson(const QByteArray& json)
{
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    const QString type = root.value(QLatin1String("type")).toString();
    QList<QJsonObject> features;
    if (type == QLatin1String("FeatureCollection")) {
        for (const QJsonValue& f : root.value(QLatin1String("features")).toArray()) {
            features.append(f.toObject());
        }
    } else if (type == QLatin1String("Feature")) {
        features.append(root);
    }
    QList<MapPlace> places;
    for (const QJsonObject& feature : features) {
        if (const auto place = placeOf(feature)) {
            places.append(*place);
        }
    }
    return places;
}

/*
 * Turns GeoJSON text into named places: the root decides which features are looked at, and each is
 * judged on its own, so a bad one costs only itself. Missing keys and wrong types read as empty
 * values in Qt's JSON classes, not as errors, so the checks on those values are what turns bad
 * input away.
 */
#include "location/map/MapPlace.h"

#include "location/search/MapWebService.h"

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
    const QString name = MapWebService::cappedName(feature.value(QLatin1String("properties"))
                                                       .toObject()
                                                       .value(QLatin1String("name"))
                                                       .toString());
    // Numbers after the first two, such as an altitude, are ignored.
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

QList<MapPlace> MapPlace::fromGeoJson(const QByteArray& json, qsizetype limit)
{
    // Unparsable text gives an empty object, so the type matches neither branch and the list stays
    // empty.
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    const QString type = root.value(QLatin1String("type")).toString();
    QJsonArray features;
    if (type == QLatin1String("FeatureCollection")) {
        features = root.value(QLatin1String("features")).toArray();
    } else if (type == QLatin1String("Feature")) {
        features.append(root);
    }
    QList<MapPlace> places;
    for (const QJsonValue& feature : std::as_const(features)) {
        // Counts places kept, not features read: with a limit of 2 and a nameless first feature,
        // the second and third are returned.
        if (limit >= 0 && places.size() >= limit) {
            break;
        }
        if (const auto place = placeOf(feature.toObject())) {
            places.append(*place);
        }
    }
    return places;
}

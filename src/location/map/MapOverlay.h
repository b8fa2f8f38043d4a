#pragma once
// The shapes the shared map draws under its markers: circles (the school, a geofence), ground
// images (the school's picture) and polylines (a footprint path).
#include "geo/MapCoordinate.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVector>

#include <utility>
#include <variant>

struct MapCircle {
    MapCoordinate center;
    double radiusMetres = 0.0;
    QColor fillColor = QColor::fromRgbF(1.0f, 0.0f, 0.0f, 0.05f);
    QColor strokeColor = QColor::fromRgbF(1.0f, 0.2f, 0.0f, 0.6f);
    double lineWidth = 2.0;
};

// A picture stretched over a box of the map; corners in the service's datum.
struct MapGroundImage {
    MapCoordinate southWest;
    MapCoordinate northEast;
    // A picture name known to MapImages.
    QString image;
};

struct MapPolyline {
    QVector<MapCoordinate> points;
    // Indices of the points that begin a new part, in rising order: no line joins such a point
    // to the one before, so a path with gaps (the dashes of a dashed path) stays one line.
    QVector<int> partStarts;
    QColor strokeColor = QColor(66, 209, 236);
    double lineWidth = 4.0;
    // Dash and gap lengths in pixels; empty draws a solid line.
    QVector<double> dashPattern;
    // An invisible line stays on the map (and in its overlay list) without being drawn.
    bool visible = true;

    // Where each part lies in `points`: [first, end) index pairs, in order.
    QList<std::pair<qsizetype, qsizetype>> partRanges() const
    {
        QList<std::pair<qsizetype, qsizetype>> ranges;
        qsizetype first = 0;
        for (int start : partStarts) {
            ranges.append({first, start});
            first = start;
        }
        ranges.append({first, points.size()});
        return ranges;
    }
};

using MapOverlay = std::variant<MapCircle, MapGroundImage, MapPolyline>;

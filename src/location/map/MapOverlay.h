#pragma once
// The shapes the shared map draws under its markers: circles (the school, a geofence), ground
// images (the school's picture) and polylines (a footprint path).
#include "geo/MapCoordinate.h"

#include <QColor>
#include <QString>
#include <QVector>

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
    QColor strokeColor = QColor(66, 209, 236);
    double lineWidth = 4.0;
    // Dash and gap lengths in pixels; empty draws a solid line.
    QVector<double> dashPattern;
    // An invisible line stays on the map (and in its overlay list) without being drawn.
    bool visible = true;
};

using MapOverlay = std::variant<MapCircle, MapGroundImage, MapPolyline>;

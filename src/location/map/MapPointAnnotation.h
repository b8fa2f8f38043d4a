#pragma once
// One marker on the shared map: a position with the flags the map screens tell their markers
// apart by, the picture it is drawn with, and the child or footprint it stands for.
#include "geo/MapCoordinate.h"

#include <QPointF>
#include <QString>

#include <memory>

class ChildrenModel;

struct MapPointAnnotation {
    MapCoordinate coordinate;
    QString title;
    // The child (or footprint) the marker stands for; none for the heading arrow and the pin.
    std::shared_ptr<ChildrenModel> pointChildModel;
    // A picture name known to MapImages; empty draws the default position point.
    QString image;
    // Where the picture's centre sits relative to the coordinate, in pixels (x right, y down).
    QPointF centerOffset;
    // Degrees clockwise from north; turns the picture of a direction marker.
    float magneticHeading = 0.0f;
    bool isDirectionPoint = false;
    bool isPositionPoint = false;
    bool choosedPoint = false;
    bool isSchoolPoint = false;
    bool isActivityPoint = false;
    // The user may drag it (the geofence pin); drags are reported by SharedMapView.
    bool draggable = false;
    int tag = 0;

    bool isChoosedPoint() const { return choosedPoint; }
};

#pragma once
// The device's position, asked once: LUMAPOST_POSITION ("lat,lng", WGS-84) when set, else the
// desktop's location service through Qt Positioning. The answer (in the service's datum) or
// the failure comes later, once, while this object lives; with no location service it fails
// at once.
#include "geo/MapCoordinate.h"

#include <QObject>
#include <functional>
#include <optional>

class QGeoPositionInfoSource;

class OneShotPosition : public QObject
{
    Q_OBJECT
public:
    using Block = std::function<void(const std::optional<MapCoordinate>& position)>;

    explicit OneShotPosition(QObject* parent = nullptr) : QObject(parent) {}

    void requestOnce(Block block);

    // A "lat,lng" text as a position; none when it is not one.
    static std::optional<MapCoordinate> parse(const QString& text);

private:
    void answer(const std::optional<MapCoordinate>& position);

    Block m_block;
    QGeoPositionInfoSource* m_source = nullptr;
};

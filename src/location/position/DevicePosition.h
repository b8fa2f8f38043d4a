#pragma once
// The phone's own position and heading for the map screens, through Qt Positioning (the
// desktop's location service where there is one). LUMAPOST_POSITION=lat,lng (WGS-84) reports
// that fixed position instead, "none" a failure; with no service at all the failure comes at
// once. Positions are handed on in the service's datum. Main thread.
#include "geo/MapCoordinate.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QGeoPositionInfoSource;

class DevicePosition : public QObject
{
    Q_OBJECT
public:
    // Makes the positioning source for a new DevicePosition (its parent); none means there is
    // no location service. Set, it stands in for the desktop's source and LUMAPOST_POSITION.
    using SourceFactory = std::function<QGeoPositionInfoSource*(QObject* parent)>;
    static void setSourceFactory(SourceFactory factory);

    explicit DevicePosition(QObject* parent = nullptr);
    ~DevicePosition() override;

    void start();
    void stop();

signals:
    // The position (service datum) and the heading in degrees (0 when unknown).
    void positionUpdated(const MapCoordinate& position, double heading);
    void failed(const QString& error);

private:
    void startSource();

    QPointer<QGeoPositionInfoSource> m_source;
    bool m_running = false;
};

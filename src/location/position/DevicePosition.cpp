#include "location/position/DevicePosition.h"

#include "geo/CoordinateConverter.h"
#include "location/LocationLog.h"

#include <QGeoPositionInfoSource>
#include <QTimer>

namespace
{
DevicePosition::SourceFactory& sourceFactory()
{
    static DevicePosition::SourceFactory factory;
    return factory;
}
} // namespace

void DevicePosition::setSourceFactory(SourceFactory factory)
{
    sourceFactory() = std::move(factory);
}

DevicePosition::DevicePosition(QObject* parent) : QObject(parent) {}

DevicePosition::~DevicePosition()
{
    stop();
}

void DevicePosition::start()
{
    if (m_running) {
        return;
    }
    m_running = true;
    const QString fixed = qEnvironmentVariable("LUMAPOST_POSITION").trimmed();
    if (fixed.isEmpty() || sourceFactory()) {
        startSource();
        return;
    }
    const QStringList parts = fixed.split(QLatin1Char(','));
    bool okLat = false;
    bool okLng = false;
    const MapCoordinate wgs{parts.value(0).toDouble(&okLat), parts.value(1).toDouble(&okLng)};
    QPointer<DevicePosition> self(this);
    QTimer::singleShot(0, this, [self, wgs, ok = okLat && okLng && wgs.isValid()] {
        if (!self || !self->m_running) {
            return;
        }
        if (ok) {
            emit self->positionUpdated(CoordinateConverter::wgs84ToBd09(wgs), 0.0);
        } else {
            emit self->failed(QStringLiteral("no position"));
        }
    });
}

void DevicePosition::startSource()
{
    if (!m_source) {
        m_source = sourceFactory() ? sourceFactory()(this)
                                   : QGeoPositionInfoSource::createDefaultSource(this);
        if (m_source) {
            // Connected once, with the source: functors cannot be connected uniquely, and a
            // second start must not deliver every fix twice.
            connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
                    [this](const QGeoPositionInfo& info) {
                        if (!m_running) {
                            return;
                        }
                        const MapCoordinate wgs{info.coordinate().latitude(),
                                                info.coordinate().longitude()};
                        const double heading = info.hasAttribute(QGeoPositionInfo::Direction)
                                                   ? info.attribute(QGeoPositionInfo::Direction)
                                                   : 0.0;
                        emit positionUpdated(CoordinateConverter::wgs84ToBd09(wgs), heading);
                    });
            connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
                    [this](QGeoPositionInfoSource::Error error) {
                        if (!m_running) {
                            return;
                        }
                        LPLOG(lcLocation) << "定位失败: " << int(error);
                        emit failed(QStringLiteral("location error %1").arg(int(error)));
                    });
        }
    }
    if (!m_source) {
        QTimer::singleShot(0, this, [this] {
            if (m_running) {
                emit failed(QStringLiteral("no location service"));
            }
        });
        return;
    }
    m_source->startUpdates();
}

void DevicePosition::stop()
{
    m_running = false;
    if (m_source) {
        m_source->stopUpdates();
    }
}

/*
 * Asks for the device position and hands the caller's block one answer, or none on failure. A
 * request takes one of three paths: the text in the environment variable, the default Qt
 * Positioning source, or an immediate failure when there is no source. All of them end in
 * answer(), which empties the stored block before running it.
 */
#include "location/search/OneShotPosition.h"

#include "geo/CoordinateConverter.h"
#include "location/LocationLog.h"

#include <QGeoPositionInfoSource>
#include <QPointer>
#include <QTimer>

namespace
{
constexpr int kTimeoutMs = 10000;
}

// Both halves must read as numbers and form a valid coordinate. "31.2, 121.5" passes because the
// parts are trimmed, while "31.2" or "1,2,3" fails on the number of parts.
std::optional<MapCoordinate> OneShotPosition::parse(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2) {
        return std::nullopt;
    }
    bool okLat = false;
    bool okLng = false;
    const MapCoordinate position{parts.at(0).trimmed().toDouble(&okLat),
                                 parts.at(1).trimmed().toDouble(&okLng)};
    if (!okLat || !okLng || !position.isValid()) {
        return std::nullopt;
    }
    return position;
}

// The block is stored first, as every path below reads it from m_block in answer(). A set but
// unreadable variable ends in failure and does not fall back to the location service.
void OneShotPosition::requestOnce(Block block)
{
    m_block = std::move(block);
    const QString fixed = qEnvironmentVariable("LUMAPOST_POSITION");
    QPointer<OneShotPosition> self(this);
    if (!fixed.isEmpty()) {
        const auto position = parse(fixed);
        // The zero timer delays the answer until control is back in the event loop, so the block
        // does not run inside requestOnce().
        QTimer::singleShot(0, this, [self, position] {
            if (self) {
                self->answer(position ? std::optional<MapCoordinate>(
                                            CoordinateConverter::wgs84ToBd09(*position))
                                      : std::nullopt);
            }
        });
        return;
    }
    m_source = QGeoPositionInfoSource::createDefaultSource(this);
    if (!m_source) {
        QTimer::singleShot(0, this, [self] {
            if (self) {
                self->answer(std::nullopt);
            }
        });
        return;
    }
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
            [this](const QGeoPositionInfo& info) {
                const QGeoCoordinate c = info.coordinate();
                answer(CoordinateConverter::wgs84ToBd09({c.latitude(), c.longitude()}));
            });
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
            [this](QGeoPositionInfoSource::Error) { answer(std::nullopt); });
    m_source->requestUpdate(kTimeoutMs);
}

void OneShotPosition::answer(const std::optional<MapCoordinate>& position)
{
    if (m_source) {
        m_source->stopUpdates();
    }
    LPLOG(lcLocation) << (position ? "定位成功" : "定位失败");
    // The block moves to a local before it runs, so a later signal from the source finds m_block
    // empty, and the block may itself store a new one by calling requestOnce().
    Block block = std::move(m_block);
    m_block = nullptr;
    if (block) {
        block(position);
    }
}

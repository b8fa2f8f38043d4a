#include "location/map/LeafletMarkerBatch.h"

#include "location/map/MapPointAnnotation.h"

#include <utility>

void LeafletMarkerBatch::put(int id, double latitude, double longitude,
                             const MapPointAnnotation& annotation)
{
    if (!m_removed.isEmpty()) {
        endRun();
    }
    const double heading = annotation.isDirectionPoint ? double(annotation.magneticHeading) : 0.0;
    // The phone's heading arrow cannot be chosen.
    const bool interactive = !annotation.isDirectionPoint;
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                            .arg(annotation.image)
                            .arg(annotation.centerOffset.x())
                            .arg(annotation.centerOffset.y())
                            .arg(heading)
                            .arg(int(annotation.draggable))
                            .arg(int(interactive));
    auto look = m_lookIndex.constFind(key);
    if (look == m_lookIndex.constEnd()) {
        m_looks.append(QJsonObject{{QStringLiteral("image"), annotation.image},
                                   {QStringLiteral("dx"), annotation.centerOffset.x()},
                                   {QStringLiteral("dy"), annotation.centerOffset.y()},
                                   {QStringLiteral("heading"), heading},
                                   {QStringLiteral("draggable"), annotation.draggable},
                                   {QStringLiteral("interactive"), interactive}});
        look = m_lookIndex.insert(key, int(m_looks.size()) - 1);
    }
    m_items.append(id);
    m_items.append(latitude);
    m_items.append(longitude);
    m_items.append(*look);
}

void LeafletMarkerBatch::remove(int id)
{
    if (!m_items.isEmpty()) {
        endRun();
    }
    m_removed.append(id);
}

void LeafletMarkerBatch::endRun()
{
    if (!m_items.isEmpty()) {
        m_done.append(QJsonObject{{QStringLiteral("op"), QStringLiteral("markers")},
                                  {QStringLiteral("items"), std::exchange(m_items, {})},
                                  {QStringLiteral("looks"), std::exchange(m_looks, {})}});
        m_lookIndex.clear();
    }
    if (!m_removed.isEmpty()) {
        m_done.append(QJsonObject{{QStringLiteral("op"), QStringLiteral("removeMarkers")},
                                  {QStringLiteral("ids"), std::exchange(m_removed, {})}});
    }
}

QJsonArray LeafletMarkerBatch::take()
{
    endRun();
    return std::exchange(m_done, {});
}

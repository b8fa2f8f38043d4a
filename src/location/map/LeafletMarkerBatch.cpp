#include "location/map/LeafletMarkerBatch.h"

#include "location/map/MapPointAnnotation.h"

#include <utility>

void LeafletMarkerBatch::put(int id, double latitude, double longitude,
                             const MapPointAnnotation& annotation)
{
    if (!m_removed.isEmpty()) {
        endRun();
    }
    Look look;
    look.image = annotation.image;
    look.dx = annotation.centerOffset.x();
    look.dy = annotation.centerOffset.y();
    look.heading = annotation.isDirectionPoint ? double(annotation.magneticHeading) : 0.0;
    look.draggable = annotation.draggable;
    // The phone's heading arrow cannot be chosen.
    look.interactive = !annotation.isDirectionPoint;
    const int index = lookIndex(look);
    m_items.append(id);
    m_items.append(latitude);
    m_items.append(longitude);
    m_items.append(index);
}

int LeafletMarkerBatch::lookIndex(const Look& look)
{
    // A hash of the look's fields, not a text made of them: a run may hold hundreds of markers.
    auto found = m_lookIndex.constFind(look);
    if (found != m_lookIndex.constEnd()) {
        return *found;
    }
    m_looks.append(QJsonObject{{QStringLiteral("image"), look.image},
                               {QStringLiteral("dx"), look.dx},
                               {QStringLiteral("dy"), look.dy},
                               {QStringLiteral("heading"), look.heading},
                               {QStringLiteral("draggable"), look.draggable},
                               {QStringLiteral("interactive"), look.interactive}});
    const int index = int(m_looks.size()) - 1;
    m_lookIndex.insert(look, index);
    return index;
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

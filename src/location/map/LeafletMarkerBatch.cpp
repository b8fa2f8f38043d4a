#include "location/map/LeafletMarkerBatch.h"

#include "location/map/MapPointAnnotation.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <utility>

namespace
{
// A number as JSON writes it: the shortest text that reads back as the same double; null for
// what JSON cannot hold.
void appendNumber(QByteArray& out, double value)
{
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    out.append(text, written.ptr - text);
}

void appendNumber(QByteArray& out, int value)
{
    char text[16];
    const auto written = std::to_chars(text, text + sizeof text, value);
    out.append(text, written.ptr - text);
}

// A position to a ten-millionth of a degree, about a centimetre and far below a pixel at the
// closest zoom: hundreds of markers then reach the page in two thirds of the text.
double roundedToCentimetre(double degrees)
{
    return std::round(degrees * 1e7) / 1e7;
}

void separate(QByteArray& list)
{
    if (!list.isEmpty()) {
        list.append(',');
    }
}
} // namespace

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
    // The phone's heading arrow cannot be chosen; a footprint's marker, turned to its
    // heading, stands for its footprint and can.
    look.interactive = !annotation.isDirectionPoint || annotation.pointChildModel != nullptr;
    const int index = lookIndex(look);
    separate(m_items);
    appendNumber(m_items, id);
    m_items.append(',');
    appendNumber(m_items, roundedToCentimetre(latitude));
    m_items.append(',');
    appendNumber(m_items, roundedToCentimetre(longitude));
    m_items.append(',');
    appendNumber(m_items, index);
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
    separate(m_removed);
    appendNumber(m_removed, id);
}

void LeafletMarkerBatch::endRun()
{
    if (!m_items.isEmpty()) {
        m_done.append(
            "{\"op\":\"markers\",\"items\":[" + std::exchange(m_items, {}) + "],\"looks\":" +
            QJsonDocument(std::exchange(m_looks, {})).toJson(QJsonDocument::Compact) + '}');
        m_lookIndex.clear();
    }
    if (!m_removed.isEmpty()) {
        m_done.append("{\"op\":\"removeMarkers\",\"ids\":[" + std::exchange(m_removed, {}) + "]}");
    }
}

QList<QByteArray> LeafletMarkerBatch::take()
{
    endRun();
    return std::exchange(m_done, {});
}

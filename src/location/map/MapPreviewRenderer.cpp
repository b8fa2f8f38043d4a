/*
 * Paints the map's state with QPainter and keeps no shapes of its own. Changes mostly just
 * schedule a repaint, and paintEvent then reads overlays, markers, region and user position afresh
 * from SharedMapView, which therefore has to store a change before it tells the renderer. Painting
 * and tapping share one linear mapping between the region and the widget, so a tap is measured
 * against what is on screen.
 */
#include "location/map/MapPreviewRenderer.h"

#include "location/map/MapImages.h"
#include "location/map/SharedMapView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cmath>

class MapPreviewWidget : public QWidget
{
public:
    MapPreviewWidget(SharedMapView* map, QWidget* parent) : QWidget(parent), m_map(map)
    {
        // Qt does not clear the background for such a widget, so paintEvent must fill the whole of
        // it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The region's centre lands in the middle of the widget, and latitude is flipped because y
    // grows downward. With a span of 0.02 degrees over 400 pixels, a point 0.005 degrees east of
    // the centre gets 0.005 / 0.02 + 0.5 = 0.75, so x = 300.
    QPointF project(const MapCoordinate& c) const
    {
        const MapRegion r = region();
        const double x = (c.longitude - r.center.longitude) / r.longitudeSpan + 0.5;
        const double y = 0.5 - (c.latitude - r.center.latitude) / r.latitudeSpan;
        return {x * width(), y * height()};
    }

    // The inverse of project, and to be changed together with it: y = 0 gives the centre latitude
    // plus half the span, the north edge.
    MapCoordinate unproject(const QPointF& p) const
    {
        const MapRegion r = region();
        return {r.center.latitude + (0.5 - p.y() / height()) * r.latitudeSpan,
                r.center.longitude + (p.x() / width() - 0.5) * r.longitudeSpan};
    }

    // Repaints only around the stretch that a line grew by.
    void updateStretch(const MapCoordinate& from, const MapCoordinate& to, double lineWidth)
    {
        const double margin = lineWidth + 2;
        // Clipped to the widget first: a point far off the region projects far outside it.
        const QRectF stretch = QRectF(project(from), project(to))
                                   .normalized()
                                   .adjusted(-margin, -margin, margin, margin)
                                   .intersected(QRectF(rect()));
        if (!stretch.isEmpty()) {
            update(stretch.toAlignedRect());
        }
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Until the map has a valid region a fixed one stands in, so that projecting has spans to
    // divide by.
    MapRegion region() const
    {
        MapRegion r = m_map->region();
        if (!r.isValid()) {
            r = {{39.915, 116.404}, 0.02, 0.02};
        }
        return r;
    }

    SharedMapView* m_map;
};

void MapPreviewWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(236, 233, 226));
    // A degree of latitude is about 111320 metres. A span of 0.02 over 400 pixels gives about 5.57
    // metres per pixel, so a 200 metre radius is drawn about 36 pixels long.
    const double metresPerPixel = region().latitudeSpan * 111320.0 / std::max(1, height());
    for (int id : m_map->overlayIds()) {
        const MapOverlay* overlay = m_map->overlay(id);
        if (const auto* circle = std::get_if<MapCircle>(overlay)) {
            if (!circle->center.isValid()) {
                continue;
            }
            const double radius = circle->radiusMetres / metresPerPixel;
            p.setBrush(circle->fillColor);
            p.setPen(QPen(circle->strokeColor, circle->lineWidth));
            p.drawEllipse(project(circle->center), radius, radius);
        } else if (const auto* line = std::get_if<MapPolyline>(overlay)) {
            if (!line->visible) {
                continue;
            }
            QPen pen(line->strokeColor, line->lineWidth);
            if (!line->dashPattern.isEmpty()) {
                QList<qreal> dashes;
                for (double d : line->dashPattern) {
                    dashes.append(d / line->lineWidth);
                }
                pen.setDashPattern(dashes);
            }
            p.setPen(pen);
            QPolygonF part;
            for (const auto& [first, end] : line->partRanges()) {
                part.clear();
                for (qsizetype i = first; i < end; ++i) {
                    if (line->points.at(i).isValid()) {
                        part.append(project(line->points.at(i)));
                    }
                }
                p.drawPolyline(part);
            }
        } else if (const auto* ground = std::get_if<MapGroundImage>(overlay)) {
            // QRectF wants top left and bottom right, so the north-west and south-east corners are
            // put together from the two given ones.
            const QRectF box =
                QRectF(project({ground->northEast.latitude, ground->southWest.longitude}),
                       project({ground->southWest.latitude, ground->northEast.longitude}));
            p.drawImage(box, MapImages::image(ground->image));
        }
    }
    for (int id : m_map->annotationIds()) {
        const MapPointAnnotation* a = m_map->annotation(id);
        if (!a->coordinate.isValid()) {
            continue;
        }
        const QImage image = MapImages::image(a->image);
        const QPointF at = project(a->coordinate) + a->centerOffset;
        const QPointF corner(-image.width() / 2.0, -image.height() / 2.0);
        if (!a->isDirectionPoint) {
            p.drawImage(at + corner, image);
            continue;
        }
        // The origin moves to the marker so that the picture turns about its own centre; restoring
        // keeps the turn from the markers that follow.
        p.save();
        p.translate(at);
        p.rotate(a->magneticHeading);
        p.drawImage(corner, image);
        p.restore();
    }
    if (m_map->showsUserLocation() && m_map->userLocation().isValid()) {
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(QColor(30, 136, 229));
        p.drawEllipse(project(m_map->userLocation()), 6, 6);
    }
}

void MapPreviewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    const QList<int> ids = m_map->annotationIds();
    // Searched backwards, since markers painted later lie on top. The reach is 16 pixels around
    // the picture's centre, whatever its size.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        const MapPointAnnotation* a = m_map->annotation(*it);
        if (a->coordinate.isValid() &&
            QLineF(project(a->coordinate) + a->centerOffset, at).length() <= 16.0) {
            // Nothing from the map is touched after this call, as the delegate may change the
            // markers during it.
            m_map->reportAnnotationTap(*it);
            return;
        }
    }
    m_map->reportBlankTap(unproject(at));
}

// The canvas owns the widget as its parent; m_widget turns null when the canvas deletes it, hence
// the null checks below.
MapPreviewRenderer::MapPreviewRenderer(SharedMapView* map, QWidget* canvas)
    : m_map(map), m_widget(new MapPreviewWidget(map, canvas))
{
}

MapPreviewRenderer::~MapPreviewRenderer() = default;

QWidget* MapPreviewRenderer::widget()
{
    return m_widget;
}

// The map has already appended the point, so the one before it is the last but one: index 3 of 5.
// A point that starts a part has no line to it, and only its own surroundings are repainted.
void MapPreviewRenderer::polylineExtended(int id, const MapCoordinate& coordinate, bool startsPart)
{
    const auto* line = std::get_if<MapPolyline>(m_map->overlay(id));
    if (!m_widget || !line || !line->visible) {
        return;
    }
    const qsizetype count = line->points.size();
    const MapCoordinate before = count < 2 ? coordinate : line->points.at(count - 2);
    const MapCoordinate from = startsPart || !before.isValid() ? coordinate : before;
    m_widget->updateStretch(from, coordinate, line->lineWidth);
}

void MapPreviewRenderer::update()
{
    if (m_widget) {
        m_widget->update();
    }
}

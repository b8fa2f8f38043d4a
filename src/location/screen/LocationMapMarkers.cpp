// What the location map shows: a marker per terminal with the chosen one marked, the phone's
// heading arrow, and the region that fits the terminals.
#include "location/screen/LocationMapScreen.h"

#include "location/map/SharedMapView.h"
#include "location/screen/LocationMapShared.h"
#include "location/screen/MapPanelView.h"

#include <algorithm>
#include <cmath>

namespace
{
const QString kPositionPoint = QStringLiteral("Map_location_position_point");
const QString kPositionPointSelected = QStringLiteral("Map_location_position_point_selected");
} // namespace

void LocationMapScreen::annotationWithModel(const ChildrenModelPtr& model, bool moveToCenter,
                                            bool selected)
{
    if (!model || model->terminalModel.IMEIText.isEmpty() ||
        !LocationMapShared::hasPosition(model)) {
        return;
    }
    const QString imei = model->terminalModel.IMEIText;
    int id = m_markers.value(imei);
    if (id && !m_map->annotation(id)) {
        m_markers.remove(imei);
        id = 0;
    }
    if (!id) {
        MapPointAnnotation marker;
        marker.coordinate = LocationMapShared::coordinateOf(model);
        marker.pointChildModel = model;
        marker.isPositionPoint = true;
        marker.choosedPoint = selected;
        marker.image = selected ? kPositionPointSelected : kPositionPoint;
        marker.centerOffset = QPointF(0, -18);
        id = mapWriter().addAnnotation(marker);
        if (id) {
            m_markers.insert(imei, id);
        }
    } else if (const MapPointAnnotation* existing = m_map->annotation(id)) {
        // Markers follow every refresh: the new position and the new model.
        MapPointAnnotation moved = *existing;
        moved.coordinate = LocationMapShared::coordinateOf(model);
        moved.pointChildModel = model;
        mapWriter().updateAnnotation(id, moved);
    }
    if (const MapPointAnnotation* marker = m_map->annotation(id); marker && marker->choosedPoint) {
        mapWriter().selectAnnotation(id);
    }
    if (moveToCenter) {
        mapWriter().setCenterCoordinate(LocationMapShared::coordinateOf(model), true);
    }
}

void LocationMapScreen::showAllAnnotations()
{
    for (const ChildrenModelPtr& model : std::as_const(m_datas)) {
        annotationWithModel(model, false, false);
    }
    if (!m_cur && !m_datas.isEmpty()) {
        setCurChildModel(m_datas.first());
        m_panel->displayPanel(true);
        displayToolbar(true);
    }
    annotationChoosedAndOtherUnChoosedWithChildModel(m_cur);
}

void LocationMapScreen::annotationChoosedAndOtherUnChoosedWithChildModel(
    const ChildrenModelPtr& model)
{
    if (!model) {
        return;
    }
    for (auto it = m_markers.constBegin(); it != m_markers.constEnd(); ++it) {
        const MapPointAnnotation* marker = m_map->annotation(it.value());
        if (!marker) {
            continue;
        }
        const bool chosen = it.key() == model->terminalModel.IMEIText;
        const QString& image = chosen ? kPositionPointSelected : kPositionPoint;
        // Only a marker whose look changes is copied and handed on again.
        if (chosen != marker->choosedPoint || image != marker->image) {
            MapPointAnnotation changed = *marker;
            changed.choosedPoint = chosen;
            changed.image = image;
            mapWriter().updateAnnotation(it.value(), changed);
        }
        if (chosen) {
            mapWriter().selectAnnotation(it.value());
            updatePanelViewBtnActionType(marker->pointChildModel
                                             ? marker->pointChildModel->isGPSTypeData()
                                             : model->isGPSTypeData());
        }
    }
}

void LocationMapScreen::removeAnnotationWithIMEI(const QString& imei)
{
    if (const int id = m_markers.take(imei)) {
        mapWriter().removeAnnotation(id);
    }
}

void LocationMapScreen::removeAnnotations()
{
    for (int id : std::as_const(m_markers)) {
        mapWriter().removeAnnotation(id);
    }
    m_markers.clear();
}

void LocationMapScreen::scaleMapWithChildrenLocations()
{
    QList<ChildrenModelPtr> placed;
    for (const ChildrenModelPtr& model : std::as_const(m_datas)) {
        if (LocationMapShared::hasPosition(model)) {
            placed.append(model);
        }
    }
    if (placed.isEmpty()) {
        return;
    }
    // A parent's map centres on the phone once it knows where the phone is; before the first
    // fix (and without one) it centres on the first terminal, never on (0, 0).
    MapCoordinate center = m_identityType == 1 && !m_locationFailed && m_deviceIsLocation
                               ? m_deviceCoordinate
                               : LocationMapShared::coordinateOf(placed.first());
    center = {double(float(center.latitude)), double(float(center.longitude))};
    double latSpan = 0.01;
    double lngSpan = 0.01;
    for (const ChildrenModelPtr& model : placed) {
        const MapCoordinate c = LocationMapShared::coordinateOf(model);
        latSpan = std::max(latSpan, std::fabs(c.latitude - center.latitude));
        lngSpan = std::max(lngSpan, std::fabs(c.longitude - center.longitude));
    }
    mapWriter().setCenterCoordinate(center, true);
    mapWriter().setRegion({center, latSpan * 2.5, lngSpan * 2.5}, true);
}

void LocationMapScreen::scaleMapWithoutIdentityParent()
{
    if (m_identityType != 1) {
        scaleMapWithChildrenLocations();
    }
}

void LocationMapScreen::deviceLocated(const MapCoordinate& position, double heading)
{
    if (!position.isValid()) {
        return;
    }
    m_deviceCoordinate = position;
    m_heading = heading;
    if (m_identityType == 1 && !m_deviceIsLocation) {
        m_deviceIsLocation = true;
        mapWriter().setCenterCoordinate(position, true);
        scaleMapWithChildrenLocations();
    }
    m_deviceIsLocation = true;
    drawHeadingArrow(heading);
    mapWriter().updateLocationData(position);
}

void LocationMapScreen::drawHeadingArrow(double heading)
{
    if (m_arrow) {
        mapWriter().removeAnnotation(m_arrow);
    }
    MapPointAnnotation arrow;
    arrow.coordinate = m_deviceCoordinate;
    arrow.isDirectionPoint = true;
    arrow.magneticHeading = float(heading);
    arrow.image = QStringLiteral("Map_location_arrow");
    m_arrow = mapWriter().addAnnotation(arrow);
}

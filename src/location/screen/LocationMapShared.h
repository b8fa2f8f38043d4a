#pragma once
// What the location map's files share: where a terminal is, and the one-button message.
#include "location/map/SharedMapView.h"
#include "location/model/ChildrenModel.h"
#include "uicore/AlertPresenter.h"

#include <QString>

namespace LocationMapShared
{
inline MapCoordinate coordinateOf(const ChildrenModelPtr& model)
{
    return {double(model->terminalModel.latitude), double(model->terminalModel.longitude)};
}

// A terminal's position is drawn only when it is a real place: not NaN, within range, and not
// the (0, 0) that a model without a position carries.
inline bool hasPosition(const ChildrenModelPtr& model)
{
    const MapCoordinate c = coordinateOf(model);
    return model && c.isValid() && !(c.latitude == 0.0 && c.longitude == 0.0);
}

inline void alert(const QString& text)
{
    AlertPresenter::shareInstance().showMessage(text, QStringLiteral("确定"));
}
} // namespace LocationMapShared

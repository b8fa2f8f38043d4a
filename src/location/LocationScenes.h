#pragma once
// Registers the storyboard scenes of the map screens, footprints, geofences and video monitoring,
// so that other features open them by name. The map draws on the web engine the source gives
// (asked only when the first map shows); none or a source giving none draws the plain preview.
#include <functional>

class WebViewFactory;

void registerLocationScenes(std::function<WebViewFactory*()> webViews = {});

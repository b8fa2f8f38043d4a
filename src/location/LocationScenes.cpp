#include "location/LocationScenes.h"

#include "location/LocationReadBacks.h"
#include "location/fence/FenceEditorScreen.h"
#include "location/fence/FenceGradeListScreen.h"
#include "location/fence/FenceListScreen.h"
#include "location/fence/TerminalFenceListScreen.h"
#include "location/footprints/FootprintPeriodScreen.h"
#include "location/footprints/FootprintsScreen.h"
#include "location/map/LeafletMapRenderer.h"
#include "location/map/SharedMapView.h"
#include "location/screen/LocationMapScreen.h"
#include "location/screen/MapPupilSearchScreen.h"
#include "location/video/CameraGridScreen.h"
#include "location/video/RecordingPeriodScreen.h"
#include "location/video/RecordingPlaybackScreen.h"
#include "location/video/VideoPlayerScreen.h"
#include "platform/Storyboard.h"

void registerLocationScenes(std::function<WebViewFactory*()> webViews)
{
    registerLocationReadBacks();
    if (webViews) {
        SharedMapView::setRendererFactory(
            [webViews](SharedMapView* map, QWidget* canvas) -> std::unique_ptr<MapRenderer> {
                WebViewFactory* factory = webViews();
                if (!factory) {
                    return nullptr;
                }
                return std::make_unique<LeafletMapRenderer>(map, canvas, factory);
            });
    }
    const QString map = QStringLiteral("Map");
    Storyboard::registerScene(map, QStringLiteral("MapLocationViewController"),
                              [] { return new LocationMapScreen; });
    Storyboard::registerScene(map, QStringLiteral("MapSearchViewController"),
                              [] { return new MapPupilSearchScreen; });
    const QString video = QStringLiteral("VideoMonitoring");
    Storyboard::registerScene(video, QStringLiteral("CGVideoListViewController"),
                              [] { return new CameraGridScreen; });
    Storyboard::registerScene(video, QStringLiteral("VideoOnlineViewController"),
                              [] { return new VideoPlayerScreen; });
    Storyboard::registerScene(video, QStringLiteral("CGVideoChangeTimeViewController"),
                              [] { return new RecordingPeriodScreen; });
    Storyboard::registerScene(video, QStringLiteral("CGVCRViewController"),
                              [] { return new RecordingPlaybackScreen; });

    const QString main = QStringLiteral("Main");
    Storyboard::registerScene(main, QStringLiteral("CGMainFenceViewController"),
                              [] { return new FenceListScreen; });
    Storyboard::registerScene(main, QStringLiteral("AddNewFenceViewController"),
                              [] { return new FenceEditorScreen; });
    Storyboard::registerScene(main, QStringLiteral("CGGradeViewController"),
                              [] { return new FenceGradeListScreen; });
    Storyboard::registerScene(main, QStringLiteral("CGClassListViewController"),
                              [] { return new FenceClassListScreen; });
    Storyboard::registerScene(main, QStringLiteral("CGStudentFenceListViewController"),
                              [] { return new ClassFenceListScreen; });
    Storyboard::registerScene(map, QStringLiteral("MapChangeTimeViewController"),
                              [] { return new FootprintPeriodScreen; });
    Storyboard::registerScene(map, QStringLiteral("MapFootPrintsViewController"),
                              [] { return new FootprintsScreen; });
    Storyboard::registerScene(QStringLiteral("LocationSetting"),
                              QStringLiteral("FenceSettingViewController"),
                              [] { return new TerminalFenceListScreen; });
}

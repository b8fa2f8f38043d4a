#include "location/LocationScenes.h"

#include "location/fence/AddNewFenceViewController.h"
#include "location/fence/CGGradeViewController.h"
#include "location/fence/CGMainFenceViewController.h"
#include "location/fence/FenceSettingViewController.h"
#include "location/footprints/MapChangeTimeViewController.h"
#include "location/footprints/MapFootPrintsViewController.h"
#include "location/map/BDMapView.h"
#include "location/map/LeafletMapRenderer.h"
#include "location/screen/MapLocationViewController.h"
#include "location/screen/MapSearchViewController.h"
#include "location/video/CGVCRViewController.h"
#include "location/video/CGVideoChangeTimeViewController.h"
#include "location/video/CGVideoListViewController.h"
#include "location/video/VideoOnlineViewController.h"
#include "platform/Storyboard.h"

void registerLocationScenes(std::function<WebViewFactory*()> webViews)
{
    if (webViews) {
        BDMapView::setRendererFactory(
            [webViews](BDMapView* map, QWidget* canvas) -> std::unique_ptr<MapRenderer> {
                WebViewFactory* factory = webViews();
                if (!factory) {
                    return nullptr;
                }
                return std::make_unique<LeafletMapRenderer>(map, canvas, factory);
            });
    }
    const QString map = QStringLiteral("Map");
    Storyboard::registerScene(map, QStringLiteral("MapLocationViewController"),
                              [] { return new MapLocationViewController; });
    Storyboard::registerScene(map, QStringLiteral("MapSearchViewController"),
                              [] { return new MapSearchViewController; });
    const QString video = QStringLiteral("VideoMonitoring");
    Storyboard::registerScene(video, QStringLiteral("CGVideoListViewController"),
                              [] { return new CGVideoListViewController; });
    Storyboard::registerScene(video, QStringLiteral("VideoOnlineViewController"),
                              [] { return new VideoOnlineViewController; });
    Storyboard::registerScene(video, QStringLiteral("CGVideoChangeTimeViewController"),
                              [] { return new CGVideoChangeTimeViewController; });
    Storyboard::registerScene(video, QStringLiteral("CGVCRViewController"),
                              [] { return new CGVCRViewController; });

    const QString main = QStringLiteral("Main");
    Storyboard::registerScene(main, QStringLiteral("CGMainFenceViewController"),
                              [] { return new CGMainFenceViewController; });
    Storyboard::registerScene(main, QStringLiteral("AddNewFenceViewController"),
                              [] { return new AddNewFenceViewController; });
    Storyboard::registerScene(main, QStringLiteral("CGGradeViewController"),
                              [] { return new CGGradeViewController; });
    Storyboard::registerScene(main, QStringLiteral("CGClassListViewController"),
                              [] { return new CGClassListViewController; });
    Storyboard::registerScene(main, QStringLiteral("CGStudentFenceListViewController"),
                              [] { return new CGStudentFenceListViewController; });
    Storyboard::registerScene(map, QStringLiteral("MapChangeTimeViewController"),
                              [] { return new MapChangeTimeViewController; });
    Storyboard::registerScene(map, QStringLiteral("MapFootPrintsViewController"),
                              [] { return new MapFootPrintsViewController; });
    Storyboard::registerScene(QStringLiteral("LocationSetting"),
                              QStringLiteral("FenceSettingViewController"),
                              [] { return new FenceSettingViewController; });
}

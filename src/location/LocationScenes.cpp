#include "location/LocationScenes.h"

#include "location/video/CGVCRViewController.h"
#include "location/video/CGVideoChangeTimeViewController.h"
#include "location/video/CGVideoListViewController.h"
#include "location/video/VideoOnlineViewController.h"
#include "platform/Storyboard.h"

void registerLocationScenes()
{
    const QString video = QStringLiteral("VideoMonitoring");
    Storyboard::registerScene(video, QStringLiteral("CGVideoListViewController"),
                              [] { return new CGVideoListViewController; });
    Storyboard::registerScene(video, QStringLiteral("VideoOnlineViewController"),
                              [] { return new VideoOnlineViewController; });
    Storyboard::registerScene(video, QStringLiteral("CGVideoChangeTimeViewController"),
                              [] { return new CGVideoChangeTimeViewController; });
    Storyboard::registerScene(video, QStringLiteral("CGVCRViewController"),
                              [] { return new CGVCRViewController; });
}

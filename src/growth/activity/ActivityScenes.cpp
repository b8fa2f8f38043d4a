#include "growth/activity/ActivityScenes.h"

#include "growth/activity/ActivityCenterViewController.h"
#include "growth/activity/ActivityChooseGradeViewController.h"
#include "growth/activity/ActivityDetailViewController.h"
#include "growth/activity/EditerActivityViewController.h"
#include "growth/activity/PublishActivityViewController.h"
#include "platform/Storyboard.h"

void registerActivityScenes()
{
    const QString board = QStringLiteral("ActivityCenterSB");
    Storyboard::registerScene(board, QStringLiteral("ActivityCenterViewController"),
                              [] { return new ActivityCenterViewController; });
    Storyboard::registerScene(board, QStringLiteral("ActivityDetailViewController"),
                              [] { return new ActivityDetailViewController; });
    Storyboard::registerScene(board, QStringLiteral("PublishActivityViewController"),
                              [] { return new PublishActivityViewController; });
    Storyboard::registerScene(board, QStringLiteral("EditerActivityViewController"),
                              [] { return new EditerActivityViewController; });
    Storyboard::registerScene(board, QStringLiteral("ActivityChooseGradeViewController"),
                              [] { return new ActivityChooseGradeViewController; });
}

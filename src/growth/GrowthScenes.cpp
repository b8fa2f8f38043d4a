#include "growth/GrowthScenes.h"

#include "growth/activity/ActivityScenes.h"
#include "growth/record/GrowthTimelineScreen.h"
#include "growth/record/GrowthUnreadScreen.h"
#include "platform/Storyboard.h"

void registerGrowthScenes()
{
    registerActivityScenes();
    Storyboard::registerScene(GrowthTimelineScreen::kStoryboard, GrowthTimelineScreen::kIdentifier,
                              [] { return new GrowthTimelineScreen; });
    Storyboard::registerScene(GrowthUnreadScreen::kStoryboard, GrowthUnreadScreen::kIdentifier,
                              [] { return new GrowthUnreadScreen; });
}

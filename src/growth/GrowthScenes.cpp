#include "growth/GrowthScenes.h"

#include "growth/activity/ActivityRequests.h"
#include "growth/activity/ActivityScenes.h"
#include "growth/record/GrowthRecordRequests.h"
#include "growth/record/GrowthTimelineScreen.h"
#include "growth/record/GrowthUnreadScreen.h"
#include "platform/Storyboard.h"

namespace
{
// How the press journal reads back the states these screens set (an activity's change and
// like, a growth record's like), so that after a restart the newest press to one goes at once
// and is sent again should an older one land after it.
void addGrowthReadBacks()
{
    ActivityRequests::addReadBacks();
    GrowthRecordRequests::addReadBacks();
}
} // namespace

void registerGrowthScenes()
{
    addGrowthReadBacks();
    registerActivityScenes();
    Storyboard::registerScene(GrowthTimelineScreen::kStoryboard, GrowthTimelineScreen::kIdentifier,
                              [] { return new GrowthTimelineScreen; });
    Storyboard::registerScene(GrowthUnreadScreen::kStoryboard, GrowthUnreadScreen::kIdentifier,
                              [] { return new GrowthUnreadScreen; });
}

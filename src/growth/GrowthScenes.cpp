#include "growth/GrowthScenes.h"

#include "growth/activity/ActivityScenes.h"
#include "growth/record/CGProcess_noReadViewController.h"
#include "growth/record/GrowthProcessMainViewController.h"
#include "platform/Storyboard.h"

void registerGrowthScenes()
{
    registerActivityScenes();
    Storyboard::registerScene(GrowthProcessMainViewController::kStoryboard,
                              GrowthProcessMainViewController::kIdentifier,
                              [] { return new GrowthProcessMainViewController; });
    Storyboard::registerScene(CGProcess_noReadViewController::kStoryboard,
                              CGProcess_noReadViewController::kIdentifier,
                              [] { return new CGProcess_noReadViewController; });
}

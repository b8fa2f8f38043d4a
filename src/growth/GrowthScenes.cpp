#include "growth/GrowthScenes.h"

#include "growth/activity/ActivityScenes.h"

void registerGrowthScenes()
{
    registerActivityScenes();
}

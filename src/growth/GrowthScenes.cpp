#include "growth/GrowthScenes.h"

void registerGrowthScenes() {}

#include "location/LocationScenes.h"

void registerLocationScenes() {}

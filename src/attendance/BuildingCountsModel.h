#pragma once
// One building with its rooms' counts and the building's sums.
#include "attendance/GroupCountsModel.h"

using BuildingCountsModel = SearchGroup<RoomCountsModel>;

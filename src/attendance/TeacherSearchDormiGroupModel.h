#pragma once
// One building with its rooms' counts and the building's sums.
#include "attendance/TeacherSearchGroupModel.h"

using TeacherSearchDormiGroupModel = SearchGroup<TeacherSearchDormiModel>;

#pragma once
// The leave note model lives with the request builder that fills it.
#include "session/LeaveNoteModel.h"

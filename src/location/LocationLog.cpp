#include "location/LocationLog.h"

Q_LOGGING_CATEGORY(lcLocation, "lumapost.location", QtInfoMsg)

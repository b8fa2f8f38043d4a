#pragma once
// The log category of the homework, exam and timetable screens; use it with LPLOG.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStudy)

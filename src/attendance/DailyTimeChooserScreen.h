#pragma once
// The daily query form's time-bucket chooser; asks for the daily buckets when none are known.
#include "attendance/TimeBucketChooserBase.h"

class DailyTimeChooserScreen : public TimeBucketChooserBase
{
    Q_OBJECT
public:
    explicit DailyTimeChooserScreen(QWidget* parent = nullptr);
};

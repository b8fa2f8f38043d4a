#pragma once
// The dormitory query form's time-bucket chooser over the dormitory buckets already known.
#include "attendance/TimeBucketChooserBase.h"

class DormitoryTimeChooserScreen : public TimeBucketChooserBase
{
    Q_OBJECT
public:
    explicit DormitoryTimeChooserScreen(QWidget* parent = nullptr);
};

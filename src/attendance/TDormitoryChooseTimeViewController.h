#pragma once
// The dormitory query form's time-bucket chooser over the dormitory buckets already known.
#include "attendance/TimeBucketChooserBase.h"

class TDormitoryChooseTimeViewController : public TimeBucketChooserBase
{
    Q_OBJECT
public:
    explicit TDormitoryChooseTimeViewController(QWidget* parent = nullptr);
};

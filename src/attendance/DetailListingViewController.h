/*
 * Collects what the results screen knows about the tapped state into one DailyDrillDown and lets
 * BucketPreviewBase build the preview from it. The setters come first; the overrides then supply
 * the buckets, the request for each bucket and the full student list behind a row.
 */
#pragma once
// The daily time-bucket preview (4/8, three rows per bucket) of one state for the whole
// school, one grade or one class.
#include "attendance/BucketPreviewBase.h"
#include "attendance/DrillDownValues.h"

class DetailListingViewController : public BucketPreviewBase
{
    Q_OBJECT
public:
    explicit DetailListingViewController(QWidget* parent = nullptr);

    // This and the following setters just store into m_d and start no reload, so they belong
    // before the screen loads.
    void setLookType(int lookType) { m_d.lookType = lookType; }
    void setOriginalArrays(const QList<TeacherSearchGroupModel>& groups)
    {
        m_d.originalArrays = groups;
    }
    void setGroupModel(const TeacherSearchGroupModel& group) { m_d.groupModel = group; }
    void setModel(const TeacherSearchModel& model) { m_d.model = model; }
    void setCurrentDate(const QString& date) { m_d.currentDate = date; }
    void setCurretTimeIv(const TeacherPermissionAllInfo::TimeList& buckets)
    {
        m_d.curretTimeIv = buckets;
    }
    void setState(int state) { m_d.state = state; }

protected:
    bool event(QEvent* event) override;
    void initializeDataSource() override;
    // Read from m_d at each call, so there is no second copy to keep in step.
    TeacherPermissionAllInfo::TimeList buckets() const override { return m_d.curretTimeIv; }
    void sendBucketRequest(const QVariant& attendanceId, ReplyBlock block) override;
    BucketStudentListBase* makeStudentList(const QVariantMap& row) override;

private:
    DailyDrillDown m_d;
};

#pragma once
// The dormitory time-bucket preview (4/12, three rows per bucket) of one state for all rooms,
// one building or one room.
#include "attendance/BucketPreviewBase.h"
#include "attendance/DrillDownValues.h"

class DormiDetailListingViewController : public BucketPreviewBase
{
    Q_OBJECT
public:
    explicit DormiDetailListingViewController(QWidget* parent = nullptr);
    ~DormiDetailListingViewController() override;

    void setLookType(int lookType) { m_d.lookType = lookType; }
    void setOriginalArrays(const QList<TeacherSearchDormiGroupModel>& groups)
    {
        m_d.originalArrays = groups;
    }
    void setGroupModel(const TeacherSearchDormiGroupModel& group) { m_d.groupModel = group; }
    void setModel(const TeacherSearchDormiModel& model) { m_d.model = model; }
    void setCurrentDate(const QString& date) { m_d.currentDate = date; }
    void setCurretTimeIv(const TeacherPermissionAllInfo::TimeList& buckets)
    {
        m_d.curretTimeIv = buckets;
    }
    void setState(int state) { m_d.state = state; }
    QString roomIds() const { return m_roomIds; }

protected:
    bool event(QEvent* event) override;
    void viewDidLoad() override;
    void initializeDataSource() override;
    TeacherPermissionAllInfo::TimeList buckets() const override { return m_d.curretTimeIv; }
    void sendBucketRequest(const QVariant& attendanceId, ReplyBlock block) override;
    BucketStudentListBase* makeStudentList(const QVariantMap& row) override;

private:
    DormiDrillDown m_d;
    QString m_roomIds;
};

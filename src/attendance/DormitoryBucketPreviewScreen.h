#pragma once
// The dormitory time-bucket preview (4/12, three rows per bucket) of one state for all rooms,
// one building or one room.
#include "attendance/BucketPreviewBase.h"
#include "attendance/DrillDownScreen.h"

class DormitoryBucketPreviewScreen
    : public DrillDownScreen<BucketPreviewBase, BuildingCountsModel, RoomCountsModel>
{
    Q_OBJECT
public:
    explicit DormitoryBucketPreviewScreen(QWidget* parent = nullptr);
    ~DormitoryBucketPreviewScreen() override;

    QString roomIds() const { return m_roomIds; }

protected:
    void viewDidLoad() override;
    void initializeDataSource() override;
    TeacherSharedSelections::TimeList buckets() const override { return m_d.curretTimeIv; }
    void sendBucketRequest(const QVariant& attendanceId, ResultBlock<QVariantList> block) override;
    BucketStudentListBase* makeStudentList(const QVariantMap& row) override;

private:
    QString m_roomIds;
};

#pragma once
// The daily time-bucket preview (4/8, three rows per bucket) of one state for the whole
// school, one grade or one class.
#include "attendance/BucketPreviewBase.h"
#include "attendance/DrillDownScreen.h"

class DailyBucketPreviewScreen
    : public DrillDownScreen<BucketPreviewBase, GroupCountsModel, ClassCountsModel>
{
    Q_OBJECT
public:
    explicit DailyBucketPreviewScreen(QWidget* parent = nullptr);

protected:
    void initializeDataSource() override;
    TeacherSharedSelections::TimeList buckets() const override { return m_d.curretTimeIv; }
    void sendBucketRequest(const QVariant& attendanceId, ResultBlock<QVariantList> block) override;
    BucketStudentListBase* makeStudentList(const QVariantMap& row) override;
};

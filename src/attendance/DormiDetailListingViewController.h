#pragma once
// The dormitory time-bucket preview (4/12, three rows per bucket) of one state for all rooms,
// one building or one room.
#include "attendance/BucketPreviewBase.h"
#include "attendance/DrillDownScreen.h"

class DormiDetailListingViewController
    : public DrillDownScreen<BucketPreviewBase, TeacherSearchDormiGroupModel,
                             TeacherSearchDormiModel>
{
    Q_OBJECT
public:
    explicit DormiDetailListingViewController(QWidget* parent = nullptr);
    ~DormiDetailListingViewController() override;

    QString roomIds() const { return m_roomIds; }

protected:
    void viewDidLoad() override;
    void initializeDataSource() override;
    TeacherPermissionAllInfo::TimeList buckets() const override { return m_d.curretTimeIv; }
    void sendBucketRequest(const QVariant& attendanceId, ResultBlock<QVariantList> block) override;
    BucketStudentListBase* makeStudentList(const QVariantMap& row) override;

private:
    QString m_roomIds;
};

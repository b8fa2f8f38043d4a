#pragma once
// The dormitory students of one state in one time bucket (4/12), slid up over the dormitory
// preview; its header bar posts "removeDormiheadView".
#include "attendance/BucketStudentListBase.h"

class DormitoryBucketStudentsScreen : public BucketStudentListBase
{
    Q_OBJECT
public:
    explicit DormitoryBucketStudentsScreen(QWidget* parent = nullptr);
    void setRoomIds(const QString& ids) { m_roomIds = ids; }
    void tapHeaderView() override;

protected:
    void sendPage(QObject* owner, int pageIndex, ResultBlock<QVariantList> block) const override;

private:
    QString m_roomIds;
};

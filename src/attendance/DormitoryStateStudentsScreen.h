#pragma once
// The dormitory students of one state in the one chosen time bucket (4/12), for all rooms,
// one building or one room.
#include "attendance/DrillDownScreen.h"
#include "attendance/StateStudentListBase.h"

class DormitoryStateStudentsScreen
    : public DrillDownScreen<StateStudentListBase, BuildingCountsModel, RoomCountsModel>
{
    Q_OBJECT
public:
    explicit DormitoryStateStudentsScreen(QWidget* parent = nullptr);

    QString roomIds() const { return m_roomIds; }

protected:
    void initializeDataSource() override;
    void sendPage(QObject* owner, int pageIndex, bool refresh,
                  ResultBlock<QVariantList> block) const override;

private:
    QString m_roomIds;
    qint64 m_attendacId = 0;
};

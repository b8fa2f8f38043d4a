#pragma once
// The dormitory students of one state in the one chosen time bucket (4/12), for all rooms,
// one building or one room.
#include "attendance/DrillDownScreen.h"
#include "attendance/StateStudentListBase.h"

class DormiSigleTimeIvGradeLisitingViewController
    : public DrillDownScreen<StateStudentListBase, TeacherSearchDormiGroupModel,
                             TeacherSearchDormiModel>
{
    Q_OBJECT
public:
    explicit DormiSigleTimeIvGradeLisitingViewController(QWidget* parent = nullptr);

    QString roomIds() const { return m_roomIds; }

protected:
    void initializeDataSource() override;
    void sendPage(QObject* owner, int pageIndex, bool refresh,
                  ResultBlock<QVariantList> block) const override;

private:
    QString m_roomIds;
    qint64 m_attendacId = 0;
};

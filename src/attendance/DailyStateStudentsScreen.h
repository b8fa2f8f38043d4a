#pragma once
// The daily students of one state in the one chosen time bucket (4/8), for the whole state
// page, one grade or one class.
#include "attendance/DrillDownScreen.h"
#include "attendance/StateStudentListBase.h"

class DailyStateStudentsScreen
    : public DrillDownScreen<StateStudentListBase, GroupCountsModel, ClassCountsModel>
{
    Q_OBJECT
public:
    explicit DailyStateStudentsScreen(QWidget* parent = nullptr);

protected:
    void initializeDataSource() override;
    void sendPage(QObject* owner, int pageIndex, bool refresh,
                  ResultBlock<QVariantList> block) const override;

private:
    qint64 m_attendacId = 0;
};

#pragma once
// The dormitory students of one state in the one chosen time bucket (4/12), for all rooms,
// one building or one room.
#include "attendance/DrillDownValues.h"
#include "attendance/StateStudentListBase.h"

class DormiSigleTimeIvGradeLisitingViewController : public StateStudentListBase
{
    Q_OBJECT
public:
    explicit DormiSigleTimeIvGradeLisitingViewController(QWidget* parent = nullptr);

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
    void initializeDataSource() override;
    void sendPage(QObject* owner, int pageIndex, bool refresh, ReplyBlock block) const override;

private:
    DormiDrillDown m_d;
    QString m_roomIds;
    qint64 m_attendacId = 0;
};

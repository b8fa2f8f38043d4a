/*
 * Holds the selection that the student list is loaded for: the setters fill one DailyDrillDown
 * value, and the overrides feed it to the base class. The setters should be called before the view
 * loads, because the class ids, label and bucket id are derived at that point.
 */
#pragma once
// The daily students of one state in the one chosen time bucket (4/8), for the whole state
// page, one grade or one class.
#include "attendance/DrillDownValues.h"
#include "attendance/StateStudentListBase.h"

class SigleTimeIvGradeListingViewController : public StateStudentListBase
{
    Q_OBJECT
public:
    explicit SigleTimeIvGradeListingViewController(QWidget* parent = nullptr);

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
    // The base class's pager calls this for its pages and passes the block that takes the reply.
    void sendPage(QObject* owner, int pageIndex, bool refresh, ReplyBlock block) const override;

private:
    DailyDrillDown m_d;
    // Stays 0 until initializeDataSource takes the first bucket's id.
    qint64 m_attendacId = 0;
};

#pragma once
// The teacher's dormitory attendance for one day, one dormitory time bucket (or all) and the
// chosen classes and rooms: five state buttons with their totals over five pages, one per
// state. Several rooms (or several classes and no room) show rooms grouped by building; one
// room, or one class and no room, shows its students with call and locate. The "筛选" button
// opens the dormitory query form, the search field the dormitory name search, and a tap on a
// page the students of a state.
#include "attendance/DorimiAttenceStateResultView.h"
#include "attendance/GroupedAttenceResult.h"

class DormiAttenceResultViewController : public GroupedAttenceResult<DorimiAttenceStateResultView>
{
    Q_OBJECT
public:
    explicit DormiAttenceResultViewController(QWidget* parent = nullptr);

    std::optional<JDNetWorkRequest::RoomList> saveDormi() const { return m_saveDormi; }

    // The query form's answer, in the form's order.
    void returnFilterResule(const QString& date, const TeacherPermissionAllInfo::TimeList& buckets,
                            const TeacherPermissionAllInfo::ClassList& classes,
                            const JDNetWorkRequest::RoomList& rooms);

protected:
    std::optional<TeacherPermissionAllInfo::TimeList> heldBuckets() const override;
    void classesFetched() override;
    QString unitsText() const override;
    void sendResultRequest(JDNetWorkRequest::StateBlock one, JDNetWorkRequest::ListBlock many,
                           JDNetWorkRequest::FailureBlock failed) override;
    bool prepareFilter(StoryboardSegue& segue) override;
    void willOpenList() override;
    QVariantList orderGrouping(const QVariantList& rows) const override;

private:
    QString classesText() const;

    // Not set until the first query; then the form's rooms, possibly none.
    std::optional<JDNetWorkRequest::RoomList> m_saveDormi;
};

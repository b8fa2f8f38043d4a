#pragma once
// The teacher's dormitory attendance for one day, one dormitory time bucket (or all) and the
// chosen classes and rooms: five state buttons with their totals over five pages, one per
// state. Several rooms (or several classes and no room) show rooms grouped by building; one
// room, or one class and no room, shows its students with call and locate. The "筛选" button
// opens the dormitory query form, the search field the dormitory name search, and a tap on a
// page the students of a state.
#include "attendance/DormitoryStatePageView.h"
#include "attendance/GroupedAttendanceResults.h"

class DormitoryResultsScreen : public GroupedAttendanceResults<DormitoryStatePageView>
{
    Q_OBJECT
public:
    explicit DormitoryResultsScreen(QWidget* parent = nullptr);

    std::optional<AttendanceRequests::RoomList> saveDormi() const { return m_saveDormi; }

    // The query form's answer, in the form's order.
    void returnFilterResule(const QString& date, const TeacherSharedSelections::TimeList& buckets,
                            const TeacherSharedSelections::ClassList& classes,
                            const AttendanceRequests::RoomList& rooms);

protected:
    std::optional<TeacherSharedSelections::TimeList> heldBuckets() const override;
    void classesFetched() override;
    QString unitsText() const override;
    void sendResultRequest(AttendanceRequests::StateBlock one, AttendanceRequests::ListBlock many,
                           AttendanceRequests::FailureBlock failed) override;
    bool prepareFilter(StoryboardSegue& segue) override;
    void willOpenList() override;
    QVariantList orderGrouping(const QVariantList& rows) const override;

private:
    QString classesText() const;

    // Not set until the first query; then the form's rooms, possibly none.
    std::optional<AttendanceRequests::RoomList> m_saveDormi;
};

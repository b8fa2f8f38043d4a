#pragma once
// The teacher's school-day attendance for one day, one time bucket (or all) and the chosen
// classes: five state buttons with their totals over five pages, one per state. Several
// classes show grade groups (the state pages), one class its students with call and locate.
// The "筛选" button opens the query form, the search field the name search, and a tap on a
// page the students of a state.
#include "attendance/DailyStatePageView.h"
#include "attendance/GroupedAttendanceResults.h"

class DailyResultsScreen : public GroupedAttendanceResults<DailyStatePageView>
{
    Q_OBJECT
public:
    // The query form's answer: date, classes, buckets.
    using FilterBlock =
        std::function<void(const QString& date, const TeacherSharedSelections::ClassList& classes,
                           const TeacherSharedSelections::TimeList& buckets)>;

    explicit DailyResultsScreen(QWidget* parent = nullptr);

    // The query form's answer, as the form's callback delivers it.
    void returnFilterResule(const QString& date, const TeacherSharedSelections::ClassList& classes,
                            const TeacherSharedSelections::TimeList& buckets);

protected:
    std::optional<TeacherSharedSelections::TimeList> heldBuckets() const override;
    QString unitsText() const override;
    void sendResultRequest(AttendanceRequests::StateBlock one, AttendanceRequests::ListBlock many,
                           AttendanceRequests::FailureBlock failed) override;
    bool prepareFilter(StoryboardSegue& segue) override;
    QVariantList orderGrouping(const QVariantList& rows) const override;
};

#pragma once
// A summary card of one attendance period of the teacher's classes: its name and the counts
// of normal, late, left early, missing swipe and on leave.
#include "app/summary/LatestAttendanceModel.h"
#include "app/summary/SummaryCard.h"

class TeacherAttendanceCell : public SummaryCard
{
    Q_OBJECT
public:
    explicit TeacherAttendanceCell(QWidget* parent = nullptr);

    QLabel* clockInPeriodLbl() const { return m_clockInPeriodLbl; }
    QLabel* clockInTimeLbl() const { return m_clockInTimeLbl; }
    QLabel* attendanceStatusLbl() const { return m_attendanceStatusLbl; }
    QLabel* normalLbl() const { return m_normalLbl; }
    QLabel* lateLbl() const { return m_lateLbl; }
    QLabel* leaveEarlyLbl() const { return m_leaveEarlyLbl; }
    QLabel* noClockInLbl() const { return m_noClockInLbl; }
    QLabel* vacateLbl() const { return m_vacateLbl; }

    // Counts of the list's first element; an empty list shows "-" for each count.
    void setModel(const LatestAttendanceModel& model);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_clockInPeriodLbl;
    QLabel* m_clockInTimeLbl;
    QLabel* m_attendanceStatusLbl;
    QLabel* m_normalLbl;
    QLabel* m_lateLbl;
    QLabel* m_leaveEarlyLbl;
    QLabel* m_noClockInLbl;
    QLabel* m_vacateLbl;
};

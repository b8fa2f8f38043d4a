#pragma once
// A summary card of one student's latest card swipe: the period, the time and the result.
#include "app/summary/LatestSwipeModel.h"
#include "app/summary/SummaryCard.h"

class AttendanceCell : public SummaryCard
{
    Q_OBJECT
public:
    explicit AttendanceCell(QWidget* parent = nullptr);

    QLabel* clockInPeriodLbl() const { return m_clockInPeriodLbl; }
    QLabel* clockInTimeLbl() const { return m_clockInTimeLbl; }
    QLabel* attendanceStatusLbl() const { return m_attendanceStatusLbl; }
    QLabel* clockTypeLbl() const { return m_clockTypeLbl; }
    QLabel* clockStatusLbl() const { return m_clockStatusLbl; }

    // Results 0 to 4 read "正常", "迟到", "早退", "请假", "缺卡"; no result "没有信息"; other
    // values leave the status as it was.
    void setAttendanceModel(LatestSwipeModel model);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_clockInPeriodLbl;
    QLabel* m_clockInTimeLbl;
    QLabel* m_attendanceStatusLbl;
    QLabel* m_clockTypeLbl;
    QLabel* m_clockStatusLbl;
};

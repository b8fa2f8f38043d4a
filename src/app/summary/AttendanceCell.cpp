/*
 * Shows one card swipe as two captioned values and a line for its time. The constructor sets the
 * two captions once, setAttendanceModel fills the values for each model, and resizeEvent places
 * everything by hand from the card's width.
 */
#include "app/summary/AttendanceCell.h"

#include "session/ReplyValue.h"

AttendanceCell::AttendanceCell(QWidget* parent)
    : SummaryCard(parent), m_clockInPeriodLbl(makeLabel(QStringLiteral("clockInPeriodLbl"))),
      m_clockInTimeLbl(makeLabel(QStringLiteral("clockInTimeLbl"))),
      m_attendanceStatusLbl(makeLabel(QStringLiteral("attendanceStatusLbl"))),
      m_clockTypeLbl(makeLabel(QStringLiteral("clockTypeLbl"))),
      m_clockStatusLbl(makeLabel(QStringLiteral("clockStatusLbl")))
{
    m_clockTypeLbl->setText(QStringLiteral("打卡时段："));
    m_clockStatusLbl->setText(QStringLiteral("考勤状态："));
}

void AttendanceCell::resizeEvent(QResizeEvent* event)
{
    SummaryCard::resizeEvent(event);
    const int w = width();
    iconImg()->setGeometry(10, 9, 18, 18);
    titleLbl()->setGeometry(34, 6, w - 44, 24);
    // The captions end at x = 80, where their values begin; a value is w - 90 wide, which leaves
    // 10 pixels on the right. At w = 300 it runs from 80 to 290.
    m_clockTypeLbl->setGeometry(10, 36, 70, 18);
    m_clockInPeriodLbl->setGeometry(80, 36, w - 90, 18);
    m_clockInTimeLbl->setGeometry(10, 58, w - 20, 18);
    m_clockStatusLbl->setGeometry(10, 80, 70, 18);
    m_attendanceStatusLbl->setGeometry(80, 80, w - 90, 18);
}

void AttendanceCell::setAttendanceModel(LatestSwipeModel model)
{
    m_clockInPeriodLbl->setText(model.attendance_name());
    m_clockInTimeLbl->setText(model.swing_date());
    // Checked before the conversion below, since an invalid QVariant converts to 0, which is the
    // index of "正常".
    if (ReplyValue::isNone(model.attendance_result)) {
        m_attendanceStatusLbl->setText(QStringLiteral("没有信息"));
        return;
    }
    static const QStringList texts{QStringLiteral("正常"), QStringLiteral("迟到"),
                                   QStringLiteral("早退"), QStringLiteral("请假"),
                                   QStringLiteral("缺卡")};
    // The range is tested in 64 bits before narrowing: 4294967296 cast to int first would become 0
    // and read as "正常".
    const qint64 result = model.attendance_result.toLongLong();
    if (result >= 0 && result < texts.size()) {
        m_attendanceStatusLbl->setText(texts.at(int(result)));
    }
}

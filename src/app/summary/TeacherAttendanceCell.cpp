/*
 * Shows the counts of one attendance period in two columns below the card's title row. The
 * constructor makes the labels and fills them from an empty model, setModel replaces the texts,
 * and resizeEvent places the labels at fixed heights.
 */
#include "app/summary/TeacherAttendanceCell.h"

#include "session/ReplyValue.h"

TeacherAttendanceCell::TeacherAttendanceCell(QWidget* parent)
    : SummaryCard(parent), m_clockInPeriodLbl(makeLabel(QStringLiteral("clockInPeriodLbl"))),
      m_clockInTimeLbl(makeLabel(QStringLiteral("clockInTimeLbl"))),
      m_attendanceStatusLbl(makeLabel(QStringLiteral("attendanceStatusLbl"))),
      m_normalLbl(makeLabel(QStringLiteral("normalLbl"))),
      m_lateLbl(makeLabel(QStringLiteral("lateLbl"))),
      m_leaveEarlyLbl(makeLabel(QStringLiteral("leaveEarlyLbl"))),
      m_noClockInLbl(makeLabel(QStringLiteral("noClockInLbl"))),
      m_vacateLbl(makeLabel(QStringLiteral("vacateLbl")))
{
    // These two labels stay hidden: setModel gives them no text and resizeEvent gives them no
    // place.
    m_clockInTimeLbl->hide();
    m_attendanceStatusLbl->hide();
    // These colours replace the grey that makeLabel has just set.
    m_normalLbl->setStyleSheet(QStringLiteral("color: rgb(67, 160, 71);"));
    m_lateLbl->setStyleSheet(QStringLiteral("color: rgb(229, 57, 53);"));
    setModel({});
}

void TeacherAttendanceCell::resizeEvent(QResizeEvent* event)
{
    SummaryCard::resizeEvent(event);
    const int w = width();
    // The columns share the width left by 10-pixel margins: at width 180 each is 80 wide, starting
    // at 10 and 90.
    const int half = (w - 20) / 2;
    iconImg()->setGeometry(10, 9, 18, 18);
    // This runs after the base layout and widens its title, which now ends 10 pixels from the
    // right edge instead of 36.
    titleLbl()->setGeometry(34, 6, w - 44, 24);
    m_clockInPeriodLbl->setGeometry(10, 30, w - 20, 16);
    m_normalLbl->setGeometry(10, 48, half, 18);
    m_lateLbl->setGeometry(10 + half, 48, half, 18);
    m_leaveEarlyLbl->setGeometry(10, 68, half, 18);
    m_noClockInLbl->setGeometry(10 + half, 68, half, 18);
    m_vacateLbl->setGeometry(10, 88, half, 18);
}

void TeacherAttendanceCell::setModel(const LatestAttendanceModel& model)
{
    const bool any = !model.list.isEmpty();
    // A dash stands for an empty list as well as for a single count the reply left out, so a
    // missing number is not shown as zero.
    auto count = [any](const QVariant& value) {
        return any && !ReplyValue::isNone(value) ? ReplyValue::decimalText(value)
                                                 : QStringLiteral("-");
    };
    // The default-made element keeps first() from being called on an empty list, which is not
    // allowed.
    const TeacherPeriodCountsModel e = any ? model.list.first() : TeacherPeriodCountsModel{};
    m_leaveEarlyLbl->setText(QStringLiteral("早退：%1").arg(count(e.leave_early)));
    m_lateLbl->setText(QStringLiteral("迟到：%1").arg(count(e.be_late)));
    m_noClockInLbl->setText(QStringLiteral("缺卡：%1").arg(count(e.missing_card)));
    m_vacateLbl->setText(QStringLiteral("请假：%1").arg(count(e.ask_for_leave)));
    m_normalLbl->setText(QStringLiteral("正常：%1").arg(count(e.normal)));
    m_clockInPeriodLbl->setText(model.att_name);
}

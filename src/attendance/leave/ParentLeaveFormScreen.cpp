#include "attendance/leave/ParentLeaveFormScreen.h"

#include "attendance/AttendanceRequests.h"
#include "attendance/leave/LeaveNoteText.h"
#include "common/Tools.h"
#include "platform/Clock.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "write/WriteSubject.h"

ParentLeaveFormScreen::ParentLeaveFormScreen(QWidget* parent) : LeaveFormScreen(parent)
{
    setObjectName(QStringLiteral("WriteAskForLeaveBarController"));
}

void ParentLeaveFormScreen::viewDidLoad()
{
    LeaveFormScreen::viewDidLoad();
    setReason(QString());
    const QDateTime begin = Clock::now();
    // Read apart, so that an untouched form passes the order check and stops at the start.
    const QDateTime end = begin.addMSecs(1);
    setDates(begin, end);
    if (m_askForeLeaveType == 0) {
        setTimes(QStringLiteral("请选择开始时间"), QStringLiteral("请选择结束时间"));
    } else {
        const QString start = LeaveNoteText::minutes(m_modelStatus.start_time);
        const QString finish = LeaveNoteText::minutes(m_modelStatus.end_time);
        setDates(Tools::formatLongDateWithoutSToNSDate(start + QStringLiteral(":00")),
                 Tools::formatLongDateWithoutSToNSDate(finish + QStringLiteral(":00")));
        setTimes(start, finish);
        setReason(m_modelStatus.remark);
        m_flag = 1;
        // Filled from the list as the service reads now: a change of the last run that sent
        // just this has landed.
        writeFlow()->settleLastRun();
    }
    setTitle(QStringLiteral("请假条"));
    setRightItemTitle(QStringLiteral("完成"));
    tableView()->reloadData();
}

QString ParentLeaveFormScreen::nameRowText() const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const QString name = identity ? identity->real_name_child() : QString();
    return name.isEmpty() ? QStringLiteral("孩子的姓名") : name;
}

void ParentLeaveFormScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender == rightBtnItem()) {
        submit();
        return;
    }
    LeaveFormScreen::navBarButtonItemAction(sender);
}

QString ParentLeaveFormScreen::formProblem() const
{
    const QDateTime begin = beginDate().value_or(QDateTime());
    const QDateTime end = endDate().value_or(QDateTime());
    if (!(end > begin)) {
        return QStringLiteral("假条结束时间不能在假条开始时间之前 请重新选择时间");
    }
    return {};
}

QVariantMap ParentLeaveFormScreen::noteFields() const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const bool parent = identity && identity->user_type().toInt() == 1;
    return {{QStringLiteral("uid_student"), parent ? identity->uid_child().toInt() : 0},
            {QStringLiteral("class_id"), parent ? identity->class_id().toInt() : 0},
            {QStringLiteral("status"), 0},
            {QStringLiteral("uid_auditing"), 0},
            {QStringLiteral("id"), m_flag == 1 ? m_modelStatus.id : 1},
            {QStringLiteral("type"), m_flag == 1 ? 1 : 0}};
}

LeaveWriteRequests::Note ParentLeaveFormScreen::noteKind() const
{
    return m_askForeLeaveType == 0 ? LeaveWriteRequests::Note::ParentNew
                                   : LeaveWriteRequests::Note::ParentChange;
}

QString ParentLeaveFormScreen::noteSubject() const
{
    // The note's change and its delete from the list write to one thing.
    return m_askForeLeaveType == 0
               ? QString()
               : WriteSubject::of(QStringLiteral("leave"), QString::number(m_modelStatus.id));
}

void ParentLeaveFormScreen::editNote(const LeaveNoteModel& made)
{
    // The form goes on as a form opened on that note would.
    m_modelStatus = made;
    m_askForeLeaveType = 1;
    m_flag = 1;
}

/*
 * Fills the form with fresh times or with the note being changed, checks the input, sends it and
 * acts on the reply. m_askForeLeaveType picks the mode when the form loads and when the reply is
 * read, while m_flag picks the id and type that are sent, so viewDidLoad has to run before send.
 * Control goes from the right button through submit to send, and replied decides whether the form
 * closes.
 */
#include "attendance/leave/WriteAskForLeaveBarController.h"

#include "attendance/JDNetWorkRequest.h"
#include "attendance/leave/LeaveNoteText.h"
#include "common/Tools.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "uicore/XZAlertView.h"

WriteAskForLeaveBarController::WriteAskForLeaveBarController(QWidget* parent)
    : LeaveFormController(parent)
{
    setObjectName(QStringLiteral("WriteAskForLeaveBarController"));
}

void WriteAskForLeaveBarController::viewDidLoad()
{
    LeaveFormController::viewDidLoad();
    setReason(QString());
    const QDateTime begin = QDateTime::currentDateTime();
    // Read apart, so that an untouched form passes the order check and stops at the start.
    const QDateTime end = begin.addMSecs(1);
    setDates(begin, end);
    if (m_askForeLeaveType == 0) {
        setTimes(QStringLiteral("请选择开始时间"), QStringLiteral("请选择结束时间"));
    } else {
        const QString start = LeaveNoteText::minutes(m_modelStatus.start_time);
        const QString finish = LeaveNoteText::minutes(m_modelStatus.end_time);
        // The rows show the times to the minute; ":00" is added only for parsing, so 08:30 is read
        // as 08:30:00.
        setDates(Tools::formatLongDateWithoutSToNSDate(start + QStringLiteral(":00")),
                 Tools::formatLongDateWithoutSToNSDate(finish + QStringLiteral(":00")));
        setTimes(start, finish);
        setReason(m_modelStatus.remark);
        // Makes send use the stored note's id with type 1, in place of id 1 with type 0 for a new
        // note.
        m_flag = 1;
    }
    setTitle(QStringLiteral("请假条"));
    setRightItemTitle(QStringLiteral("完成"));
    tableView()->reloadData();
}

QString WriteAskForLeaveBarController::nameRowText() const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const QString name = identity ? identity->real_name_child() : QString();
    return name.isEmpty() ? QStringLiteral("孩子的姓名") : name;
}

void WriteAskForLeaveBarController::navBarButtonItemAction(QObject* sender)
{
    if (sender == rightBtnItem()) {
        submit();
        return;
    }
    LeaveFormController::navBarButtonItemAction(sender);
}

void WriteAskForLeaveBarController::submit()
{
    // A second tap while a note is on its way would send it twice.
    if (isSending()) {
        return;
    }
    endEditing(true);
    const QDateTime begin = beginDate().value_or(QDateTime());
    const QDateTime end = endDate().value_or(QDateTime());
    if (!(end > begin)) {
        showCheck(QStringLiteral("假条结束时间不能在假条开始时间之前 请重新选择时间"));
    } else if (checkTimesAndReason() && !askAboutSensitiveWords()) {
        send();
    }
}

void WriteAskForLeaveBarController::send()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    // Without an identity, or with a user type other than 1, the student and class ids both go out
    // as 0, and identity is not dereferenced.
    const bool parent = identity && identity->user_type().toInt() == 1;
    sendLeave({{QStringLiteral("uid_student"), parent ? identity->uid_child().toInt() : 0},
               {QStringLiteral("class_id"), parent ? identity->class_id().toInt() : 0},
               {QStringLiteral("status"), 0},
               {QStringLiteral("uid_auditing"), 0},
               {QStringLiteral("id"), m_flag == 1 ? m_modelStatus.id : 1},
               {QStringLiteral("type"), m_flag == 1 ? 1 : 0}});
}

void WriteAskForLeaveBarController::replied(const Reply& reply)
{
    // Cleared before the reply is looked at, because submit refuses to run while sending is set
    // and a failed try must be repeatable.
    setSending(false);
    if (!reply.reply) {
        return; // the request layer has said why; the inputs stay for another try
    }
    XZAlertView& alert = XZAlertView::shareInstance();
    const QVariant res = reply.res();
    if (m_askForeLeaveType == 0) {
        if (res.toInt() >= 1) {
            alert.showMessage(QStringLiteral("发布成功"));
            closeForm();
        } else {
            alert.showMessage(QStringLiteral("发布失败"));
        }
        return;
    }
    // A change that did not go through keeps the form, and the parent's edits, open.
    if (!res.isValid()) {
        // An invalid value has to be caught before the switch: toInt would turn it into 0, which
        // reads as a deleted note and closes the form.
        alert.showMessage(QStringLiteral("修改失败"));
        return;
    }
    // Codes 0, 1 and 3 close the form, since the note is gone, changed or already decided; code 2
    // leaves it open for another try.
    switch (res.toInt()) {
    case 0:
        alert.showMessage(QStringLiteral("请假条可能已经被删除"));
        closeForm();
        break;
    case 1:
        alert.showMessage(QStringLiteral("修改成功"));
        closeForm();
        break;
    case 2:
        alert.showMessage(QStringLiteral("修改失败"));
        break;
    case 3:
        alert.showMessage(QStringLiteral("请假条已被审核不能修改"));
        closeForm();
        break;
    default:
        break;
    }
}

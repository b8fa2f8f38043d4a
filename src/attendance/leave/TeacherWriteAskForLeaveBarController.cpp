#include "attendance/leave/TeacherWriteAskForLeaveBarController.h"

#include "attendance/JDNetWorkRequest.h"
#include "attendance/leave/AskForLeaveChooseClassController.h"
#include "common/Tools.h"
#include "platform/NavigationController.h"
#include "session/BaseUser.h"
#include "session/JDTools.h"
#include "session/UserIdentity.h"
#include "uicore/XZAlertView.h"

#include <QPointer>

TeacherWriteAskForLeaveBarController::TeacherWriteAskForLeaveBarController(QWidget* parent)
    : LeaveFormController(parent)
{
    setObjectName(QStringLiteral("TeacherWriteAskForLeaveBarController"));
    addSegue(QStringLiteral("goAskForLeaveChooseClass"),
             {QStringLiteral("TeacherAskForLeaveSB"),
              QStringLiteral("AskForLeaveChooseClassController")});
}

void TeacherWriteAskForLeaveBarController::viewDidLoad()
{
    LeaveFormController::viewDidLoad();
    setTimes(QStringLiteral("请选择时间"), QStringLiteral("请选择时间"));
    m_saveChooseName = QStringLiteral("请选择学生");
    setReason(QString());
    setRightItemTitle(QStringLiteral("完成"));
    setTitle(QStringLiteral("写假条"));
    tableView()->reloadData();
}

void TeacherWriteAskForLeaveBarController::nameRowTapped()
{
    performSegue(QStringLiteral("goAskForLeaveChooseClass"));
}

void TeacherWriteAskForLeaveBarController::prepareForSegue(StoryboardSegue& segue, const QVariant&)
{
    if (auto* chooser = qobject_cast<AskForLeaveChooseClassController*>(segue.destination)) {
        QPointer<TeacherWriteAskForLeaveBarController> self(this);
        chooser->returnStudentModel([self](const ClassInStudentInfoModel& student) {
            if (self) {
                self->chooseStudent(student);
            }
        });
    }
}

void TeacherWriteAskForLeaveBarController::chooseStudent(const ClassInStudentInfoModel& student)
{
    m_saveChooseStudenInfo = student;
    m_saveChooseName = student.real_name;
    tableView()->reloadData();
}

void TeacherWriteAskForLeaveBarController::navBarButtonItemAction(QObject* sender)
{
    if (sender == rightBtnItem()) {
        submit();
        return;
    }
    if (sender == backBtnItem()) {
        JDTools::recoverInitialState();
        if (NavigationController* nav = navigationController()) {
            nav->popViewController(true);
        }
    }
}

void TeacherWriteAskForLeaveBarController::submit()
{
    if (isSending()) {
        return;
    }
    endEditing(true);
    if (beginDate() && endDate() && !(*endDate() > *beginDate())) {
        showCheck(QStringLiteral("假条结束时间不能在假条开始时间之前 请重新选择时间"));
    } else if (!m_saveChooseStudenInfo) {
        showCheck(QStringLiteral("请选择学生"));
    } else if (checkTimesAndReason() && !askAboutSensitiveWords()) {
        send();
    }
}

void TeacherWriteAskForLeaveBarController::send()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    sendLeave({{QStringLiteral("uid_student"), m_saveChooseStudenInfo->uid},
               {QStringLiteral("class_id"), m_saveChooseStudenInfo->class_id},
               {QStringLiteral("status"), 1},
               {QStringLiteral("uid_auditing"), identity ? identity->uid() : QString()},
               {QStringLiteral("id"), 1},
               {QStringLiteral("type"), 0}});
}

void TeacherWriteAskForLeaveBarController::replied(const Reply& reply)
{
    setSending(false);
    if (!reply.reply) {
        return;
    }
    if (reply.res().toInt() < 1) {
        XZAlertView::shareInstance().showMessage(QStringLiteral("发送失败，请重新发送"));
        return;
    }
    if (m_block) {
        m_block();
    }
    closeForm();
}

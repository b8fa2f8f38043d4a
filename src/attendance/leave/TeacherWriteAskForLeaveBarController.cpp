/*
 * Lets a teacher write a leave note for a student picked on another screen. Tapping the name row
 * opens the class chooser, whose callback stores the student and redraws the table. The right bar
 * button submits the form. formProblem names what blocks sending, noteFields builds the data from
 * the chosen student and the signed-in user, and noteWritten ends the form.
 */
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
    // This prompt only fills the name row; whether a student was chosen is told by
    // m_saveChooseStudenInfo, which stays unset until chooseStudent runs.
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
        // The chooser holds this callback and may outlive the form; the QPointer turns null when
        // the form is destroyed, so a late choice is dropped.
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

QString TeacherWriteAskForLeaveBarController::formProblem() const
{
    // Equal times are refused too: 08:00 to 08:00 gives the message. A missing date skips this
    // comparison.
    if (beginDate() && endDate() && !(*endDate() > *beginDate())) {
        return QStringLiteral("假条结束时间不能在假条开始时间之前 请重新选择时间");
    }
    if (!m_saveChooseStudenInfo) {
        return QStringLiteral("请选择学生");
    }
    return {};
}

QVariantMap TeacherWriteAskForLeaveBarController::noteFields() const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    // Needs a chosen student, as the optional is dereferenced here; formProblem returns a message
    // while there is none.
    return {{QStringLiteral("uid_student"), m_saveChooseStudenInfo->uid},
            {QStringLiteral("class_id"), m_saveChooseStudenInfo->class_id},
            {QStringLiteral("status"), 1},
            {QStringLiteral("uid_auditing"), identity ? identity->uid() : QString()},
            {QStringLiteral("id"), 1},
            {QStringLiteral("type"), 0}};
}

void TeacherWriteAskForLeaveBarController::noteWritten()
{
    if (m_block) {
        m_block();
    }
    closeForm();
}

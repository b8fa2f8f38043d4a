/*
 * Collects a leave note that a teacher writes for one student. A tap on the name row opens the
 * chooser, whose answer returns through chooseStudent and is kept both as the row's text and as
 * the record the note is built from. The right bar item submits; formProblem names what stops the
 * note, and noteFields supplies the student, the class and the signed-in teacher as reviewer.
 * After the write, noteWritten tells the opener through m_block and then closes the form, while
 * madeUnderChange tells it without closing.
 */
#include "attendance/leave/TeacherLeaveFormScreen.h"

#include "attendance/AttendanceRequests.h"
#include "attendance/leave/LeaveStudentChooserScreen.h"
#include "common/Tools.h"
#include "platform/NavigationController.h"
#include "session/BaseUser.h"
#include "session/SelectionMarks.h"
#include "session/UserIdentity.h"
#include "uicore/AlertPresenter.h"

#include <QPointer>

TeacherLeaveFormScreen::TeacherLeaveFormScreen(QWidget* parent) : LeaveFormScreen(parent)
{
    setObjectName(QStringLiteral("TeacherWriteAskForLeaveBarController"));
    addSegue(QStringLiteral("goAskForLeaveChooseClass"),
             {QStringLiteral("TeacherAskForLeaveSB"),
              QStringLiteral("AskForLeaveChooseClassController")});
}

void TeacherLeaveFormScreen::viewDidLoad()
{
    LeaveFormScreen::viewDidLoad();
    setTimes(QStringLiteral("请选择时间"), QStringLiteral("请选择时间"));
    m_saveChooseName = QStringLiteral("请选择学生");
    setReason(QString());
    setRightItemTitle(QStringLiteral("完成"));
    setTitle(QStringLiteral("写假条"));
    tableView()->reloadData();
}

void TeacherLeaveFormScreen::nameRowTapped()
{
    performSegue(QStringLiteral("goAskForLeaveChooseClass"));
}

void TeacherLeaveFormScreen::prepareForSegue(StoryboardSegue& segue, const QVariant&)
{
    // The chooser holds the form through a QPointer, so an answer that comes after the form is
    // destroyed is dropped.
    if (auto* chooser = qobject_cast<LeaveStudentChooserScreen*>(segue.destination)) {
        QPointer<TeacherLeaveFormScreen> self(this);
        chooser->returnStudentModel([self](const LeaveStudentModel& student) {
            if (self) {
                self->chooseStudent(student);
            }
        });
    }
}

void TeacherLeaveFormScreen::chooseStudent(const LeaveStudentModel& student)
{
    // Record and name change together: formProblem and noteFields look only at the record, the row
    // only at the name, so the prompt text set in viewDidLoad never counts as a choice.
    m_saveChooseStudenInfo = student;
    m_saveChooseName = student.real_name;
    tableView()->reloadData();
}

void TeacherLeaveFormScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender == rightBtnItem()) {
        submit();
        return;
    }
    if (sender == backBtnItem()) {
        SelectionMarks::recoverInitialState();
        if (NavigationController* nav = navigationController()) {
            nav->popViewController(true);
        }
    }
}

QString TeacherLeaveFormScreen::formProblem() const
{
    // The comparison is strict, so equal times are refused too: 09:00 to 09:00 fails. While either
    // time is unset this check is passed over.
    if (beginDate() && endDate() && !(*endDate() > *beginDate())) {
        return QStringLiteral("假条结束时间不能在假条开始时间之前 请重新选择时间");
    }
    if (!m_saveChooseStudenInfo) {
        return QStringLiteral("请选择学生");
    }
    return {};
}

QVariantMap TeacherLeaveFormScreen::noteFields() const
{
    if (!m_saveChooseStudenInfo) {
        return {}; // refused by the form's check before anything is sent
    }
    const auto identity = BaseUser::shareInstance().userIdentity();
    return {{QStringLiteral("uid_student"), m_saveChooseStudenInfo->uid},
            {QStringLiteral("class_id"), m_saveChooseStudenInfo->class_id},
            {QStringLiteral("status"), 1},
            {QStringLiteral("uid_auditing"), identity ? identity->uid() : QString()},
            {QStringLiteral("id"), 1},
            {QStringLiteral("type"), 0}};
}

void TeacherLeaveFormScreen::noteWritten()
{
    if (m_block) {
        m_block();
    }
    closeForm();
}

void TeacherLeaveFormScreen::madeUnderChange()
{
    // The list behind shows the note made; the form stays with what the teacher holds.
    if (m_block) {
        m_block();
    }
}

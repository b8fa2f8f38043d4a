#pragma once
// The parent's form for one leave note of the current child: a new note, or a change to a note
// still waiting for review. It checks the times and the reason, sends the note (16/3) and
// closes once the service has taken it.
#include "attendance/GenearchAskForLeaveListModel.h"
#include "attendance/leave/LeaveFormController.h"
#include "net/Reply.h"

class WriteAskForLeaveBarController : public LeaveFormController
{
    Q_OBJECT
public:
    explicit WriteAskForLeaveBarController(QWidget* parent = nullptr);

    void setModelStatus(const GenearchAskForLeaveListModel& note) { m_modelStatus = note; }
    // 0 a new note; any other value changes modelStatus.
    void setAskForeLeaveType(int type) { m_askForeLeaveType = type; }
    int flag() const { return m_flag; }

    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;
    QString nameRowText() const override;
    bool nameRowArrowHidden() const override { return true; }

    QString formProblem() const override;
    QVariantMap noteFields() const override;
    LeaveWriteRequest::Note noteKind() const override;

private:
    GenearchAskForLeaveListModel m_modelStatus;
    int m_askForeLeaveType = 0;
    int m_flag = 0;
};

#pragma once
// The parent's form for one leave note of the current child: a new note, or a change to a note
// still waiting for review. It checks the times and the reason, sends the note (16/3) and
// closes once the service has taken it.
#include "attendance/LeaveNoteModel.h"
#include "attendance/leave/LeaveFormScreen.h"
#include "net/Reply.h"

class ParentLeaveFormScreen : public LeaveFormScreen
{
    Q_OBJECT
public:
    explicit ParentLeaveFormScreen(QWidget* parent = nullptr);

    void setModelStatus(const LeaveNoteModel& note) { m_modelStatus = note; }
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
    LeaveWriteRequests::Note noteKind() const override;
    QString noteSubject() const override;
    // A waiting note takes a change: the parent's note made by an earlier press is changed.
    bool changesMadeNote() const override { return true; }
    void editNote(const LeaveNoteModel& made) override;

private:
    LeaveNoteModel m_modelStatus;
    int m_askForeLeaveType = 0;
    int m_flag = 0;
};

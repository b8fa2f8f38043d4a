#pragma once
// The parent's form for one leave note of the current child: a new note, or a change to a note
// still waiting for review. It checks the times and the reason, sends the note (16/3) and
// closes once the service has taken it.
#include "attendance/LeaveNoteModel.h"
#include "attendance/leave/LeaveFormScreen.h"
#include "net/Reply.h"
#include "write/FreshRead.h"

#include <QStringList>
#include <QVariantMap>
#include <optional>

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
    // Shows a note's times and reason, as what the form was filled with.
    void fill(const QString& start, const QString& end, const QString& remark);
    // The form holds what it was last filled with: the user has changed nothing since.
    bool untouched() const;
    // The newest change of the note that is still to take effect (on its way, waiting for its
    // turn, to go again after an older one, or of the last run and still able to land), which
    // the service will end holding; none when there is none.
    struct Change {
        QVariantMap context;  // its 16/3 context
        bool lastRun = false; // no connection of this run hears it
    };
    std::optional<Change> changeToTakeEffect() const;
    // Once the writes to the note open now (or listed later) have ended, and the last run's
    // change the form shows can land no more, the note is read again and shown, unless the user
    // has changed the form meanwhile.
    void readAgainAfterWrites(bool lastRunShown);
    // Reads the note and shows it where answer is to be shown and the form is untouched.
    void readNote(const FreshRead::Answer& answer);

    LeaveNoteModel m_modelStatus;
    int m_askForeLeaveType = 0;
    int m_flag = 0;
    // The times and reason the form was last filled with.
    QStringList m_filled;
};

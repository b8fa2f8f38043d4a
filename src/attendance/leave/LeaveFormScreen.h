#pragma once
// What the parent's and the teacher's leave forms share: the name row, the start and end rows
// with their date-time panel, the reason row under "最多输入100字", the table lifted over the
// keyboard, and the write flow that checks and sends the note.
#include "attendance/leave/LeaveWriteRequests.h"
#include "net/RequestPresenter.h"
#include "platform/TableView.h"
#include "ui/BaseScreen.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>
#include <optional>

#include "ui/DatePanelView.h"
#include "ui/PlaceholderTextView.h"
#include "write/WriteFlow.h"

class LeaveFormScreen : public BaseScreen, private TableViewDataSource, private TableViewDelegate
{
    Q_OBJECT
public:
    explicit LeaveFormScreen(QWidget* parent = nullptr);
    ~LeaveFormScreen() override;

    TableView* tableView() const { return m_tableView; }
    QString saveBeginTime() const { return m_saveBeginTime; }
    QString saveEndTime() const { return m_saveEndTime; }
    std::optional<QDateTime> beginDate() const { return m_beginDate; }
    std::optional<QDateTime> endDate() const { return m_endDate; }
    QString reason() const { return m_tempSaveTextViewString; }
    PlaceholderTextView* jdTextView() const { return m_jdTextView; }
    // The date-time panel while it is shown.
    DatePanelView* datePanel() const { return m_datePanel; }
    // The flow a press goes to now: a new note's, or, once the form changes a note, the
    // change's.
    WriteFlow* writeFlow() const { return m_flow; }

    // A tap on a row of the first section (0 name, 1 start, 2 end).
    void chooseRow(int row);
    // "完成": the form's checks, the times and reason, the demo refusal and sensitive words,
    // then the note; presses while it is on its way are ignored.
    void submit();

protected:
    void viewDidLoad() override;

    virtual QString nameRowText() const = 0;
    virtual bool nameRowArrowHidden() const = 0;
    virtual void nameRowTapped() {}

    void setTimes(const QString& begin, const QString& end);
    void setDates(std::optional<QDateTime> begin, std::optional<QDateTime> end);
    void setReason(const QString& reason) { m_tempSaveTextViewString = reason; }

    // The form's own check before the times and reason: its message, or empty.
    virtual QString formProblem() const { return {}; }
    // Who the note is for, its status and kind; the form adds what every note carries
    // (school, times, reason, today's date, writer, user type).
    virtual QVariantMap noteFields() const = 0;
    virtual LeaveWriteRequests::Note noteKind() const = 0;
    // The service took the note.
    virtual void noteWritten() { closeForm(); }
    // What the note writes to, for a change: every write to the note (its change and its
    // delete) goes in the order pressed. Empty for a new note.
    virtual QString noteSubject() const { return {}; }
    // Closes the form, unless the user has already left it.
    void closeForm();
    // Whether the service takes a change of a note this form made (one still waiting for
    // review). Then, once the note of an earlier press is known made while the form holds
    // other content, the form becomes that note's editor and its press changes it; else the
    // press asks whether to write the form's content as another note.
    virtual bool changesMadeNote() const = 0;
    // Makes the form the editor of made: its fields name the note from now on.
    virtual void editNote(const LeaveNoteModel& made) { Q_UNUSED(made); }
    // A note this form made is known made while the form holds other content that stays.
    virtual void madeUnderChange() {}
    // From now on the form's presses change the note (the form's fields name it).
    void pressesChangeNote();

private:
    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    QString titleForHeader(TableView* tableView, int section) override;
    QString titleForFooter(TableView* tableView, int section) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    int heightForFooter(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    WriteFlow* makeFlow();
    WriteBlock heardBy(const QVariantMap& sent, WriteBlock done);
    void noteAnswered(const QVariantMap& sent, const WriteResult& result);
    void pressNote();
    // Looks for the note the last new-note press sent, written since that press; pressed: a
    // press waits on the answer (it shows under the sign, and back asks).
    void lookUpSent(bool pressed,
                    std::function<void(WriteFlow::Found found, const LeaveNoteModel& listed)> then);
    // A press after the last new-note press, whose outcome is not known, looks for that note
    // first; confirmMiss asks once more on a miss.
    void pressAfterSent(bool confirmMiss);
    // The note the last new-note press sent is made while the form holds other content: the
    // form becomes its editor and the press changes it, or the user is asked.
    void sentMadeUnderChange(const LeaveNoteModel& made);
    // The question whether to write the form's content as another note, the earlier one made.
    void askToWriteAnother();
    // The note the form holds is one already made: told as its answer would tell it, and the
    // form closes.
    void closeAsMade();
    QString timesAndReasonProblem() const;
    // The 16/3 context of the note as the form shows it now.
    QVariantMap noteContext() const;
    void showDatePanel(int row);
    void keyboardWillShow(bool show);

    TableView* m_tableView = nullptr;
    QString m_saveBeginTime;
    QString m_saveEndTime;
    std::optional<QDateTime> m_beginDate;
    std::optional<QDateTime> m_endDate;
    QString m_tempSaveTextViewString;
    QPointer<PlaceholderTextView> m_jdTextView;
    QPointer<DatePanelView> m_datePanel;
    WriteFlow* m_flow = nullptr;
    // The flow that makes a new note; none on a form that changes one.
    WriteFlow* m_newFlow = nullptr;
    // What the last new-note press sent, while the note it sent may have been made.
    std::optional<QVariantMap> m_sentNew;
    // The same before the new-note press that has not gone yet (it is looked up, or asks
    // first): restored when that press ends unsent.
    std::optional<std::optional<QVariantMap>> m_beforeUnsentPress;
    // A new note known made while the form held other content, kept while the form is open:
    // set back to it, the form must not make it again.
    std::optional<QVariantMap> m_madeNew;
    bool m_lookingUp = false;
    // The look-up under way is a press's: it shows under the sign, and back asks.
    bool m_lookUpPressed = false;
    // A press made during a look-up of no press: it goes once the look-up has answered.
    bool m_pressDuringLookUp = false;
    RequestPresenter::WaitId m_lookUpWait = 0;
    // A changed press made while the new note was on its way: it goes once its answer is in.
    bool m_pressAfterWrite = false;
    // That answer, heard in time, told the note made in the builder's own words.
    bool m_madeTold = false;
};

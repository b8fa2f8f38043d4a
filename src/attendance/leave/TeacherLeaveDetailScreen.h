#pragma once
// One leave note for the teacher: the student, the class, the times, the reason and the status;
// agree or refuse while it waits, and call the parents. Opened from a row of the teacher's
// lists with the note, or from a push message with the note's id as "original_id".
#include "attendance/LeaveNoteModel.h"
#include "net/Reply.h"
#include "net/RequestSerial.h"
#include "ui/BaseScreen.h"
#include "write/WriteFlow.h"

#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Button;
class QLabel;
class QTextEdit;
class QTimer;
class ReloadAfterUnsettledWrites;

class TeacherLeaveDetailScreen : public BaseScreen
{
    Q_OBJECT
public:
    using NoteBlock = std::function<void(const std::shared_ptr<LeaveNoteModel>&)>;

    explicit TeacherLeaveDetailScreen(QWidget* parent = nullptr);

    void setModelStatus(std::shared_ptr<LeaveNoteModel> note) { m_modelStatus = std::move(note); }
    const std::shared_ptr<LeaveNoteModel>& modelStatus() const { return m_modelStatus; }
    void setSaveStateGoInView(int page) { m_saveStateGoInView = page; }
    void retuenSuccess(NoteBlock block) { m_block = std::move(block); }

    int initType() const { return m_initType; }
    int actionType() const { return m_actionType; }

    void requestAskForLeaveDetail(qint64 noteId);
    void agreeButton() { decide(1); }
    void noAgreeButton() { decide(2); }
    void callPhoneNumber();
    void navBarButtonItemAction(QObject* sender) override;

    // What the screen shows of the note may be behind the service: a decision's answer was
    // lost, or the service said the note was decided already. The note loads again before a
    // decision goes.
    bool isNoteUnsure() const { return m_noteUnsure; }

    QLabel* askForLeaveStateLabel() const { return m_askForLeaveStateLabel; }
    QLabel* classNameLabel() const { return m_classNameLabel; }
    QWidget* judgeHiddenView() const { return m_judgeHiddenView; }

protected:
    void viewDidLoad() override;

private:
    void initializeAppearance();
    void setUIlabelText();
    void fillClassName();
    void hiddenThreeButton();
    void decide(int status);
    void decided(const WriteResult& result);
    // Loads the note as the service holds it now; a press made while it was unsure goes once the
    // note shows it still waits. quietly: under no waiting sign and no error alert (the loads
    // after a write of unknown outcome, which a silent service must not hold under an overlay);
    // the decision buttons wait for it either way.
    void reloadNote(bool quietly = false);
    // While a decision's outcome is unknown and the service has not answered a load of the note
    // since, the note loads again by itself after a pause, without the waiting sign or the error
    // alert, until a load is answered: a decision the service takes once it is back shows
    // without a press.
    void loadNoteQuietly();
    // Asks for the note; quietly without the waiting sign and the error alert. A load that gives
    // way is dropped when a decision has been sent since.
    void requestNote(bool quietly, bool givesWay);
    void noteLoaded(qint64 id, const Result<LeaveNoteModel>& result);
    void noteReloaded(const LeaveNoteModel& note, std::optional<int> pressed);
    // Takes from the press journal the decisions this teacher pressed on the note before, on a
    // page left since or in a run before a quit, that it still holds as the note loads or a
    // press is made: a press then found decided by one of them is told that it stands.
    void noteEarlierDecisions();
    void setDecisionButtonsEnabled(bool enabled);

    std::shared_ptr<LeaveNoteModel> m_modelStatus;
    int m_saveStateGoInView = 0;
    int m_initType = 0;
    int m_actionType = 0;
    WriteFlow* m_flow = nullptr;
    int m_status = 0; // of the decision on its way
    bool m_noteUnsure = false;
    bool m_reloading = false;
    std::optional<int> m_lostDecision; // the status of the decision whose answer was lost
    // A press taken while the note may be behind the service, and whether the note's load for
    // it has gone (loads before it only show the note).
    std::optional<int> m_pressedWhileUnsure;
    bool m_pressLoads = false;
    std::optional<int> m_refusedPress; // a press the service found decided already
    // The decisions (1, 2) of this teacher's earlier presses on the note the journal held.
    QSet<int> m_earlierDecisions;
    ReloadAfterUnsettledWrites* m_reloadAfterWrites = nullptr;
    RequestSerial m_noteSerial;
    QTimer* m_noteRetry = nullptr;
    NoteBlock m_block;

    QLabel* m_nameLabel = nullptr;
    QLabel* m_classNameLabel = nullptr;
    QLabel* m_benginTimeLabel = nullptr;
    QLabel* m_endTimeLabel = nullptr;
    QLabel* m_askForLeaveStateLabel = nullptr;
    QWidget* m_contextView = nullptr;
    QTextEdit* m_textView = nullptr;
    Button* m_agreeButton = nullptr;
    Button* m_noAgreeButton = nullptr;
    Button* m_contackButton = nullptr;
    QWidget* m_judgeHiddenView = nullptr;
};

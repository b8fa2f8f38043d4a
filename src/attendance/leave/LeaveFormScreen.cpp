#include "attendance/leave/LeaveFormScreen.h"

#include "attendance/AttendanceRequests.h"
#include "attendance/leave/LeaveNameCell.h"
#include "attendance/leave/LeaveReasonCell.h"
#include "attendance/leave/LeaveWriteRequests.h"
#include "common/Tools.h"
#include "net/Connector.h"
#include "net/RequestPresenter.h"
#include "platform/Clock.h"
#include "platform/KeyboardMonitor.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "ui/DatePanelView.h"
#include "ui/DateTimeRowCell.h"
#include "ui/PlaceholderTextView.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"

#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace
{
constexpr int kRowHeight = 44;
constexpr int kReasonHeight = 150;
constexpr int kPanelPickerHeight = 300;
// The form's layout was made for a screen this tall; a shorter one lifts the table by the
// difference while the keyboard is up.
constexpr int kDesignedHeight = 718;
constexpr int kDateAndTimeMode = 2;
} // namespace

LeaveFormScreen::LeaveFormScreen(QWidget* parent) : BaseScreen(parent)
{
    m_flow = makeFlow();
    // A press that waits on the note's look-up cannot go without the form.
    QPointer<LeaveFormScreen> self(this);
    addLeaveGuard(this,
                  [self] {
                      return self && self->m_lookingUp &&
                             (self->m_lookUpPressed || self->m_pressDuringLookUp);
                  },
                  {});
}

WriteFlow* LeaveFormScreen::makeFlow()
{
    auto* flow = new WriteFlow(this);
    flow->check([this] { return formProblem(); })
        .check([this] { return timesAndReasonProblem(); })
        .refuseDemo(QStringLiteral("体验账号不支持发布假条"))
        .sensitiveText([this] { return m_tempSaveTextViewString; },
                       [this](const QString& text) {
                           m_tempSaveTextViewString = text;
                           m_tableView->reloadData();
                       })
        .write([this](const UploadedPictures&, WriteBlock done) {
            const QVariantMap context = noteContext();
            LeaveWriteRequests::writeNote(this, context, noteKind(),
                                          heardBy(context, std::move(done)));
        })
        .writesTo([this] { return noteSubject(); })
        // The flow closes the form only on the answer to what it still holds: a note changed
        // after its answer was given up for lost stays for its own press.
        .onDone([this](const WriteResult&) {
            // A changed press waits for this answer: it decides what becomes of the note.
            if (!m_pressAfterWrite) {
                noteWritten();
            }
        })
        // Refused, the note was not made: nothing of it is left to change.
        .onRefused([this](const WriteResult&) { m_sentNew.reset(); })
        .onSending([this] { m_beforeUnsentPress.reset(); });
    WriteFlowBinding::bind(flow, this);
    QPointer<LeaveFormScreen> self(this);
    connect(flow, &WriteFlow::inFlightChanged, this, [self](bool inFlight) {
        // A press that ended without going (the user declined to publish the note again, or
        // its look-up settled it) sent nothing: what was sent before it stands.
        if (!inFlight && self && self->m_beforeUnsentPress) {
            self->m_sentNew = *std::exchange(self->m_beforeUnsentPress, std::nullopt);
        }
    });
    connect(flow, &WriteFlow::inFlightChanged, this, [self](bool inFlight) {
        if (inFlight || !self || !self->m_pressAfterWrite) {
            return;
        }
        // After the answer has been heard (and told) by the flow.
        QTimer::singleShot(0, self, [self] {
            if (self && std::exchange(self->m_pressAfterWrite, false)) {
                self->submit();
            }
        });
    });
    return flow;
}

WriteBlock LeaveFormScreen::heardBy(const QVariantMap& sent, WriteBlock done)
{
    QPointer<LeaveFormScreen> self(this);
    return [self, sent, done = std::move(done)](const WriteResult& result) {
        if (done) {
            done(result);
        }
        if (self) {
            self->noteAnswered(sent, result);
        }
    };
}

void LeaveFormScreen::noteAnswered(const QVariantMap& sent, const WriteResult& result)
{
    // Only the made note of the last new-note press matters here, over a form that holds other
    // content.
    if (m_flow != m_newFlow || !result.isDone() || !m_sentNew ||
        !LeaveWriteRequests::sameNote(sent, *m_sentNew)) {
        return;
    }
    if (m_pressAfterWrite) {
        // Heard in time while a changed press waits for it: that press finds the note and
        // decides what becomes of it.
        m_madeTold = !result.message.isEmpty();
        return;
    }
    // A press on its way decides by the flow's rule; a form that can change its note became
    // its editor (the flow's rule too); a form another covers learns it at its next press.
    if (changesMadeNote() || m_flow->isInFlight() || !isVisible() ||
        LeaveWriteRequests::sameNote(noteContext(), sent)) {
        return;
    }
    // The flow has told that the earlier content was published; the form keeps its own, and a
    // press of it writes it as a note of its own. Set back to the note made, it is not made
    // again.
    m_madeNew = sent;
    m_sentNew.reset();
    madeUnderChange();
}

LeaveFormScreen::~LeaveFormScreen()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void LeaveFormScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    // A note sent twice is two notes: after a lost answer the list is asked first, and a note
    // found there was written, told as the answer would have told it (the kind of note is the
    // form's own by now). A change sent again makes nothing new: it goes once the earlier
    // writes to its note have ended.
    if (noteKind() != LeaveWriteRequests::Note::ParentChange) {
        m_newFlow = m_flow;
        // Looked for from the first press that may have made it, also one of the last run: the
        // moment of this press is no part of the note.
        m_flow
            ->createsRecord(
                [this](std::function<void(WriteFlow::Found)> answer) {
                    LeaveWriteRequests::findNote(this, noteContext(), noteKind(),
                                                 m_newFlow->lookUpSince(), std::move(answer));
                },
                LeaveWriteRequests::writtenMessage(noteKind()))
            .whenMadeUnderChange(
                changesMadeNote() ? WriteFlow::MadeUnderChange::Editor
                                  : WriteFlow::MadeUnderChange::Ask,
                [this](const WriteResult&, std::function<void(bool)> became) {
                    // The late answer says the note was made, not which: it is looked for as
                    // the press sent it.
                    if (!m_sentNew) {
                        became(false);
                        return;
                    }
                    lookUpSent(false, [this, became = std::move(became)](
                                          WriteFlow::Found found, const LeaveNoteModel& listed) {
                        if (found != WriteFlow::Found::Yes) {
                            // Not found yet: the next press looks for it again.
                            became(false);
                            return;
                        }
                        m_sentNew.reset();
                        editNote(listed);
                        pressesChangeNote();
                        became(true);
                    });
                });
    }
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setGeometry(rect());
    m_tableView->registerCell(LeaveNameCell::identifier(), [] { return new LeaveNameCell; });
    m_tableView->registerCell(DateTimeRowCell::identifier(), [] { return new DateTimeRowCell; });
    m_tableView->registerCell(LeaveReasonCell::identifier(), [] { return new LeaveReasonCell; });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    connect(m_tableView, &TableView::didScroll, this, [this] { endEditing(true); });
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(KeyboardMonitor::keyboardWillShowNotification(), this,
                       [this](const Notification&) { keyboardWillShow(true); });
    center.addObserver(KeyboardMonitor::keyboardWillHideNotification(), this,
                       [this](const Notification&) { keyboardWillShow(false); });
}

void LeaveFormScreen::keyboardWillShow(bool show)
{
    const int lift = window() ? std::min(0, window()->height() - kDesignedHeight) : 0;
    layout()->setContentsMargins(0, show ? lift : 0, 0, show ? -lift : 0);
}

void LeaveFormScreen::setTimes(const QString& begin, const QString& end)
{
    m_saveBeginTime = begin;
    m_saveEndTime = end;
}

void LeaveFormScreen::setDates(std::optional<QDateTime> begin, std::optional<QDateTime> end)
{
    m_beginDate = std::move(begin);
    m_endDate = std::move(end);
}

void LeaveFormScreen::chooseRow(int row)
{
    if (m_jdTextView) {
        m_jdTextView->clearFocus();
    }
    if (row == 0) {
        nameRowTapped();
    } else if (row == 1 || row == 2) {
        showDatePanel(row);
    }
}

void LeaveFormScreen::showDatePanel(int row)
{
    if (m_datePanel && !m_datePanel->isDismissed()) {
        return; // one panel at a time
    }
    if (m_datePanel) {
        // Closed by a touch outside its picker, which tells no one: it goes now.
        m_datePanel->deleteLater();
        m_datePanel = nullptr;
    }
    auto* panel =
        new DatePanelView(rect(), QSize(width(), kPanelPickerHeight), kDateAndTimeMode, this);
    panel->setObjectName(QStringLiteral("datePanel"));
    const std::optional<QDateTime>& preset = row == 1 ? m_beginDate : m_endDate;
    if (preset) {
        panel->setDate(*preset);
    }
    QPointer<LeaveFormScreen> self(this);
    QPointer<DatePanelView> guard(panel);
    panel->dateWithBlock([self, guard, row](int action, const QDateTime& date) {
        if (guard) {
            guard->display(false);
            guard->deleteLater();
        }
        if (self) {
            self->m_datePanel = nullptr; // gone for the form even while it fades out
        }
        if (!self || action != 0 || !date.isValid()) {
            return;
        }
        // The picker turns no seconds: those of the moment it opened at are no part of the
        // time chosen, nor of what tells this note from another.
        QDateTime picked = date;
        picked.setTime(QTime(date.time().hour(), date.time().minute()));
        const QString text = Tools::formatDateToNSStringFromNSDate(picked);
        if (row == 1) {
            self->m_beginDate = picked;
            self->m_saveBeginTime = text;
        } else {
            self->m_endDate = picked;
            self->m_saveEndTime = text;
        }
        self->m_tableView->reloadData();
    });
    m_datePanel = panel;
    panel->show();
    panel->raise();
    panel->display(true);
}

QString LeaveFormScreen::timesAndReasonProblem() const
{
    // A chosen time is a date and a time of day; the placeholders are shorter.
    constexpr int kShortestTimeText = 10;
    if (m_saveBeginTime.size() < kShortestTimeText) {
        return QStringLiteral("请选择开始时间");
    }
    if (m_saveEndTime.size() < kShortestTimeText) {
        return QStringLiteral("请选择结束时间");
    }
    if (m_tempSaveTextViewString.isEmpty()) {
        return QStringLiteral("请输入请假原因");
    }
    return {};
}

void LeaveFormScreen::submit()
{
    endEditing(true);
    if (m_lookingUp) {
        // The look-up under way decides first: a press's own sends what the form holds when it
        // answers; after any other this press goes, under the sign meanwhile.
        if (!m_lookUpPressed && !m_pressDuringLookUp) {
            m_pressDuringLookUp = true;
            m_lookUpWait = Connector::startActivityIndicatorWithTitle(QString(), this);
        }
        return;
    }
    // A press of a note the form has already made sends nothing. While another press is on its
    // way its answer comes first (the press waits for it below).
    if (m_flow == m_newFlow && m_madeNew && !m_flow->isInFlight() &&
        LeaveWriteRequests::sameNote(noteContext(), *m_madeNew)) {
        closeAsMade();
        return;
    }
    if (m_flow != m_newFlow || !m_sentNew) {
        pressNote();
        return;
    }
    // A new note was sent and may have been made: a press of the same note is the flow's (it
    // looks the note up before it is made again); a changed one must not make a second note
    // unasked.
    const bool same = LeaveWriteRequests::sameNote(noteContext(), *m_sentNew);
    if (m_flow->isInFlight()) {
        m_pressAfterWrite = !same;
        if (same) {
            m_flow->submit();
        }
        return;
    }
    if (same && m_flow->isUnsettled()) {
        pressNote();
        return;
    }
    // The form's checks come first, as for any press: the flow tells the failing one.
    if (!formProblem().isEmpty() || !timesAndReasonProblem().isEmpty()) {
        m_flow->submit();
        return;
    }
    // While the first note's write is open the service may still make it: the list is asked
    // only once it has ended, the press waiting meanwhile under the sign.
    QPointer<LeaveFormScreen> self(this);
    m_flow->afterEarlierWrite([self] {
        if (self) {
            // Ended without any answer, the service may still hold it: a miss is asked twice.
            self->pressAfterSent(self->m_flow->isLastOutcomeUnknown());
        }
    });
}

void LeaveFormScreen::pressNote()
{
    const bool makes = m_flow == m_newFlow;
    const QVariantMap pressed = noteContext();
    m_beforeUnsentPress.emplace(m_sentNew);
    const bool taken = m_flow->submit();
    if (!taken || !makes || !m_flow->isInFlight()) {
        // Not taken, a change, or already ended: nothing waits to be restored.
        m_beforeUnsentPress.reset();
    }
    if (taken && makes) {
        m_sentNew = pressed;
    }
}

void LeaveFormScreen::lookUpSent(
    bool pressed, std::function<void(WriteFlow::Found found, const LeaveNoteModel& listed)> then)
{
    m_lookingUp = true;
    m_lookUpPressed = pressed;
    if (pressed) {
        // The list pages are read quietly: the press shows it is under way.
        m_lookUpWait = Connector::startActivityIndicatorWithTitle(QString(), this);
    }
    QPointer<LeaveFormScreen> self(this);
    // Looked for as the press sent it, not as the form holds it now, and from when it went.
    LeaveWriteRequests::findWritten(
        this, *m_sentNew, noteKind(), m_newFlow->lookUpSince(),
        [self, then = std::move(then)](WriteFlow::Found found, const LeaveNoteModel& listed) {
            if (!self) {
                return;
            }
            const bool pressedMeanwhile = std::exchange(self->m_pressDuringLookUp, false);
            self->m_lookUpPressed = false;
            if (const RequestPresenter::WaitId wait = std::exchange(self->m_lookUpWait, 0)) {
                Connector::stopActivityIndicator(wait);
            }
            self->m_lookingUp = false;
            then(found, listed);
            // A press made while it was looked for by no press of its own goes now.
            if (self && pressedMeanwhile && !self->m_lookingUp && !self->m_flow->isInFlight()) {
                self->submit();
            }
        });
}

void LeaveFormScreen::pressAfterSent(bool confirmMiss)
{
    if (!m_sentNew) {
        submit();
        return;
    }
    QPointer<LeaveFormScreen> self(this);
    lookUpSent(true, [self, confirmMiss](WriteFlow::Found found, const LeaveNoteModel& listed) {
        if (!self->m_sentNew) {
            // Settled meanwhile by another way: the press goes by what the form knows now.
            self->submit();
            return;
        }
        switch (found) {
        case WriteFlow::Found::Yes: {
            const bool shown = LeaveWriteRequests::sameNote(self->noteContext(), *self->m_sentNew);
            self->m_madeNew = std::exchange(self->m_sentNew, std::nullopt);
            if (!shown) {
                self->sentMadeUnderChange(listed);
                return;
            }
            // Made as the form holds it: nothing more to send.
            self->closeAsMade();
            return;
        }
        case WriteFlow::Found::No:
            if (confirmMiss) {
                self->pressAfterSent(false);
                return;
            }
            // Not made: the press makes the note as the form holds it.
            self->m_sentNew.reset();
            self->pressNote();
            return;
        case WriteFlow::Found::Unknown:
            // The request layer has told why; nothing went, and the next press asks again.
            return;
        }
    });
}

void LeaveFormScreen::sentMadeUnderChange(const LeaveNoteModel& made)
{
    const bool told = std::exchange(m_madeTold, false);
    if (changesMadeNote()) {
        // The note the first press made is the one the user is writing: the press changes it,
        // as a form opened on that note would, and the form goes on as such a form.
        if (!told) {
            RequestPresenter::current()->showPassingNotice(WriteFlow::earlierPublishedText());
        }
        m_madeNew.reset();
        editNote(made);
        pressesChangeNote();
        pressNote();
        return;
    }
    madeUnderChange();
    askToWriteAnother();
}

void LeaveFormScreen::askToWriteAnother()
{
    QPointer<LeaveFormScreen> self(this);
    WriteFlow::askToPublishAnother([self](bool publish) {
        // "取消": the service holds the earlier note, the form the content not sent.
        if (self && publish) {
            self->pressNote();
        }
    });
}

void LeaveFormScreen::closeAsMade()
{
    const QString message = LeaveWriteRequests::writtenMessage(noteKind());
    if (!message.isEmpty()) {
        RequestPresenter::current()->showMessageAutoDismiss(message, {});
    }
    noteWritten();
}

void LeaveFormScreen::pressesChangeNote()
{
    // A change sent again changes nothing more: no look-up, it waits for the earlier writes.
    m_flow = makeFlow();
}

QVariantMap LeaveFormScreen::noteContext() const
{
    QVariantMap context = noteFields();
    const auto identity = BaseUser::shareInstance().userIdentity();
    context.insert(QVariantMap{
        {QStringLiteral("school_id"), identity ? identity->school_id() : QVariant(0)},
        {QStringLiteral("start_time"), m_saveBeginTime},
        {QStringLiteral("end_time"), m_saveEndTime},
        {QStringLiteral("remark"), m_tempSaveTextViewString},
        {QStringLiteral("leave_date"), Tools::formatLongDateWithoutSToNSString(Clock::now())},
        {QStringLiteral("create_uid"), BaseUser::shareInstance().resText()},
        {QStringLiteral("user_type"), identity ? identity->user_type() : QVariant()}});
    return context;
}

void LeaveFormScreen::closeForm()
{
    NavigationController* nav = navigationController();
    // The user may have swiped back while the reply was on its way: pop nothing else then.
    if (nav && nav->topViewController() == this) {
        nav->popViewController(true);
    }
}

int LeaveFormScreen::numberOfSections(TableView*)
{
    return 2;
}

int LeaveFormScreen::numberOfRows(TableView*, int section)
{
    return section == 0 ? 3 : 1;
}

TableViewCell* LeaveFormScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    if (indexPath.section == 1) {
        auto* cell = LeaveReasonCell::writeAskForLeaveCellWithTableView(tableView);
        m_jdTextView = cell->jdTextView();
        m_jdTextView->setPlacehoder(QStringLiteral("请输入请假理由"));
        QPointer<LeaveFormScreen> self(this);
        cell->returnTextLength([self](const QString& text) {
            if (self) {
                self->m_tempSaveTextViewString = text;
            }
        });
        cell->showText(m_tempSaveTextViewString);
        return cell;
    }
    if (indexPath.row == 0) {
        auto* cell = LeaveNameCell::AskGenearchInStudentNameCellWithTableView(tableView);
        cell->setStudentName(nameRowText());
        cell->setHiddenArrow(nameRowArrowHidden());
        return cell;
    }
    auto* cell = DateTimeRowCell::chooseDateTimeCellWithTableView(tableView);
    cell->setShowLabelText(indexPath.row == 1 ? m_saveBeginTime : m_saveEndTime);
    return cell;
}

QString LeaveFormScreen::titleForHeader(TableView*, int section)
{
    return section == 0 ? QStringLiteral("填写假条内容") : QString();
}

QString LeaveFormScreen::titleForFooter(TableView*, int section)
{
    return section == 1 ? QStringLiteral("最多输入100字") : QString();
}

int LeaveFormScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    return indexPath.section == 1 ? kReasonHeight : kRowHeight;
}

int LeaveFormScreen::heightForHeader(TableView*, int section)
{
    return section == 0 ? 36 : 15;
}

int LeaveFormScreen::heightForFooter(TableView*, int section)
{
    return section == 1 ? 30 : 0;
}

void LeaveFormScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    if (indexPath.section == 0) {
        chooseRow(indexPath.row);
    } else if (m_jdTextView) {
        m_jdTextView->clearFocus();
    }
}

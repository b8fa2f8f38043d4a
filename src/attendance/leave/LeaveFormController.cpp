/*
 * Runs the form for writing a leave note: a name row, start and end times picked in a panel, and a
 * reason. The fields of this class hold what was entered, and the table cells are filled from
 * them, so a change made outside a cell needs a reload. Submitting goes to m_flow, which is given
 * the checks, the demo refusal, the reason text, the write and the closing step in the
 * constructor. The name row and the fields particular to one kind of note come from methods such
 * as nameRowText and noteFields.
 */
#include "attendance/leave/LeaveFormController.h"

#include "attendance/JDNetWorkRequest.h"
#include "attendance/leave/AskGenearchInStudentNameTableViewCell.h"
#include "attendance/leave/LeaveWriteRequest.h"
#include "attendance/leave/WriteAskforLeaveContextCell.h"
#include "common/Tools.h"
#include "platform/KeyboardMonitor.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "ui/CGCustomDatePickerView.h"
#include "ui/JDTextView.h"
#include "ui/PulishChooseDateTimeTableViewCell.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/XZAlertView.h"

#include <QVBoxLayout>

namespace
{
constexpr int kRowHeight = 44;
constexpr int kReasonHeight = 150;
constexpr int kPanelPickerHeight = 300;
// The form's layout was made for a screen this tall; a shorter one lifts the table by the
// difference while the keyboard is up.
constexpr int kDesignedHeight = 718;
// Passed to the picker as its mode.
constexpr int kDateAndTimeMode = 2;
} // namespace

LeaveFormController::LeaveFormController(QWidget* parent)
    : BaseViewController(parent), m_flow(new WriteFlow(this))
{
    // The form's own check is added ahead of the shared one on times and reason. Each gives back a
    // message, or an empty string when nothing is wrong.
    m_flow->check([this] { return formProblem(); })
        .check([this] { return timesAndReasonProblem(); })
        .refuseDemo(QStringLiteral("体验账号不支持发布假条"))
        .sensitiveText([this] { return m_tempSaveTextViewString; },
                       [this](const QString& text) {
                           // Replaced text goes into the field first, then the reload puts it in
                           // the reason cell.
                           m_tempSaveTextViewString = text;
                           m_tableView->reloadData();
                       })
        .write([this](const UploadedPictures&, WriteBlock done) { writeNote(std::move(done)); })
        .onDone([this](const WriteResult&) { noteWritten(); });
    WriteFlowBinding::bind(m_flow, this);
}

LeaveFormController::~LeaveFormController()
{
    // The keyboard callbacks hold a plain pointer to this form, so they must be gone before it is.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void LeaveFormController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setGeometry(rect());
    m_tableView->registerCell(AskGenearchInStudentNameTableViewCell::identifier(),
                              [] { return new AskGenearchInStudentNameTableViewCell; });
    m_tableView->registerCell(PulishChooseDateTimeTableViewCell::identifier(),
                              [] { return new PulishChooseDateTimeTableViewCell; });
    m_tableView->registerCell(WriteAskforLeaveContextCell::identifier(),
                              [] { return new WriteAskforLeaveContextCell; });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    // Scrolling the table ends editing, which puts the keyboard away.
    connect(m_tableView, &TableView::didScroll, this, [this] { endEditing(true); });
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(KeyboardMonitor::keyboardWillShowNotification(), this,
                       [this](const Notification&) { keyboardWillShow(true); });
    center.addObserver(KeyboardMonitor::keyboardWillHideNotification(), this,
                       [this](const Notification&) { keyboardWillShow(false); });
}

void LeaveFormController::keyboardWillShow(bool show)
{
    // A window 667 high gives 667 - 718 = -51; from 718 upwards the result is 0 and the margins
    // stay as they are.
    const int lift = window() ? std::min(0, window()->height() - kDesignedHeight) : 0;
    layout()->setContentsMargins(0, show ? lift : 0, 0, show ? -lift : 0);
}

void LeaveFormController::setTimes(const QString& begin, const QString& end)
{
    // These texts are what the rows show, what the checks look at and what is sent. They are set
    // apart from the dates, and the table is not reloaded here.
    m_saveBeginTime = begin;
    m_saveEndTime = end;
}

void LeaveFormController::setDates(std::optional<QDateTime> begin, std::optional<QDateTime> end)
{
    // The dates only preset the panel when it opens; an empty one leaves the panel at its own
    // start value.
    m_beginDate = std::move(begin);
    m_endDate = std::move(end);
}

void LeaveFormController::chooseRow(int row)
{
    // The reason field gives up the focus before anything opens, whichever row was tapped.
    if (m_jdTextView) {
        m_jdTextView->clearFocus();
    }
    if (row == 0) {
        nameRowTapped();
    } else if (row == 1 || row == 2) {
        showDatePanel(row);
    }
}

void LeaveFormController::showDatePanel(int row)
{
    if (m_datePanel) {
        return; // one panel at a time
    }
    auto* panel = new CGCustomDatePickerView(rect(), QSize(width(), kPanelPickerHeight),
                                             kDateAndTimeMode, this);
    panel->setObjectName(QStringLiteral("datePanel"));
    // Row 1 is the start, row 2 the end; the same row number decides below where the choice is
    // stored.
    const std::optional<QDateTime>& preset = row == 1 ? m_beginDate : m_endDate;
    if (preset) {
        panel->setDate(*preset);
    }
    // The callback may run after the form or the panel is gone, so both are held by guarded
    // pointers and checked separately.
    QPointer<LeaveFormController> self(this);
    QPointer<CGCustomDatePickerView> guard(panel);
    panel->dateWithBlock([self, guard, row](int action, const QDateTime& date) {
        if (guard) {
            guard->display(false);
            guard->deleteLater();
        }
        if (self) {
            self->m_datePanel = nullptr; // gone for the form even while it fades out
        }
        // The panel is already on its way out here, so any action closes it. Only action 0 with a
        // valid date changes a time; otherwise the former one stays.
        if (!self || action != 0 || !date.isValid()) {
            return;
        }
        const QString text = Tools::formatDateToNSStringFromNSDate(date);
        // Date and text are stored together, so the panel reopens at the time the row shows.
        if (row == 1) {
            self->m_beginDate = date;
            self->m_saveBeginTime = text;
        } else {
            self->m_endDate = date;
            self->m_saveEndTime = text;
        }
        self->m_tableView->reloadData();
    });
    m_datePanel = panel;
    panel->show();
    panel->raise();
    panel->display(true);
}

QString LeaveFormController::timesAndReasonProblem() const
{
    // A chosen time is a date and a time of day; the placeholders are shorter.
    constexpr int kShortestTimeText = 10;
    // A text of 9 characters counts as not chosen, one of 10 as chosen. The first problem found is
    // the one returned: start, then end, then reason.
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

void LeaveFormController::submit()
{
    // Editing ends before the flow starts, so the keyboard is down when a message or question
    // appears.
    endEditing(true);
    m_flow->submit();
}

void LeaveFormController::writeNote(WriteBlock done)
{
    // The form's own fields come first and the common ones are inserted over them, so a key
    // present in both ends up with the common value.
    QVariantMap context = noteFields();
    const auto identity = BaseUser::shareInstance().userIdentity();
    context.insert(
        QVariantMap{{QStringLiteral("school_id"), identity ? identity->school_id() : QVariant(0)},
                    {QStringLiteral("start_time"), m_saveBeginTime},
                    {QStringLiteral("end_time"), m_saveEndTime},
                    {QStringLiteral("remark"), m_tempSaveTextViewString},
                    {QStringLiteral("leave_date"),
                     Tools::formatLongDateWithoutSToNSString(QDateTime::currentDateTime())},
                    {QStringLiteral("create_uid"), BaseUser::shareInstance().resText()},
                    {QStringLiteral("user_type"), identity ? identity->user_type() : QVariant()}});
    LeaveWriteRequest::writeNote(this, context, noteKind(), std::move(done));
}

void LeaveFormController::closeForm()
{
    NavigationController* nav = navigationController();
    // The user may have swiped back while the reply was on its way: pop nothing else then.
    if (nav && nav->topViewController() == this) {
        nav->popViewController(true);
    }
}

int LeaveFormController::numberOfSections(TableView*)
{
    return 2;
}

int LeaveFormController::numberOfRows(TableView*, int section)
{
    // Name, start and end in the first section, the reason alone in the second.
    return section == 0 ? 3 : 1;
}

TableViewCell* LeaveFormController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    if (indexPath.section == 1) {
        auto* cell = WriteAskforLeaveContextCell::writeAskForLeaveCellWithTableView(tableView);
        // Noted again whenever the cell is asked for, since a reload may bring a different text
        // view. The guarded pointer turns null if the view is destroyed.
        m_jdTextView = cell->jdTextView();
        m_jdTextView->setPlacehoder(QStringLiteral("请输入请假理由"));
        QPointer<LeaveFormController> self(this);
        // Typed text goes straight into the form's field, so showText can put it back after a
        // reload.
        cell->returnTextLength([self](const QString& text) {
            if (self) {
                self->m_tempSaveTextViewString = text;
            }
        });
        cell->showText(m_tempSaveTextViewString);
        return cell;
    }
    if (indexPath.row == 0) {
        auto* cell =
            AskGenearchInStudentNameTableViewCell::AskGenearchInStudentNameCellWithTableView(
                tableView);
        // Name and arrow are asked for afresh on each reload, so a changed name appears without
        // being stored here.
        cell->setStudentName(nameRowText());
        cell->setHiddenArrow(nameRowArrowHidden());
        return cell;
    }
    auto* cell = PulishChooseDateTimeTableViewCell::chooseDateTimeCellWithTableView(tableView);
    cell->setShowLabelText(indexPath.row == 1 ? m_saveBeginTime : m_saveEndTime);
    return cell;
}

QString LeaveFormController::titleForHeader(TableView*, int section)
{
    return section == 0 ? QStringLiteral("填写假条内容") : QString();
}

QString LeaveFormController::titleForFooter(TableView*, int section)
{
    return section == 1 ? QStringLiteral("最多输入100字") : QString();
}

int LeaveFormController::heightForRow(TableView*, const IndexPath& indexPath)
{
    return indexPath.section == 1 ? kReasonHeight : kRowHeight;
}

int LeaveFormController::heightForHeader(TableView*, int section)
{
    // The second section has no title; its 15 is only a gap above the reason.
    return section == 0 ? 36 : 15;
}

int LeaveFormController::heightForFooter(TableView*, int section)
{
    return section == 1 ? 30 : 0;
}

void LeaveFormController::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    if (indexPath.section == 0) {
        chooseRow(indexPath.row);
    } else if (m_jdTextView) {
        // A tap in the reason section that lands beside the text view puts the keyboard away.
        m_jdTextView->clearFocus();
    }
}

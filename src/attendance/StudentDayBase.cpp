/*
 * Shows one student's swipes for one day, with a calendar panel that can be opened over the list
 * to pick another day. Loading the view and picking a date follow the same path: store the date,
 * call showDay, then call requestDay, whose reply replaces m_listingNames and reloads the table.
 * The table callbacks and the row actions read that same list. Subclasses supply the student id,
 * extra request keys and the way the day is shown.
 */
#include "attendance/StudentDayBase.h"

#include "attendance/AttendanceRequests.h"
#include "attendance/DrillDownValues.h"
#include "attendance/StudentRowActions.h"
#include "attendance/StudentSwipeCell.h"
#include "ui/ListScreenKit.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

StudentDayBase::StudentDayBase(const QString& title, QWidget* parent)
    : BaseScreen(parent), m_title(title)
{
}

bool StudentDayBase::isNoDataShown() const
{
    // Before the view has loaded there is no kit, and the answer is false.
    return m_kit && m_kit->isEmptyShown();
}

void StudentDayBase::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setTitle(m_title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* head = new QWidget(this);
    head->setObjectName(QStringLiteral("headView"));
    head->setFixedHeight(44);
    head->setAttribute(Qt::WA_StyledBackground);
    // The selector limits the white background to the head itself, so the label and button inside
    // keep their own styles.
    head->setStyleSheet(QStringLiteral("#headView { background: white; }"));
    auto* headLayout = new QHBoxLayout(head);
    m_headLayout = headLayout;
    headLayout->setContentsMargins(15, 0, 10, 0);
    m_headLabel = new QLabel(head);
    m_headLabel->setObjectName(QStringLiteral("headLabel"));
    headLayout->addWidget(m_headLabel, 1);
    m_calendarButton = new QPushButton(QStringLiteral("日历"), head);
    m_calendarButton->setObjectName(QStringLiteral("calendarButton"));
    m_calendarButton->setStyleSheet(
        QStringLiteral("color: %1; border: none;").arg(Theme::kBrand.name()));
    connect(m_calendarButton, &QPushButton::clicked, this, [this] { toggleCalendar(); });
    headLayout->addWidget(m_calendarButton);
    layout->addWidget(head);

    // The calendar panel takes this widget's geometry, so the head stays uncovered and its button
    // can close the panel again.
    m_listHost = new QWidget(this);
    layout->addWidget(m_listHost, 1);
    // The screen is passed twice because it both supplies the rows and handles their selection.
    m_kit = new ListScreenKit(m_listHost, this, this);
    m_tableView = m_kit->tableView();
    m_tableView->setRowHeight(60);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);

    m_currentDate = QDateTime::currentDateTime();
    const QString today = m_currentDate.date().toString(QStringLiteral("yyyy-MM-dd"));
    showDay(today);
    requestDay(today);
}

void StudentDayBase::requestDay(const QString& day)
{
    QVariantMap context{{QStringLiteral("uid"), DrillDownValues::resText()},
                        {QStringLiteral("school_id"), DrillDownValues::schoolId()},
                        {QStringLiteral("student_id"), studentId()},
                        {QStringLiteral("date"), day}};
    // Runs after the common keys are in place and before the request is sent.
    addContextKeys(context);
    // Two quickly picked days: only the reply of the day now shown may fill the list.
    const RequestSerial::Ticket ticket = m_daySerial.next();
    AttendanceRequests::requestStudentDay(
        this, context, [this, ticket](const Result<QList<StudentSwipeModel>>& swipes) {
            // A failed or outdated reply leaves the list as it is. If the 3rd and then the 4th are
            // picked, the request for the 4th takes a newer ticket, so a late reply for the 3rd is
            // dropped.
            if (!swipes.value || !m_daySerial.isCurrent(ticket)) {
                return;
            }
            // The rows are replaced before the reload, since numberOfRows and cellForRow read them
            // from this list.
            m_listingNames = *swipes.value;
            m_tableView->reloadData();
            m_kit->showEmpty(m_listingNames.isEmpty());
        });
}

void StudentDayBase::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    // The panel is in no layout, so it has to be moved by hand; a resize may also come before
    // either widget exists.
    if (m_calendarBackgroundView && m_listHost) {
        m_calendarBackgroundView->setGeometry(m_listHost->geometry());
    }
}

void StudentDayBase::toggleCalendar()
{
    // The panel pointer doubles as the open flag, so a second press closes the calendar.
    if (m_calendarBackgroundView) {
        hideCalendar();
        return;
    }
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("calendarBackgroundView"));
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, QColor(243, 243, 243));
    panel->setPalette(p);
    // The panel is sized first because the calendar's height is derived from it: a screen 700 high
    // with a panel of 656 gives 656 - 140 = 516.
    panel->setGeometry(m_listHost->geometry());
    // The calendar lays its days out for the frame it is made with.
    m_calendar = new MonthGridView(QRect(0, 0, width(), panel->height() - height() / 5), panel);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setDelegate(this);
    m_calendar->setDate(m_currentDate.date());
    m_calendar->setAutoFillBackground(true);
    m_calendarBackgroundView = panel;
    // A child added to a visible parent stays hidden until shown, and raising it puts it above the
    // list.
    panel->show();
    panel->raise();
}

void StudentDayBase::hideCalendar()
{
    if (m_calendar) {
        m_calendar->setDateArray({});
    }
    if (m_calendarBackgroundView) {
        // Hidden at once but deleted later, because this can run inside a call from the calendar,
        // which is a child of the panel and must outlive that call.
        m_calendarBackgroundView->hide();
        m_calendarBackgroundView->deleteLater();
    }
    // Cleared without waiting for the deletion, so that the next press builds a new panel.
    m_calendarBackgroundView = nullptr;
}

void StudentDayBase::calendarSelectDate(MonthGridView*, const QString& date)
{
    // The calendar closes even when the date cannot be used.
    hideCalendar();
    const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    // Text that is no real date, such as 2023-02-30, leaves the current day and its list
    // unchanged.
    if (!day.isValid()) {
        return;
    }
    // A picked day is kept as its midnight, while the first day keeps the time at which the view
    // loaded.
    m_currentDate = QDateTime(day, QTime(0, 0));
    showDay(date);
    requestDay(date);
}

int StudentDayBase::numberOfRows(TableView*, int)
{
    return int(m_listingNames.size());
}

TableViewCell* StudentDayBase::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = StudentSwipeCell::listNameCellWithTableView(tableView);
    cell->setStatus(m_listingNames.at(indexPath.row));
    // The handler keeps the row number and not the record, so runAction looks the student up when
    // the button is pressed.
    const int row = indexPath.row;
    cell->returnButtonType(
        [this, row](int action, const StudentSwipeModel&) { runAction(action, row); });
    return cell;
}

void StudentDayBase::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    // Selection is taken back at once, so no row stays highlighted.
    tableView->deselectRow(indexPath, false);
}

void StudentDayBase::runAction(int action, int row)
{
    // The list may have been replaced by a shorter one since the cell was made; a row past its end
    // is ignored.
    if (row < 0 || row >= m_listingNames.size()) {
        return;
    }
    const StudentSwipeModel& record = m_listingNames.at(row);
    // Only 0 locates; every other code starts a call.
    if (action == 0) {
        StudentRowActions::locate(this, StudentSwipeCell::terminalImei(record));
    } else {
        StudentRowActions::call(this, record.tel);
    }
}

/*
 * Shows one day's swipes under a date bar, with a calendar panel that opens over the list to pick
 * another day. Two requests run independently: the month request collects the dates to mark, the
 * day request fills the rows. The first load, the pull-down and a picked date all pass through
 * calendarSelectDate, which closes the panel, stores the day and asks for its swipes. Each kind of
 * request has its own serial, so a newer one makes the older reply void without disturbing the
 * other kind.
 */
#include "attendance/ParentDailyAttendanceScreen.h"

#include "attendance/AttendanceRequests.h"
#include "attendance/ParentSwipeCell.h"
#include "common/Tools.h"
#include "session/UnreadClearRequests.h"
#include "ui/ListScreenKit.h"
#include "ui/MapLocationEntry.h"
#include "ui/MonthGridView.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace
{

QPixmap legendDot(bool filled, int size)
{
    QPixmap dot(size, size);
    dot.fill(Qt::transparent);
    QPainter p(&dot);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Theme::kBrand, 2));
    p.setBrush(filled ? QBrush(Theme::kBrand) : QBrush(Qt::NoBrush));
    // The 2 px inset leaves room for the pen, which is centred on the outline: at size 32 the
    // stroke reaches from 1 to 31.
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    return dot;
}

// Uses the pattern calendarSelectDate parses, so a date passed on as text comes back as the same
// day.
QString dayText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

ParentDailyAttendanceScreen::ParentDailyAttendanceScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("GenearchDateViewController"));
}

bool ParentDailyAttendanceScreen::isEmptyImageShown() const
{
    return m_kit && m_kit->isEmptyShown();
}

void ParentDailyAttendanceScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    UnreadClearRequests::requestRemoveNotiTipsNumber(this, unreadMessageType());
    // This can start before any widget exists, because its reply fills two lists and touches the
    // calendar only when one is shown.
    initializeDataSource(Tools::formatDateToNSString(QDateTime::currentDateTime()));

    // Makes the first opening of the panel appear at full size; showCalendar clears it, and later
    // openings may animate.
    m_jugeSigel = 1;
    setTitle(screenTitle());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("dateBar"));
    bar->setAutoFillBackground(true);
    QPalette white = bar->palette();
    white.setColor(QPalette::Window, Qt::white);
    bar->setPalette(white);
    bar->setFixedHeight(50);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(15, 0, 15, 0);
    m_showDateLabel = new QLabel(bar);
    m_showDateLabel->setObjectName(QStringLiteral("showDateLabel"));
    QFont big = m_showDateLabel->font();
    big.setPixelSize(Theme::kFontTitle);
    m_showDateLabel->setFont(big);
    m_showCalendarView = new QPushButton(QStringLiteral("日历"), bar);
    m_showCalendarView->setObjectName(QStringLiteral("showCalendarView"));
    m_showCalendarView->setStyleSheet(
        QStringLiteral("color:%1;border:none;").arg(Theme::kBrand.name()));
    connect(m_showCalendarView, &QPushButton::clicked, this, [this] { showCalendarButton(); });
    barLayout->addWidget(m_showDateLabel, 1);
    barLayout->addWidget(m_showCalendarView);
    root->addWidget(bar);

    m_listHost = new QWidget(this);
    root->addWidget(m_listHost, 1);
    m_kit = new ListScreenKit(m_listHost, this, this);
    m_tableView = m_kit->tableView();
    m_tableView->setRowHeight(65);

    m_currentDate = QDate::currentDate();
    m_showDateLabel->setText(dayText(m_currentDate));
    // Loads today's swipes. It has to follow the kit and the label, since the call writes the
    // label and the reply uses the kit and its table.
    calendarSelectDate(nullptr, dayText(m_currentDate));
    // The day is read when the pull-down fires, so a refresh reloads the day chosen by then, not
    // the one the screen opened with.
    m_kit->setLoadFirstPage([this] { calendarSelectDate(m_calendar, dayText(m_currentDate)); });
}

void ParentDailyAttendanceScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the list host. A panel that is shrinking
    // away is left alone, as its pointer is already null.
    if (m_calendarBackgroundView && m_listHost) {
        m_calendarBackgroundView->setGeometry(0, m_listHost->y(), width(),
                                              height() - m_listHost->y());
    }
}

void ParentDailyAttendanceScreen::initializeDataSource(const QString& date)
{
    const RequestSerial::Ticket ticket = m_monthSerial.next();
    AttendanceRequests::requestParentMonth(
        this, attendanceType(), date, [this, ticket](const Result<QVariantList>& days) {
            // Returning before the lists are cleared keeps the present marks when the request
            // failed or a newer month was asked for.
            if (!days.value || !m_monthSerial.isCurrent(ticket)) {
                return;
            }
            m_abnormalDates.clear();
            m_dataSource.clear();
            for (const QVariant& item : *days.value) {
                const QVariantMap day = item.toMap();
                // A day without a status reads as 0 and is skipped.
                if (day.value(QStringLiteral("status")).toInt() == 1) {
                    m_abnormalDates.append(day);
                    // The first ten characters keep the day alone: yyyy-MM-ddTHH:mm:ss becomes
                    // yyyy-MM-dd.
                    m_dataSource.append(day.value(QStringLiteral("date")).toString().left(10));
                }
            }
            // During the closing animation m_calendar still points to the old grid, so the panel
            // pointer is tested too.
            if (m_calendar && isCalendarShown()) {
                m_calendar->setDateArray(m_dataSource);
            }
        });
}

void ParentDailyAttendanceScreen::calendarSelectDate(MonthGridView* calendar, const QString& date)
{
    Q_UNUSED(calendar)
    hideCalendar();
    m_showDateLabel->setText(date);
    const QDate parsed = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    // Text that does not parse leaves the last valid day in place, for the pull-down and the next
    // calendar to use.
    if (parsed.isValid()) {
        m_currentDate = parsed;
    }
    requestDay(date);
}

void ParentDailyAttendanceScreen::requestDay(const QString& day)
{
    const RequestSerial::Ticket ticket = m_daySerial.next();
    AttendanceRequests::requestParentDayLog(
        this, attendanceType(), day, [this, ticket](const Result<QList<ParentSwipeModel>>& swipes) {
            if (!m_daySerial.isCurrent(ticket)) {
                return; // another day was asked for since: its reply decides what is shown
            }
            // Done before the value is checked, so that a failed reply ends the loading state as
            // well. A superseded reply has already returned and leaves that to the newer request.
            m_kit->endLoading(false);
            if (!swipes.value) {
                return;
            }
            m_abnormalAraays = *swipes.value;
            m_tableView->reloadData();
            m_kit->showEmpty(m_abnormalAraays.isEmpty());
        });
}

// Turning the calendar's page reloads only the marks; the chosen day and its rows stay as they
// are.
void ParentDailyAttendanceScreen::calendarChangeMonth(MonthGridView* calendar, const QDate& date)
{
    Q_UNUSED(calendar)
    initializeDataSource(dayText(date));
}

void ParentDailyAttendanceScreen::showCalendarButton()
{
    if (isCalendarShown()) {
        hideCalendar();
        return;
    }
    showCalendar();
}

// Builds a fresh panel at each opening, and hideCalendar disposes of it together with its
// children. Callers check first that none is open.
void ParentDailyAttendanceScreen::showCalendar()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("calendarBackgroundView"));
    panel->setAutoFillBackground(true);
    QPalette gray = panel->palette();
    gray.setColor(QPalette::Window, QColor(243, 243, 243));
    panel->setPalette(gray);
    panel->setGeometry(0, m_listHost->y(), width(), height() - m_listHost->y());

    // Leaves a fifth of the screen's height below the grid, but never makes the grid lower than
    // 300. With a screen height of 600 and the list at 50, the panel is 550 and the grid 430; at
    // 400 the panel is 350, and 270 is raised to 300.
    const int calendarHeight = std::max(300, panel->height() - height() / 5);
    auto* calendar = new MonthGridView(QRect(0, 0, width(), calendarHeight), panel);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setDelegate(this);
    calendar->setDate(m_currentDate);
    calendar->setAutoFillBackground(true);
    QPalette white = calendar->palette();
    white.setColor(QPalette::Window, Qt::white);
    calendar->setPalette(white);
    m_calendar = calendar;

    // The legend follows the grid's computed height: a grid of 430 puts it at 445.
    const int y = calendarHeight + 15;
    auto* marked = new QLabel(panel);
    marked->setPixmap(legendDot(true, 32));
    marked->setGeometry(15, y, 32, 32);
    auto* markedText = new QLabel(QStringLiteral("异常"), panel);
    markedText->setGeometry(57, y, 60, 32);
    auto* chosen = new QLabel(panel);
    chosen->setPixmap(legendDot(false, 30));
    chosen->setGeometry(132, y, 30, 30);
    auto* chosenText = new QLabel(QStringLiteral("当前选中"), panel);
    chosenText->setGeometry(172, y, 80, 32);

    m_calendarBackgroundView = panel;
    // Shows the marks loaded so far; a month reply that comes while the panel is open replaces
    // them.
    calendar->setDateArray(m_dataSource);
    panel->show();
    panel->raise();
    // The panel grows out of the calendar button, except the first time it opens.
    if (m_jugeSigel == 1) {
        m_jugeSigel = 0;
        return;
    }
    if (ViewController::areAnimationsEnabled()) {
        // The panel is the animation's parent, so deleting the panel early also ends the
        // animation.
        auto* grow = new QPropertyAnimation(panel, "geometry", panel);
        grow->setDuration(300);
        grow->setStartValue(buttonFrame());
        grow->setEndValue(panel->geometry());
        grow->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

// The button sits inside the date bar, so its origin is mapped to this screen, the coordinates the
// panel's geometry is set in.
QRect ParentDailyAttendanceScreen::buttonFrame() const
{
    return QRect(m_showCalendarView->mapTo(this, QPoint(0, 0)), m_showCalendarView->size());
}

void ParentDailyAttendanceScreen::hideCalendar()
{
    if (!m_calendarBackgroundView) {
        return;
    }
    if (m_calendar) {
        // The grid lives on while the panel shrinks; with no delegate it can no longer pick a day
        // or change the month here.
        m_calendar->setDelegate(nullptr);
        m_calendar->setDateArray({});
    }
    QWidget* panel = m_calendarBackgroundView;
    // Cleared before the animation, so isCalendarShown is false at once: a second hide does
    // nothing, and a click during the shrink opens a new panel.
    m_calendarBackgroundView = nullptr;
    if (!ViewController::areAnimationsEnabled()) {
        panel->hide();
        // Deletion is deferred because this can run inside the grid's own call to
        // calendarSelectDate, which still has to return into the grid.
        panel->deleteLater();
        return;
    }
    // It shrinks back into the calendar button, then goes.
    auto* shrink = new QPropertyAnimation(panel, "geometry", panel);
    shrink->setDuration(300);
    shrink->setStartValue(panel->geometry());
    shrink->setEndValue(buttonFrame());
    connect(shrink, &QPropertyAnimation::finished, panel, &QObject::deleteLater);
    shrink->start(QAbstractAnimation::DeleteWhenStopped);
}

int ParentDailyAttendanceScreen::numberOfRows(TableView* tableView, int section)
{
    Q_UNUSED(tableView)
    Q_UNUSED(section)
    return int(m_abnormalAraays.size());
}

TableViewCell* ParentDailyAttendanceScreen::cellForRow(TableView* tableView,
                                                       const IndexPath& indexPath)
{
    auto* cell = ParentSwipeCell::checkDateCellWithTableView(tableView);
    // The row must be a valid index into the day's swipes; a subclass that adds rows has to
    // subtract them before calling this.
    cell->setStatus(m_abnormalAraays.at(indexPath.row));
    cell->checkDateCellBlock([this](const ParentSwipeModel&) {
        // The map shows the child's terminals, not where the card was swiped.
        MapLocationEntry::openForParent(this);
    });
    return cell;
}

void ParentDailyAttendanceScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
}

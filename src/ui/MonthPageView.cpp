/*
 * Builds one month as a weekday row above six rows of seven day cells. Almost all the work happens
 * in setDate: it clears the page, works out from the month's first weekday and length where day 1
 * falls, then makes, styles and places the cells. The parent calendar gives access to the data
 * source for marks and is handed the cell that starts selected. The scheme from setType is read
 * only while cells are built, so it takes effect at the next setDate.
 */
#include "ui/MonthPageView.h"

#include "ui/DayCellView.h"
#include "ui/MonthCalendarDataSource.h"
#include "ui/MonthCalendarView.h"

#include <QEvent>
#include <QLabel>

MonthPageView::MonthPageView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    m_calendar = qobject_cast<MonthCalendarView*>(parent);
}

bool MonthPageView::event(QEvent* event)
{
    // Keeps m_calendar in step with a later reparenting; it becomes null when the new parent is
    // not a MonthCalendarView.
    if (event->type() == QEvent::ParentChange) {
        m_calendar = qobject_cast<MonthCalendarView*>(parentWidget());
    }
    return QWidget::event(event);
}

int MonthPageView::day(const QDate& date)
{
    return date.day();
}

int MonthPageView::month(const QDate& date)
{
    return date.month();
}

int MonthPageView::year(const QDate& date)
{
    return date.year();
}

int MonthPageView::firstWeekdayInThisMonth(const QDate& date)
{
    // Qt counts Monday as 1 and Sunday as 7; the grid counts from Sunday as 0.
    return QDate(date.year(), date.month(), 1).dayOfWeek() % 7;
}

int MonthPageView::totaldaysInMonth(const QDate& date)
{
    return date.daysInMonth();
}

QDate MonthPageView::lastMonth(const QDate& date)
{
    // addMonths clamps a day the target month lacks to its last day.
    return date.addMonths(-1);
}

QDate MonthPageView::nextMonth(const QDate& date)
{
    return date.addMonths(1);
}

// Only in-month cells get a tag in setDate, and the n > 0 test turns away zero and negatives
// whatever tag the other cells hold.
DayCellView* MonthPageView::dayViewForDay(int n) const
{
    for (DayCellView* cell : m_dayViews) {
        if (cell->tag() == n && n > 0) {
            return cell;
        }
    }
    return nullptr;
}

void MonthPageView::setDate(const QDate& date)
{
    // An invalid date leaves the page as it was.
    if (!date.isValid()) {
        return;
    }
    m_date = date;
    // Deletes the old weekday row and cells at once, so the list of plain pointers to those cells
    // must be emptied with them.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    m_dayViews.clear();

    const int w = width();
    const int h = height();
    auto* weekRow = new QWidget(this);
    weekRow->setObjectName(QStringLiteral("weekRow"));
    weekRow->setGeometry(0, 0, w, h / 7);
    static const char* const names[] = {"日", "一", "二", "三", "四", "五", "六"};
    for (int k = 0; k < 7; ++k) {
        auto* label = new QLabel(QString::fromUtf8(names[k]), weekRow);
        // Truncating after the multiplication keeps rounding from adding up: with w = 320 the last
        // column starts at 274, not at 6 x 45 = 270.
        label->setGeometry(int(k * w / 7.0), 0, int(w / 7.0), 32);
        QFont f = label->font();
        f.setPointSize(18);
        label->setFont(f);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: rgb(43, 173, 195); background: transparent;"));
    }
    weekRow->show();

    // o is the number of cells before day 1, n the month's length and p the length of the month
    // before. For March 2024 they are 5, 31 and 29: cells 0 to 4 show 25 to 29, cells 5 to 35 show
    // 1 to 31, and cell 36 starts again at 1.
    const int o = firstWeekdayInThisMonth(date);
    const int n = totaldaysInMonth(date);
    const int p = totaldaysInMonth(lastMonth(date));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const bool currentMonth = date.toString(QStringLiteral("yyyy-MM")) == today.left(7);
    MonthCalendarDataSource* source = m_calendar ? m_calendar->dataSource() : nullptr;

    for (int i = 0; i < 42; ++i) {
        const int row = i / 7;
        const int column = i % 7;
        // The height is cut into sevenths: the weekday row takes the first, and h / 7.0 moves the
        // six day rows below it.
        auto* cell = new DayCellView(
            QRect(int(w / 7.0 * column), int(h / 7.0 * row + h / 7.0), int(w / 7.0), int(h / 7.0)),
            this);
        cell->setObjectName(QStringLiteral("day%1").arg(i));
        cell->setDelegate(m_calendar);
        int number = 0;
        if (i < o) {
            number = p - o + i + 1;
            cell->setStyle_BeyondThisMonth();
        } else if (i > n + o - 1) {
            number = i + 1 - n - o;
            cell->setStyle_BeyondThisMonth();
        } else {
            number = i + 1 - o;
            cell->setTag(number);
            cell->setDate(QDate(date.year(), date.month(), number));
            const QString text = cell->date().toString(QStringLiteral("yyyy-MM-dd"));
            bool mayStartSelected = true;
            if (m_type == 0) {
                cell->setStyle_NormalTeacher();
            } else {
                // An empty list is still an answer: the day looks normal and may start selected.
                // No list at all also rules out a starting selection.
                const std::optional<QStringList> marks =
                    source && m_calendar ? source->calendar(m_calendar) : std::nullopt;
                if (marks) {
                    if (marks->contains(text)) {
                        cell->setStyle_FillColor();
                    } else {
                        cell->setStyle_Normal();
                    }
                } else {
                    cell->setStyle_Normal();
                    mayStartSelected = false;
                }
            }
            // The current month starts on today and other months on the 20th; the day within the
            // date passed in plays no part.
            const bool startsSelected = currentMonth ? text == today : number == 20;
            if (mayStartSelected && startsSelected) {
                cell->dayBtn()->setSelected(true);
                if (m_calendar) {
                    m_calendar->setSelectDayView(cell);
                }
            }
        }
        cell->setTitle(QString::number(number));
        cell->show();
        m_dayViews << cell;
    }
}

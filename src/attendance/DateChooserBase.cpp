/*
 * Runs a month calendar for either kind of attendance, with m_daily choosing the title and the
 * remembered date. A tap goes to m_chosen and to the shared selections; the finish button passes
 * m_chosen to the callback and leaves the screen. The calendar cannot be resized in place, so a
 * change of width builds a new one.
 */
#include "attendance/DateChooserBase.h"

#include "platform/NavigationController.h"
#include "session/TeacherSharedSelections.h"

#include <QResizeEvent>

DateChooserBase::DateChooserBase(bool daily, QWidget* parent) : BaseScreen(parent), m_daily(daily)
{
}

void DateChooserBase::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setTitle(m_daily ? QStringLiteral("日常考勤") : QStringLiteral("宿舍考勤"));
    setRightItemTitle(QStringLiteral("完成"));
    const auto& info = TeacherSharedSelections::shareInstance();
    const auto remembered = m_daily ? info.dailyCurrentDate() : info.dormiCurrentDate();
    buildCalendar(remembered ? remembered->date() : QDate::currentDate());
}

void DateChooserBase::buildCalendar(const QDate& date)
{
    // The calendar lays its days out for the size it is made with: before the screen has its
    // own size, the window's (less the bar) stands in.
    const QSize size = width() > 100 ? this->size()
                       : window()    ? window()->size() - QSize(0, 44)
                                     : QSize(375, 623);
    // The QPointer is null on the first call, where delete does nothing; later calls remove the
    // old grid before its successor takes the place.
    delete m_calendar;
    // The grid takes about the upper four fifths: a height of 623 gives 623 - 124 = 499.
    m_calendar =
        new MonthGridView(QRect(0, 0, size.width(), size.height() - size.height() / 5), this);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setDelegate(this);
    m_calendar->setDate(date);
    m_calendar->show();
}

void DateChooserBase::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    // Comparing widths stops needless rebuilds, so a change of height alone keeps the grid. Widths
    // up to 100 are skipped, as buildCalendar would not use them either.
    if (m_calendar && m_calendar->width() != width() && width() > 100) {
        // A tapped day survives the rebuild; without one the date the old grid was set to is used.
        const QDate shown =
            m_calendar->singDate().isValid() ? m_calendar->singDate() : m_calendar->date();
        buildCalendar(shown);
    }
}

void DateChooserBase::calendarSelectDate(MonthGridView*, const QString& date)
{
    const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    // Text that is not a real date leaves both the choice and the remembered day as they were.
    if (!day.isValid()) {
        return;
    }
    m_chosen = QDateTime(day, QTime(0, 0));
    auto& info = TeacherSharedSelections::shareInstance();
    if (m_daily) {
        info.setDailyCurrentDate(m_chosen);
    } else {
        info.setDormiCurrentDate(m_chosen);
    }
}

void DateChooserBase::navBarButtonItemAction(QObject* sender)
{
    if (sender == rightBtnItem()) {
        if (m_block) {
            // Empty when nothing was tapped in this visit, even if the calendar opened on a
            // remembered day.
            m_block(m_chosen);
        }
        if (NavigationController* nav = navigationController()) {
            nav->popViewController(true);
        }
        return;
    }
    BaseScreen::navBarButtonItemAction(sender);
}

/*
 * Shows one month as a header above a page of day cells and swaps the page when the month changes.
 * setDate rebuilds both views at once, while btnAction slides a new page in beside the old one and
 * lets the slide's completion make it current. Header buttons and PageUp/PageDown go through
 * btnAction, and so do arrow keys that leave the month. Until a slide lands, m_dayListView is
 * still the outgoing page although m_date already names the new month, so code needing both to
 * agree calls finishSlide first.
 */
#include "ui/WKCalendar.h"

#include "platform/SlideAnimation.h"
#include "ui/WKCalendarDelegate.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace
{

constexpr int kSlideMs = 800;

// Views replaced while one of their own buttons may still be delivering its click leave the
// calendar now and are deleted once that event is done.
void retire(QWidget* view)
{
    if (view) {
        view->hide();
        view->setParent(nullptr);
        view->deleteLater();
    }
}

} // namespace

WKCalendar::WKCalendar(QWidget* parent) : QWidget(parent), m_waitingForLayout(true)
{
    setFocusPolicy(Qt::StrongFocus);
}

WKCalendar::WKCalendar(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The size must be set before setDate, because the header and page take their geometry from
    // it.
    setGeometry(frame);
    setDate(QDate::currentDate());
}

void WKCalendar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Runs once, at the first non-empty size; later resizes do not rebuild the views.
    if (m_waitingForLayout && !size().isEmpty()) {
        m_waitingForLayout = false;
        setDate(QDate::currentDate());
    }
}

// The date helpers from here to nextMonth forward to WKDayListView, so the calendar and its pages
// share one set of date rules.
int WKCalendar::day(const QDate& date)
{
    return WKDayListView::day(date);
}

int WKCalendar::month(const QDate& date)
{
    return WKDayListView::month(date);
}

int WKCalendar::year(const QDate& date)
{
    return WKDayListView::year(date);
}

int WKCalendar::firstWeekdayInThisMonth(const QDate& date)
{
    return WKDayListView::firstWeekdayInThisMonth(date);
}

int WKCalendar::totaldaysInMonth(const QDate& date)
{
    return WKDayListView::totaldaysInMonth(date);
}

QDate WKCalendar::lastMonth(const QDate& date)
{
    return WKDayListView::lastMonth(date);
}

QDate WKCalendar::nextMonth(const QDate& date)
{
    return WKDayListView::nextMonth(date);
}

void WKCalendar::setDate(const QDate& date)
{
    // An invalid date leaves the current month showing.
    if (!date.isValid()) {
        return;
    }
    // A slide left running would complete later and make its own page current over the rebuilt
    // one.
    finishSlide();
    m_date = date;
    createCalendarViewWith(date);
}

void WKCalendar::createCalendarViewWith(const QDate& date)
{
    const int w = width();
    const int h = height();
    retire(m_headerView);
    retire(m_dayListView);
    // The retired page lives until its deferred deletion, so the QPointer would not clear itself
    // yet and would still offer a cell of the old page.
    m_selectDayView = nullptr;

    m_headerView = new WKCalendarHeader(QRect(0, 0, w, h / 8), this);
    m_headerView->setTime(QStringLiteral("%1年%2月").arg(date.year()).arg(date.month()));
    m_headerView->setNextMonthBtnTarget(this, [this](Button* b) { btnAction(b); });
    m_headerView->setLastMonthBtnTarget(this, [this](Button* b) { btnAction(b); });
    m_headerView->show();

    // The header takes an eighth of the height and the page the rest: 400 pixels split into 50 and
    // 350.
    m_dayListView = new WKDayListView(QRect(0, h / 8, w, 7 * h / 8), this);
    m_dayListView->setType(m_type);
    m_dayListView->setDate(date);
    m_dayListView->show();
}

void WKCalendar::updateTime()
{
    if (m_headerView) {
        m_headerView->setTime(QStringLiteral("%1年%2月").arg(m_date.year()).arg(m_date.month()));
    }
}

void WKCalendar::WKDayViewSelected(WKDayView* dayView)
{
    // A second tap on the selected cell is ignored, so it neither changes state nor reaches the
    // delegate again.
    if (!dayView || dayView == m_selectDayView) {
        return;
    }
    if (m_selectDayView) {
        m_selectDayView->changeState();
    }
    // Stored before the delegate is told, so selectDayView() already gives the new cell inside
    // calendarSelectDate.
    m_selectDayView = dayView;
    dayView->changeState();
    if (m_delegate) {
        m_delegate->calendarSelectDate(this, dayView->date());
    }
}

void WKCalendar::finishSlide()
{
    if (m_slide) {
        // The incoming page's completion settles both pages.
        m_slide->finish();
    }
}

// Steps one month in the direction of the given header button. Key handlers call it directly with
// that button, so the delegate hears the same month calls as for a tap. It returns while the slide
// is still running.
void WKCalendar::btnAction(Button* button)
{
    if (!m_headerView || !m_dayListView || !button) {
        return;
    }
    // A tap on the other button while a slide runs first lands the running slide.
    finishSlide();
    const bool next = button == m_headerView->nextMonthBtn();
    if (m_delegate) {
        if (next) {
            m_delegate->calendarDidnestMoth(this, button);
        } else {
            m_delegate->calendarDidlastMoth(this, button);
        }
    }
    // Stays disabled until the completion below enables it, so further clicks on this button
    // cannot stack up slides.
    button->setEnabled(false);
    const QPointer<Button> guardedButton(button);
    const QPointer<WKDayListView> oldPage(m_dayListView);
    const QRect frame = oldPage->geometry();
    // With a page 300 wide, the next month starts at x 300 while the old page leaves for -300; the
    // previous month mirrors this.
    const int shift = next ? frame.width() : -frame.width();

    auto* newPage = new WKDayListView(frame.translated(shift, 0), this);
    newPage->setType(m_type);
    // Changed after the delegate calls above, which promise that the month has not changed yet.
    m_date = next ? nextMonth(m_date) : lastMonth(m_date);
    newPage->setDate(m_date);
    newPage->show();
    updateTime();

    const QPointer<WKDayListView> guardedNew(newPage);
    SlideAnimation::slide(oldPage, oldPage->pos(), oldPage->pos() - QPoint(shift, 0), kSlideMs,
                          nullptr);
    const QPointer<WKCalendar> self(this);
    // Only the incoming slide is kept, as its completion also retires the outgoing page. The
    // guards cover a calendar, button or page deleted before the slide ends.
    m_slide = SlideAnimation::slide(newPage, newPage->pos(), frame.topLeft(), kSlideMs,
                                    [self, guardedButton, oldPage, guardedNew] {
                                        if (!self) {
                                            return;
                                        }
                                        if (guardedButton) {
                                            guardedButton->setEnabled(true);
                                        }
                                        retire(oldPage);
                                        if (!guardedNew) {
                                            return;
                                        }
                                        // Set before the delegate is asked, so dayListView() gives
                                        // the new page inside calendarType.
                                        self->m_dayListView = guardedNew;
                                        if (self->m_delegate) {
                                            WKDayListView* kept = self->m_delegate->calendarType(
                                                self, self->m_type, guardedNew);
                                            // A delegate that hands back no page leaves the new one
                                            // in place.
                                            if (kept) {
                                                self->m_dayListView = kept;
                                            }
                                        }
                                    });
}

void WKCalendar::moveSelection(int days)
{
    if (!m_dayListView) {
        return;
    }
    finishSlide();
    // A selected cell may belong to a page that has been slid away. It then does not count, and
    // the key selects the 1st of the shown month instead of moving.
    const bool onPage = m_selectDayView && m_selectDayView->dayListView() == m_dayListView;
    const QDate from = onPage ? m_selectDayView->date() : QDate(m_date.year(), m_date.month(), 1);
    const QDate target = onPage ? from.addDays(days) : from;
    // Counts months across year ends: from 2 January 2024, seven days back is 26 December 2023,
    // giving -12 + 11 = -1, the previous month.
    const int monthDelta = (target.year() - m_date.year()) * 12 + (target.month() - m_date.month());
    if (monthDelta != 0 && m_headerView) {
        btnAction(monthDelta > 0 ? m_headerView->nextMonthBtn() : m_headerView->lastMonthBtn());
        // Lands the slide at once so that m_dayListView is the new month's page before the target
        // day is looked up on it.
        finishSlide();
    }
    if (m_dayListView) {
        WKDayViewSelected(m_dayListView->dayViewForDay(target.day()));
    }
}

void WKCalendar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        moveSelection(-1);
        break;
    case Qt::Key_Right:
        moveSelection(1);
        break;
    case Qt::Key_Up:
        moveSelection(-7);
        break;
    case Qt::Key_Down:
        moveSelection(7);
        break;
    case Qt::Key_PageUp:
        if (m_headerView) {
            btnAction(m_headerView->lastMonthBtn());
        }
        break;
    case Qt::Key_PageDown:
        if (m_headerView) {
            btnAction(m_headerView->nextMonthBtn());
        }
        break;
    default:
        // Other keys go to the base class and skip the accept below, so a parent can still handle
        // them.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void WKCalendar::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

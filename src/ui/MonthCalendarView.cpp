/*
 * Builds a title header and one page of day cells, then changes month by sliding a new page over
 * the old one's place. setDate replaces header and page together, while btnAction keeps the header
 * and builds only a page. During a slide m_date already holds the new month but m_dayListView is
 * still the old page, so setDate, btnAction and moveSelection first call finishSlide. Arrow keys
 * use the same month step and selection method as the buttons and cells do.
 */
#include "ui/MonthCalendarView.h"

#include "platform/SlideAnimation.h"
#include "ui/MonthCalendarDelegate.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace
{

constexpr int kSlideMs = 800;

// Views replaced while one of their own buttons may still be delivering its click leave the
// calendar now and are deleted once that event is done.
void retire(QWidget* view)
{
    // Null is accepted because nothing has been built yet when the first date is set.
    if (view) {
        view->hide();
        view->setParent(nullptr);
        view->deleteLater();
    }
}

} // namespace

MonthCalendarView::MonthCalendarView(QWidget* parent) : QWidget(parent), m_waitingForLayout(true)
{
    setFocusPolicy(Qt::StrongFocus);
}

MonthCalendarView::MonthCalendarView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The geometry must be set before the date, since header and page sizes are taken from the
    // current width and height.
    setGeometry(frame);
    setDate(QDate::currentDate());
}

void MonthCalendarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the constructor without a frame sets this flag. Waiting for a non-empty size keeps the
    // first page from being built with no room, and clearing the flag makes this happen once.
    if (m_waitingForLayout && !size().isEmpty()) {
        m_waitingForLayout = false;
        setDate(QDate::currentDate());
    }
}

// This and the next six helpers forward to MonthPageView, so the calendar and its pages share one
// set of date rules.
int MonthCalendarView::day(const QDate& date)
{
    return MonthPageView::day(date);
}

int MonthCalendarView::month(const QDate& date)
{
    return MonthPageView::month(date);
}

int MonthCalendarView::year(const QDate& date)
{
    return MonthPageView::year(date);
}

int MonthCalendarView::firstWeekdayInThisMonth(const QDate& date)
{
    return MonthPageView::firstWeekdayInThisMonth(date);
}

int MonthCalendarView::totaldaysInMonth(const QDate& date)
{
    return MonthPageView::totaldaysInMonth(date);
}

QDate MonthCalendarView::lastMonth(const QDate& date)
{
    return MonthPageView::lastMonth(date);
}

QDate MonthCalendarView::nextMonth(const QDate& date)
{
    return MonthPageView::nextMonth(date);
}

void MonthCalendarView::setDate(const QDate& date)
{
    if (!date.isValid()) {
        return;
    }
    // Landing the slide first makes the incoming page m_dayListView, so the rebuild below retires
    // it. Otherwise it would stay behind as a child that the rebuild does not know.
    finishSlide();
    m_date = date;
    createCalendarViewWith(date);
}

void MonthCalendarView::createCalendarViewWith(const QDate& date)
{
    const int w = width();
    const int h = height();
    retire(m_headerView);
    retire(m_dayListView);
    // The selected cell's page is only scheduled for deletion, so the QPointer would not be null
    // yet.
    m_selectDayView = nullptr;

    // With a height of 400 the header takes 50 and the page the 350 below it. Integer division can
    // leave a pixel unused at the bottom.
    m_headerView = new MonthCalendarHeaderView(QRect(0, 0, w, h / 8), this);
    m_headerView->setTime(QStringLiteral("%1年%2月").arg(date.year()).arg(date.month()));
    m_headerView->setNextMonthBtnTarget(this, [this](Button* b) { btnAction(b); });
    m_headerView->setLastMonthBtnTarget(this, [this](Button* b) { btnAction(b); });
    m_headerView->show();

    m_dayListView = new MonthPageView(QRect(0, h / 8, w, 7 * h / 8), this);
    m_dayListView->setType(m_type);
    m_dayListView->setDate(date);
    m_dayListView->show();
}

void MonthCalendarView::updateTime()
{
    if (m_headerView) {
        m_headerView->setTime(QStringLiteral("%1年%2月").arg(m_date.year()).arg(m_date.month()));
    }
}

void MonthCalendarView::WKDayViewSelected(DayCellView* dayView)
{
    // Choosing the selected cell again neither clears it nor tells the delegate a second time.
    if (!dayView || dayView == m_selectDayView) {
        return;
    }
    if (m_selectDayView) {
        m_selectDayView->changeState();
    }
    // The new cell is stored before the delegate is called, so selectDayView() already returns it
    // there.
    m_selectDayView = dayView;
    dayView->changeState();
    if (m_delegate) {
        m_delegate->calendarSelectDate(this, dayView->date());
    }
}

void MonthCalendarView::finishSlide()
{
    if (m_slide) {
        // The incoming page's completion settles both pages.
        m_slide->finish();
    }
}

void MonthCalendarView::btnAction(Button* button)
{
    if (!m_headerView || !m_dayListView || !button) {
        return;
    }
    // A tap on the other button while a slide runs first lands the running slide.
    finishSlide();
    // Every button other than the next one counts as the previous one.
    const bool next = button == m_headerView->nextMonthBtn();
    if (m_delegate) {
        if (next) {
            m_delegate->calendarDidnestMoth(this, button);
        } else {
            m_delegate->calendarDidlastMoth(this, button);
        }
    }
    // This must follow finishSlide, whose completion enables the button of the slide it lands and
    // would undo the disabling when both are the same button.
    button->setEnabled(false);
    const QPointer<Button> guardedButton(button);
    const QPointer<MonthPageView> oldPage(m_dayListView);
    const QRect frame = oldPage->geometry();
    // For a page 320 wide, a next step places the new page 320 to the right, and both pages then
    // move left by 320. A previous step mirrors this.
    const int shift = next ? frame.width() : -frame.width();

    auto* newPage = new MonthPageView(frame.translated(shift, 0), this);
    newPage->setType(m_type);
    m_date = next ? nextMonth(m_date) : lastMonth(m_date);
    newPage->setDate(m_date);
    newPage->show();
    updateTime();

    const QPointer<MonthPageView> guardedNew(newPage);
    // The old page's slide has no completion of its own. Only the new page's slide is kept in
    // m_slide, and its completion retires the old page.
    SlideAnimation::slide(oldPage, oldPage->pos(), oldPage->pos() - QPoint(shift, 0), kSlideMs,
                          nullptr);
    const QPointer<MonthCalendarView> self(this);
    // The calendar, the button or either page may be gone when this runs, so all are held by
    // QPointer. The button is enabled before the pages are checked, so a lost page cannot leave it
    // disabled.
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
                                        self->m_dayListView = guardedNew;
                                        if (self->m_delegate) {
                                            MonthPageView* kept = self->m_delegate->calendarType(
                                                self, self->m_type, guardedNew);
                                            // A delegate that hands back no page leaves the new one
                                            // in place.
                                            if (kept) {
                                                self->m_dayListView = kept;
                                            }
                                        }
                                    });
}

void MonthCalendarView::moveSelection(int days)
{
    if (!m_dayListView) {
        return;
    }
    finishSlide();
    // A cell on a page that has been replaced does not count as a selection. The key then picks
    // the 1st of the shown month and its offset is ignored.
    const bool onPage = m_selectDayView && m_selectDayView->dayListView() == m_dayListView;
    const QDate from = onPage ? m_selectDayView->date() : QDate(m_date.year(), m_date.month(), 1);
    const QDate target = onPage ? from.addDays(days) : from;
    // From 28 December 2023, seven days on is 4 January 2024, which gives 12 - 11 = 1. Keys move
    // by at most seven days, so one month step is enough.
    const int monthDelta = (target.year() - m_date.year()) * 12 + (target.month() - m_date.month());
    if (monthDelta != 0 && m_headerView) {
        btnAction(monthDelta > 0 ? m_headerView->nextMonthBtn() : m_headerView->lastMonthBtn());
        // The slide is ended at once so that m_dayListView is the new month's page when the cell
        // is looked up below.
        finishSlide();
    }
    if (m_dayListView) {
        WKDayViewSelected(m_dayListView->dayViewForDay(target.day()));
    }
}

void MonthCalendarView::keyPressEvent(QKeyEvent* event)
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

void MonthCalendarView::mousePressEvent(QMouseEvent* event)
{
    // Taking focus on a click lets the arrow and page keys work afterwards.
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

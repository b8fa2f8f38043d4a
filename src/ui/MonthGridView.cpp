/*
 * Shows a month as 42 day buttons on two reusable pages, one in view and one waiting beside it.
 * Setting a date or marks and stepping a month refill both pages, and a step also slides them so
 * that they swap roles. Which page is in view is mostly read from its position, so running slides
 * are settled before positions are used. m_date anchors the shown month and m_singDate is the
 * chosen day, which may lie in another month. Taps and arrow keys both end in logDate, which
 * reports the day. The widgets are not built until a valid date is set.
 */
#include "ui/MonthGridView.h"

#include "common/Tools.h"
#include "platform/Application.h"
#include "platform/SlideAnimation.h"
#include "ui/CalendarImages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <cstdlib>

namespace
{

constexpr int kSlideMs = 300;
constexpr int kWeekRowHeight = 35;
constexpr int kSwipeDistance = 40;
// Dynamic property holding the first day of the month a page shows; addDaysWithDate writes it and
// visiblePage reads it.
const char* const kPageMonth = "pageMonth";

// The small phone screen (480 points high) gets a lower header, no gap above the days and
// smaller day buttons.
bool smallScreen()
{
    // Without a key window the larger sizes apply. The window is asked on each call, so a later
    // layout can get other sizes.
    const QWidget* window = Application::sharedApplication().keyWindow();
    return window && window->height() == 480;
}

int headerHeight()
{
    return smallScreen() ? 30 : 50;
}

int pageGap()
{
    return smallScreen() ? 0 : 20;
}

int dayButtonSide()
{
    return smallScreen() ? 25 : 30;
}

QString dayButtonName(int index)
{
    return QStringLiteral("day%1").arg(index);
}

// The day of month of a mark, or 0 when the text is not exactly a "yyyy-MM-dd" date (a
// shorter or malformed text would otherwise land on a wrong cell or outside the page).
int markedDay(const QString& text, int year, int month)
{
    // Formatting the parsed date back and comparing catches texts that parse but are not padded,
    // such as "2024-3-5". Zero can mean "no mark" because days start at 1.
    const QDate day = Tools::formatDateToNSDateFromNSString(text).date();
    if (!day.isValid() || day.toString(QStringLiteral("yyyy-MM-dd")) != text) {
        return 0;
    }
    return day.year() == year && day.month() == month ? day.day() : 0;
}

} // namespace

MonthGridView::MonthGridView(QWidget* parent) : QWidget(parent)
{
    initData();
}

MonthGridView::MonthGridView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    initData();
}

void MonthGridView::initData()
{
    // The white palette colour is painted only when the background is filled automatically.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);
}

int MonthGridView::rowBottom() const
{
    // QRect::bottom() is the last row inside the rectangle, hence the added 1: a strip at y 50 and
    // 35 high ends at 85. The fallback gives the same value before the strip exists.
    return m_weekBg ? m_weekBg->geometry().bottom() + 1 : headerHeight() + kWeekRowHeight;
}

// ---- calendar helpers

int MonthGridView::day(const QDate& date)
{
    return date.day();
}

int MonthGridView::month(const QDate& date)
{
    return date.month();
}

int MonthGridView::year(const QDate& date)
{
    return date.year();
}

// The result is also the number of cells before the 1st: 0 for September 2024, which starts on a
// Sunday, and 5 for March 2024, which starts on a Friday.
int MonthGridView::firstWeekdayInThisMonth(const QDate& date)
{
    // Qt counts Monday as 1 and Sunday as 7; the grid counts from Sunday as 0.
    return QDate(date.year(), date.month(), 1).dayOfWeek() % 7;
}

int MonthGridView::totaldaysInMonth(const QDate& date)
{
    return date.daysInMonth();
}

// The clamped day is not restored by stepping back: 31 March 2024 becomes 29 February, and the
// next month from there is 29 March. The anchor's day can therefore drift while its month stays
// right.
QDate MonthGridView::lastMonth(const QDate& date)
{
    // addMonths clamps a day the target month lacks to its last day.
    return date.addMonths(-1);
}

QDate MonthGridView::nextMonth(const QDate& date)
{
    return date.addMonths(1);
}

QString MonthGridView::dateToString(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// logDate needs two digits for month and day, so 5 becomes "05" and 12 stays "12".
QString MonthGridView::stringWithDate(long number)
{
    return number < 10 ? QStringLiteral("0%1").arg(number) : QString::number(number);
}

// ---- drawing

void MonthGridView::setDate(const QDate& date)
{
    if (!date.isValid()) {
        return;
    }
    // The position test below is only meaningful once no page is moving.
    finishSlides();
    m_date = date;
    // The date becomes the chosen day too, so its button is drawn selected.
    m_singDate = date;
    if (m_calendar_beiyong) {
        const int x = m_calendar_beiyong->geometry().center().x();
        if (x > 0 && x < width()) {
            // After an odd number of month steps the second page is on screen: it keeps its
            // place and takes the new month, so header, taps and page agree.
            reloadData();
            return;
        }
    }
    // Reached on the first build or while m_calendar is in view. The waiting page gets the
    // previous month whichever side it is on, because stepMonth refills it before it slides in.
    createCalendarViewWith(date, lastMonth(date));
}

void MonthGridView::setDateArray(const QStringList& dateArray)
{
    // The new list replaces the old one. Before the first setDate it is only stored, and the first
    // build then draws it.
    m_dateArray = dateArray;
    reloadData();
}

void MonthGridView::createCalendarViewWith(const QDate& date, const QDate& otherDate)
{
    // The widgets are built once; later calls change only the title and the days. The first date
    // always goes to m_calendar and the second to m_calendar_beiyong, so callers swap the
    // arguments when the second page is in view.
    if (!m_headlabel) {
        m_headlabel = new QLabel(this);
        m_headlabel->setObjectName(QStringLiteral("headlabel"));
        QFont f = m_headlabel->font();
        f.setPointSize(18);
        m_headlabel->setFont(f);
        m_headlabel->setAlignment(Qt::AlignCenter);
        m_headlabel->setStyleSheet(QStringLiteral("color: #555555;"));

        auto* left = new Button(m_headlabel);
        // layoutGrid finds the arrows and weekday labels by object name, so a name must be changed
        // in both places.
        left->setObjectName(QStringLiteral("lastMonthButton"));
        left->setImage(calendarimages::image(QStringLiteral("left_gg"), 20));
        left->setFocusPolicy(Qt::NoFocus);
        connect(left, &QAbstractButton::clicked, this, &MonthGridView::showUpMonth);

        auto* right = new Button(m_headlabel);
        right->setObjectName(QStringLiteral("nextMonthButton"));
        right->setImage(calendarimages::image(QStringLiteral("calendar_right__gg"), 20));
        right->setFocusPolicy(Qt::NoFocus);
        connect(right, &QAbstractButton::clicked, this, &MonthGridView::showNextMonth);

        m_weekBg = new QWidget(this);
        m_weekBg->setObjectName(QStringLiteral("weekBg"));
        // Sunday comes first to match column 0 of firstWeekdayInThisMonth.
        static const char* const names[] = {"日", "一", "二", "三", "四", "五", "六"};
        for (int k = 0; k < 7; ++k) {
            auto* label = new QLabel(QString::fromUtf8(names[k]), m_weekBg);
            label->setObjectName(QStringLiteral("weekday%1").arg(k));
            QFont lf = label->font();
            lf.setPointSize(18);
            label->setFont(lf);
            label->setAlignment(Qt::AlignCenter);
            label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                     .arg(calendarimages::accent().name()));
        }

        m_calendar = new QWidget(this);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        m_calendar->setProperty("tag", kCalendarTag);
        m_calendar_beiyong = new QWidget(this);
        m_calendar_beiyong->setObjectName(QStringLiteral("calendar_beiyong"));
        m_calendar_beiyong->setProperty("tag", kCalendarBeiyongTag);
        // The second page waits off the right edge until a month step slides it in.
        m_calendar_beiyong->move(1, 0);
        // Any positive x is enough here, because layoutGrid reads only its sign and places the
        // page exactly one width to the right.
        layoutGrid();
        for (QWidget* page : {m_calendar.data(), m_calendar_beiyong.data()}) {
            page->installEventFilter(this);
            page->show();
        }
        m_weekBg->show();
        m_headlabel->show();
    }
    // The title comes from m_date, not from the arguments, since either of them may be the
    // neighbouring month.
    m_headlabel->setText(QStringLiteral("%1年%2月").arg(m_date.year()).arg(m_date.month()));
    addDaysWithDate(date, m_calendar);
    addDaysWithDate(otherDate, m_calendar_beiyong);
}

QRect MonthGridView::dayFrame(int index) const
{
    // The result is relative to the page. With 350 by 350 left below the weekday strip and a width
    // of 350, cell 16 is in column 2 and row 2, at x 110 and y 100. Six rows use steps of a
    // seventh, which leaves spare height below the last one.
    const double rowStep = (height() - rowBottom()) / 7.0;
    const int side = dayButtonSide();
    return QRect(int(width() / 7.0 * (index % 7) + 10), int(rowStep * (index / 7)), side, side);
}

void MonthGridView::layoutGrid()
{
    if (!m_headlabel || !m_weekBg || !m_calendar || !m_calendar_beiyong) {
        return;
    }
    // A page caught mid-slide would land between two places.
    finishSlides();
    const int w = width();
    const int header = headerHeight();
    m_headlabel->setGeometry(0, 0, w, header);
    if (auto* left = m_headlabel->findChild<Button*>(QStringLiteral("lastMonthButton"))) {
        // Centred in the header: y is 10 for a height of 50 and 0 for a height of 30.
        left->setGeometry(20 - 10, (header - 30) / 2, 20, 30);
    }
    if (auto* right = m_headlabel->findChild<Button*>(QStringLiteral("nextMonthButton"))) {
        right->setGeometry(w - 20 - 10, (header - 30) / 2, 20, 30);
    }
    m_weekBg->setGeometry(0, header, w, kWeekRowHeight);
    for (int k = 0; k < 7; ++k) {
        if (auto* label = m_weekBg->findChild<QLabel*>(QStringLiteral("weekday%1").arg(k))) {
            label->setGeometry(int(k * w / 7.0), 0, int(w / 7.0), 32);
        }
    }
    const int top = rowBottom() + pageGap();
    for (QWidget* page : {m_calendar.data(), m_calendar_beiyong.data()}) {
        // The shown page stays in view, a waiting one just off the side it waits on.
        const int side = page->x() < 0 ? -1 : page->x() > 0 ? 1 : 0;
        // Multiplying the side by the new width keeps the pages edge to edge after a resize: a
        // page waiting at -320 moves to -350 when the width becomes 350.
        page->setGeometry(side * w, top, w, height() - top);
        for (int i = 0; i < 42; ++i) {
            // On the first layout the pages hold no buttons yet, so the lookup finds nothing;
            // addDaysWithDate places them itself.
            if (auto* day =
                    page->findChild<Button*>(dayButtonName(i), Qt::FindDirectChildrenOnly)) {
                day->setGeometry(dayFrame(i));
            }
        }
    }
}

void MonthGridView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Does nothing until the first date has built the widgets.
    layoutGrid();
}

void MonthGridView::addDaysWithDate(const QDate& date, QWidget* view)
{
    if (!view || !date.isValid()) {
        return;
    }
    for (Button* old : view->findChildren<Button*>(Qt::FindDirectChildrenOnly)) {
        // The selection must let go of a button that is about to leave, or logDate would later
        // deselect one that is no longer shown.
        if (old == m_selectButton) {
            m_selectButton = nullptr;
        }
        // A refill may come from inside a day button's own click (an owner setting marks in
        // its callback), so the old buttons leave the page now and are deleted later.
        old->hide();
        // Detaching also takes the old buttons out of name lookups. Their replacements reuse the
        // names day0 to day41, and findChild could otherwise return an old one.
        old->setParent(nullptr);
        old->deleteLater();
    }
    // Storing the 1st makes pages comparable by month, whatever day the anchor has.
    view->setProperty(kPageMonth, QDate(date.year(), date.month(), 1));

    // For March 2024 these are 5 cells before the 1st, 31 days, and 29 days in February. Cells 0
    // to 4 then show 25 to 29, cells 5 to 35 show 1 to 31, and cells 36 to 41 show 1 to 6.
    const int o = firstWeekdayInThisMonth(date);
    const int n = totaldaysInMonth(date);
    const int p = totaldaysInMonth(lastMonth(date));

    QList<int> marked;
    for (const QString& text : m_dateArray) {
        // Marks of other months and malformed texts give 0 and are dropped; duplicates do no harm
        // because the list is only searched.
        if (const int d = markedDay(text, date.year(), date.month())) {
            marked << d;
        }
    }

    // Six weeks hold every month: at most 6 leading cells plus 31 days is 37.
    for (int i = 0; i < 42; ++i) {
        auto* button = new Button(view);
        button->setObjectName(dayButtonName(i));
        button->setGeometry(dayFrame(i));
        QFont f = button->font();
        f.setPointSize(16);
        button->setFont(f);
        button->setFocusPolicy(Qt::NoFocus);
        // A press on a day button goes to the button, not the page, so swipes need the filter here
        // as well.
        button->installEventFilter(this);

        int number = 0;
        const bool inMonth = i >= o && i < n + o;
        if (i < o) {
            number = p - o + i + 1;
        } else if (!inMonth) {
            number = i + 1 - n - o;
        } else {
            number = i + 1 - o;
        }
        button->setTitle(QString::number(number));
        // Days of the neighbouring months are disabled and get no click handler, since logDate
        // would combine their number with the shown month.
        if (!inMonth) {
            button->setEnabled(false);
            button->setTitleColor(Qt::lightGray);
            button->setTitleColor(Qt::lightGray, Button::ControlState::Disabled);
        } else {
            button->setTitleColor(Qt::darkGray);
            button->setBackgroundImage(calendarimages::image(QStringLiteral("choose_on_line_gg")),
                                       Button::ControlState::Selected);
            // A mark adds a normal background and replaces the selected image set just above, so a
            // marked day looks different in both states.
            if (marked.contains(number)) {
                button->setBackgroundImage(calendarimages::image(QStringLiteral("header")));
                button->setBackgroundImage(calendarimages::image(QStringLiteral("choose_on_gg")),
                                           Button::ControlState::Selected);
                button->setTitleColor(Qt::white);
                button->setTitleColor(Qt::white, Button::ControlState::Selected);
            }
            connect(button, &QAbstractButton::clicked, this, [this, button] { logDate(button); });
            // Every refill restores the selection from m_singDate, so a chosen day is selected
            // again when its month comes back.
            if (m_singDate.isValid() && m_singDate.year() == date.year() &&
                m_singDate.month() == date.month() && number == m_singDate.day()) {
                button->setSelected(true);
                m_selectButton = button;
            }
        }
        button->show();
    }
}

QWidget* MonthGridView::visiblePage() const
{
    // Pages are matched by month instead of position, so the right one is found even while the
    // slide just started by stepMonth is running.
    const QDate shown(m_date.year(), m_date.month(), 1);
    for (QWidget* page : {m_calendar.data(), m_calendar_beiyong.data()}) {
        if (page && page->property(kPageMonth).toDate() == shown) {
            return page;
        }
    }
    return nullptr;
}

void MonthGridView::reloadData()
{
    if (!m_calendar || !m_calendar_beiyong) {
        return;
    }
    // Mid-slide both pages may straddle the view; settle them so the visible one is known.
    finishSlides();
    const int w = width();
    const auto centreX = [](QWidget* page) { return page->geometry().center().x(); };
    const auto isVisible = [&](QWidget* page) {
        const int x = centreX(page);
        return x > 0 && x < w;
    };
    // The side on which the hidden page waits decides its month: the previous one on the left, the
    // next one on the right. With no width neither page counts as visible and nothing is redrawn.
    if (isVisible(m_calendar)) {
        const QDate other = centreX(m_calendar_beiyong) < 0 ? lastMonth(m_date) : nextMonth(m_date);
        createCalendarViewWith(m_date, other);
    } else if (isVisible(m_calendar_beiyong)) {
        const QDate other = centreX(m_calendar) < 0 ? lastMonth(m_date) : nextMonth(m_date);
        createCalendarViewWith(other, m_date);
    }
}

void MonthGridView::finishSlides()
{
    // The list is emptied before any slide is finished, so a call made from within finish() finds
    // nothing left to do. Slides that are already deleted are skipped.
    const auto slides = m_slides;
    m_slides.clear();
    for (const QPointer<SlideAnimation>& slide : slides) {
        if (slide) {
            slide->finish();
        }
    }
}

void MonthGridView::showNextMonth()
{
    stepMonth(true);
}

void MonthGridView::showUpMonth()
{
    stepMonth(false);
}

void MonthGridView::stepMonth(bool forward)
{
    if (!m_calendar || !m_calendar_beiyong) {
        return;
    }
    // A quick second step lands the first one, so exactly one page is in view when the roles are
    // worked out.
    finishSlides();
    m_date = forward ? nextMonth(m_date) : lastMonth(m_date);
    if (m_delegate) {
        // Marks the delegate sets during this call are already in m_dateArray when the pages are
        // refilled below.
        m_delegate->calendarChangeMonth(this, m_date);
    }
    const int w = width();
    QWidget* leaving = nullptr;
    QWidget* coming = nullptr;
    for (QWidget* page : {m_calendar.data(), m_calendar_beiyong.data()}) {
        const int x = page->geometry().center().x();
        (x > 0 && x < w ? leaving : coming) = page;
    }
    // One pointer stays null when both pages or neither are in view, and then no slide starts.
    if (!leaving || !coming) {
        return;
    }
    // The leaving page is refilled with the month just left, so it still shows the right days
    // while it slides out.
    const QDate neighbour = forward ? lastMonth(m_date) : nextMonth(m_date);
    const int y = coming->y();
    // The coming page may have waited on the other side. At a width of 320 a forward step brings
    // it from 320 to 0 while the leaving page goes from 0 to -320.
    coming->move(forward ? w : -w, y);
    if (coming == m_calendar) {
        createCalendarViewWith(m_date, neighbour);
    } else {
        createCalendarViewWith(neighbour, m_date);
    }
    // Both slides are kept so that finishSlides can settle the two pages together.
    m_slides << SlideAnimation::slide(leaving, leaving->pos(), QPoint(forward ? -w : w, y),
                                      kSlideMs, nullptr);
    m_slides << SlideAnimation::slide(coming, coming->pos(), QPoint(0, y), kSlideMs, nullptr);
}

// ---- choosing a day

void MonthGridView::logDate(Button* button)
{
    // moveSelection passes null when it finds no button for the day.
    if (!button || !button->isEnabled()) {
        return;
    }
    // Tapping the selected day keeps it selected, but the block and the delegate are still told.
    if (button != m_selectButton) {
        button->setSelected(true);
        if (m_selectButton) {
            m_selectButton->setSelected(false);
        }
        m_selectButton = button;
    }
    // The title is the only place a button keeps its day; month and year come from m_date.
    const long dayNumber = button->currentTitle().toLong();
    const long monthNumber = m_date.month();
    const long yearNumber = m_date.year();
    if (m_calendarBlock) {
        m_calendarBlock(dayNumber, monthNumber, yearNumber);
    }
    // Day 5 of month 3 in 2024 gives "2024-03-05".
    const QString text = QStringLiteral("%1-%2-%3")
                             .arg(yearNumber)
                             .arg(stringWithDate(monthNumber), stringWithDate(dayNumber));
    if (m_delegate) {
        m_delegate->calendarSelectDate(this, text);
    }
    m_singDate = Tools::formatDateToNSDateFromNSString(text).date();
}

void MonthGridView::moveSelection(int days)
{
    if (!m_calendar) {
        return;
    }
    // If the chosen day is not in the shown month, the key picks the 1st and its offset is
    // ignored.
    const bool selectionShown = m_singDate.isValid() && m_singDate.year() == m_date.year() &&
                                m_singDate.month() == m_date.month();
    const QDate from = selectionShown ? m_singDate : QDate(m_date.year(), m_date.month(), 1);
    const QDate target = selectionShown ? from.addDays(days) : from;
    // From 2 January 2025, seven days back is 26 December 2024, which gives -12 + 11 = -1. No key
    // moves more than seven days, so a single step suffices.
    const int monthDelta = (target.year() - m_date.year()) * 12 + (target.month() - m_date.month());
    if (monthDelta > 0) {
        showNextMonth();
    } else if (monthDelta < 0) {
        showUpMonth();
    }
    QWidget* page = visiblePage();
    if (!page) {
        return;
    }
    // Reverses the numbering of addDaysWithDate: 5 March 2024 is cell 5 + 5 - 1 = 9.
    const int index = firstWeekdayInThisMonth(target) + target.day() - 1;
    logDate(page->findChild<Button*>(dayButtonName(index), Qt::FindDirectChildrenOnly));
}

void MonthGridView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        moveSelection(-1);
        break;
    case Qt::Key_Right:
        moveSelection(1);
        break;
    // Seven days are one grid row, so up and down stay in the same column.
    case Qt::Key_Up:
        moveSelection(-7);
        break;
    case Qt::Key_Down:
        moveSelection(7);
        break;
    case Qt::Key_PageUp:
        showUpMonth();
        break;
    case Qt::Key_PageDown:
        showNextMonth();
        break;
    default:
        // Unused keys are left to the base class and not accepted, so a parent can act on them.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool MonthGridView::handleSwipe(QPoint from, QPoint to)
{
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    // A swipe needs at least 40 pixels sideways and more sideways than vertical movement: 60
    // across and 20 down counts, 60 across and 60 down does not.
    if (std::abs(dx) < kSwipeDistance || std::abs(dx) <= std::abs(dy)) {
        return false;
    }
    if (dx < 0) {
        showNextMonth();
    } else {
        showUpMonth();
    }
    return true;
}

void MonthGridView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    // Global positions are used because presses also arrive through eventFilter, where local ones
    // would belong to a page or a button.
    m_pressPos = event->globalPosition().toPoint();
    setFocus(Qt::MouseFocusReason);
}

void MonthGridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressed) {
        // An event a page ignores travels on to this widget after the filter has seen it. Clearing
        // the flag first makes one release count as one swipe.
        m_pressed = false;
        handleSwipe(m_pressPos, event->globalPosition().toPoint());
    }
}

bool MonthGridView::eventFilter(QObject* watched, QEvent* event)
{
    // Swipes that start on a page or a day button belong to the calendar too.
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = true;
        m_pressPos = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        setFocus(Qt::MouseFocusReason);
    } else if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
        m_pressed = false;
        handleSwipe(m_pressPos, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    }
    // The event is passed on, so a day button still gets its own press and click.
    return QWidget::eventFilter(watched, event);
}

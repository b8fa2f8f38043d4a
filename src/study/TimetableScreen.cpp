/*
 * Shows a ring of weekdays through three pages side by side, of which the middle one is the
 * current day. A step by button or swipe changes m_today_week, refills the three pages around it
 * and scrolls back to the middle, so there is a neighbour on both sides again. Replies are grouped
 * into m_dataSource, from which the pages are filled without a new request. The widgets are made
 * in viewDidLoad, which has to run before a day is stepped or drawn.
 */
#include "study/TimetableScreen.h"
#include "study/TimetableRequests.h"

#include "platform/Button.h"
#include "session/BaseUser.h"
#include "study/StudyPictures.h"
#include "ui/Theme.h"

#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>

TimetableScreen::TimetableScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("TimetableViewController"));
    setTitle(QStringLiteral("课程表"));
}

QStringList TimetableScreen::days()
{
    return {QStringLiteral("星期日"), QStringLiteral("星期一"), QStringLiteral("星期二"),
            QStringLiteral("星期三"), QStringLiteral("星期四"), QStringLiteral("星期五"),
            QStringLiteral("星期六")};
}

void TimetableScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setRightItemImage(StudyPictures::refresh());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    m_classNameLabel = new QLabel(this);
    m_classNameLabel->setObjectName(QStringLiteral("classNameLabel"));
    m_classNameLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_classNameLabel);
    auto* bar = new QHBoxLayout;
    auto* last = new Button(this);
    last->setObjectName(QStringLiteral("lastDateButton"));
    last->setTitle(QStringLiteral("〈 前一天"));
    auto* next = new Button(this);
    next->setObjectName(QStringLiteral("nextDateButton"));
    next->setTitle(QStringLiteral("后一天 〉"));
    m_weekLabel = new QLabel(this);
    m_weekLabel->setObjectName(QStringLiteral("weekLabel"));
    m_weekLabel->setAlignment(Qt::AlignCenter);
    QFont weekFont = m_weekLabel->font();
    weekFont.setPointSize(Theme::kFontTitle);
    weekFont.setBold(true);
    m_weekLabel->setFont(weekFont);
    bar->addWidget(last);
    bar->addWidget(m_weekLabel, 1);
    bar->addWidget(next);
    layout->addLayout(bar);
    connect(last, &Button::clicked, this, [this, last] { lastDate(last); });
    connect(next, &Button::clicked, this, [this, next] { nextDate(next); });

    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setWidgetResizable(false);
    m_pages = new QWidget;
    m_pages->setObjectName(QStringLiteral("pages"));
    m_scrollView->setWidget(m_pages);
    layout->addWidget(m_scrollView, 1);
    // The pages follow the visible area, which the layout sizes after this screen.
    m_scrollView->viewport()->installEventFilter(this);
    // A drag swipes page by page; when the swipe has settled the ring turns.
    QScroller::grabGesture(m_scrollView->viewport(), QScroller::LeftMouseButtonGesture);
    // Only a settled swipe may turn the ring. While m_settling is set the bar is being moved by
    // code, and an Inactive state arriving then is ignored so that it does not count as another
    // step.
    connect(QScroller::scroller(m_scrollView->viewport()), &QScroller::stateChanged, this,
            [this](QScroller::State state) {
                if (state == QScroller::Inactive && !m_settling) {
                    scrollViewDidEndDecelerating();
                }
            });

    const QDate opening = m_openingDate.isValid() ? m_openingDate : QDate::currentDate();
    m_today_week = opening.dayOfWeek() % 7; // Sunday 0 ... Saturday 6
    // The weekday is set before the request, because the reply handler draws the pages around it.
    // Until the first drawing the three page pointers are null, which placePages allows for.
    netWork(nullptr);
    showWeekLabel();
    const auto identity = BaseUser::shareInstance().userIdentity();
    if (identity && identity->user_type().toInt() == 1 && identity->user_type().isValid()) {
        m_classNameLabel->setText(
            ExamValue::classLabel(identity->grade_name(), identity->class_name()));
    } else {
        m_classNameLabel->setText(m_class_name);
    }
    placePages();
}

void TimetableScreen::resizeEvent(QResizeEvent* event)
{
    // A resize can arrive before viewDidLoad has made the scroll area; placePages then returns
    // without doing anything.
    FormScreen::resizeEvent(event);
    placePages();
}

bool TimetableScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (m_scrollView && watched == m_scrollView->viewport() && event->type() == QEvent::Resize) {
        placePages();
    }
    return FormScreen::eventFilter(watched, event);
}

int TimetableScreen::pageWidth() const
{
    // At least 1, even before layout, because scrollViewDidEndDecelerating divides by this width.
    return m_scrollView ? std::max(1, m_scrollView->viewport()->width()) : 1;
}

void TimetableScreen::placePages()
{
    if (!m_scrollView) {
        return;
    }
    const int w = pageWidth();
    const int h = std::max(1, m_scrollView->viewport()->height());
    // With a viewport 375 wide the strip is 1125 wide and the pages start at 0, 375 and 750. Since
    // these offsets change with the width, the middle page has to be centred again afterwards.
    m_pages->resize(3 * w, h);
    TimetableDayView* pages[] = {m_lastDay, m_today, m_nextDay};
    for (int i = 0; i < 3; ++i) {
        if (pages[i]) {
            pages[i]->setGeometry(i * w, 0, w, h);
        }
    }
    centre();
}

void TimetableScreen::centre()
{
    m_settling = true;
    // A hidden widget gets its resize only when it shows, so before the screen is first drawn
    // the scroll bar still has the old range and would clamp the middle page to the first.
    QScrollBar* bar = m_scrollView->horizontalScrollBar();
    // For a viewport of 375 the range becomes 0 to 750 and the middle page sits at 375. Setting
    // the value first would clamp it to the old range.
    bar->setRange(0, std::max(0, m_pages->width() - m_scrollView->viewport()->width()));
    bar->setValue(pageWidth());
    m_settling = false;
}

void TimetableScreen::showWeekLabel()
{
    // value() returns an empty string for an index outside 0 to 6, so a bad weekday from
    // setToday_week blanks the label instead of reading past the list.
    m_weekLabel->setText(days().value(m_today_week));
}

TimetableScreen::DayTable TimetableScreen::dayTableFromEntries(const QVariantList& entries)
{
    DayTable table;
    // Sunday is gathered apart from the table so that it can replace key "0" as a whole, whatever
    // the order of the entries. Within a day the lessons keep the reply's order.
    QList<TimetableModel> sunday;
    bool hasSunday = false;
    for (const QVariant& v : entries) {
        const TimetableModel lesson = TimetableModel::fromDictionary(v.toMap());
        if (lesson.day == QLatin1String("7")) {
            sunday.append(lesson);
            hasSunday = true;
        } else {
            table[lesson.day].append(lesson);
        }
    }
    if (hasSunday) {
        table[QStringLiteral("0")] = sunday; // the service's Sunday replaces anything under 0
    }
    // Afterwards the keys "0" to "6" all exist: a reply with lessons on "1" and "7" only yields
    // filled lists under "1" and "0", and empty ones under "2" to "6".
    for (int day = 0; day <= 6; ++day) {
        if (!table.contains(QString::number(day))) {
            table.insert(QString::number(day), {});
        }
    }
    return table;
}

void TimetableScreen::netWork(QObject*)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    if (!identity || !identity->user_type().isValid()) {
        return;
    }
    const int userType = identity->user_type().toInt();
    if (userType != 0 && userType != 1) {
        return;
    }
    // Without a class the teacher has nothing to ask for.
    if (userType == 0 && m_class_id.isEmpty()) {
        return;
    }
    // This screen is passed as the owner, which ties the callback that captures it to its
    // lifetime.
    TimetableRequests::requestTimetableOfScreen(
        this, m_class_id, [this](const Result<QVariantList>& entries) {
            // A failed request leaves the previous table and pages on display.
            if (!entries.value) {
                return;
            }
            m_dataSource = dayTableFromEntries(*entries.value);
            // The weekday is read when the reply arrives, so a day stepped to in the meantime is
            // the one drawn. The table must be stored first, because the drawing reads it.
            darwDayViewWithWeek(m_today_week);
        });
}

void TimetableScreen::darwDayViewWithWeek(int week)
{
    const int w = pageWidth();
    const int h = std::max(1, m_scrollView->viewport()->height());
    auto page = [&](QPointer<TimetableDayView>& view, int index, int day) {
        // Pages are created on the first drawing and reused later, so a step changes only their
        // data and position.
        if (!view) {
            view = new TimetableDayView(m_pages);
            view->setObjectName(index == 0   ? QStringLiteral("lastDay")
                                : index == 1 ? QStringLiteral("today")
                                             : QStringLiteral("nextDay"));
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            view->show();
        }
        view->setGeometry(index * w, 0, w, h);
        // Before the first successful reply there is no table, and the pages get an empty list,
        // which draws the no-lesson text.
        view->setDataSource(m_dataSource ? m_dataSource->value(QString::number(day))
                                         : QList<TimetableModel>());
    };
    // The neighbours wrap around the week: day 0 gives 6, 0, 1 and day 6 gives 5, 6, 0.
    page(m_lastDay, 0, week == 0 ? 6 : week - 1);
    page(m_today, 1, week);
    page(m_nextDay, 2, week == 6 ? 0 : week + 1);
}

void TimetableScreen::lastDate(QObject*)
{
    // The bar jumps to the left page without animation, so the end handler is called directly
    // below instead of by a signal. It redraws the middle page with the new day and scrolls back
    // to it.
    m_settling = true;
    m_scrollView->horizontalScrollBar()->setValue(0);
    m_settling = false;
    m_today_week = m_today_week == 0 ? 6 : m_today_week - 1;
    showWeekLabel();
    scrollViewDidEndScrollingAnimation();
}

void TimetableScreen::nextDate(QObject*)
{
    m_settling = true;
    m_scrollView->horizontalScrollBar()->setValue(2 * pageWidth());
    m_settling = false;
    // Saturday, 6, wraps to Sunday, 0. The weekday must change before the end handler runs, since
    // that draws from it.
    m_today_week = m_today_week == 6 ? 0 : m_today_week + 1;
    showWeekLabel();
    scrollViewDidEndScrollingAnimation();
}

void TimetableScreen::scrollViewDidEndScrollingAnimation()
{
    darwDayViewWithWeek(m_today_week);
    centre();
}

void TimetableScreen::scrollViewDidEndDecelerating()
{
    const int w = pageWidth();
    // Rounds to the nearest page. With a width of 375, an offset of 100 gives page 0, 200 gives
    // page 1 and 600 gives page 2.
    const int page = (m_scrollView->horizontalScrollBar()->value() + w / 2) / w;
    // A drag of less than half a page snaps back and leaves the weekday and the pages' data
    // untouched.
    if (page == 1) {
        centre();
        return;
    }
    m_today_week = page >= 2 ? (m_today_week == 6 ? 0 : m_today_week + 1)
                             : (m_today_week == 0 ? 6 : m_today_week - 1);
    showWeekLabel();
    // The pages are refilled before centring, so the middle one already holds the new day when the
    // view returns to it.
    darwDayViewWithWeek(m_today_week);
    centre();
}

void TimetableScreen::navBarButtonItemAction(QObject* sender)
{
    FormScreen::navBarButtonItemAction(sender);
    // The null test keeps a call without a sender from matching a right item that is itself null.
    if (sender && sender == rightBtnItem()) {
        netWork(nullptr);
    }
}

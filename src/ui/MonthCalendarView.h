#pragma once
// A month calendar whose day cells carry their own dates and styles: teacher days (type 0) or
// days marked by a data source (type 1); it changes month with its header buttons (or
// PageUp/PageDown), sliding the new page in, and reports taps and month steps to its delegate.
#include "platform/Button.h"
#include "ui/DayCellDelegate.h"
#include "ui/DayCellView.h"
#include "ui/MonthCalendarHeaderView.h"
#include "ui/MonthPageView.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <functional>

class SlideAnimation;
class MonthCalendarDataSource;
class MonthCalendarDelegate;

class MonthCalendarView : public QWidget, public DayCellDelegate
{
    Q_OBJECT
public:
    using CalendarBlock = std::function<void(const QDate& date)>;

    // Built without a frame (as from a layout), the calendar shows this month at its first
    // layout; built with one, at once.
    explicit MonthCalendarView(QWidget* parent = nullptr);
    MonthCalendarView(const QRect& frame, QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    // Rebuilds header and page for the date's month, without a slide.
    void setDate(const QDate& date);
    long type() const { return m_type; }
    void setType(long type) { m_type = type; }
    // Neither is owned.
    MonthCalendarDelegate* delegate() const { return m_delegate; }
    void setDelegate(MonthCalendarDelegate* delegate) { m_delegate = delegate; }
    MonthCalendarDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(MonthCalendarDataSource* dataSource) { m_dataSource = dataSource; }
    DayCellView* selectDayView() const { return m_selectDayView; }
    void setSelectDayView(DayCellView* dayView) { m_selectDayView = dayView; }
    long identity() const { return m_identity; }
    void setIdentity(long identity) { m_identity = identity; }
    // Kept for the owner; the calendar never calls it.
    CalendarBlock calendarBlock() const { return m_calendarBlock; }
    void setCalendarBlock(CalendarBlock block) { m_calendarBlock = std::move(block); }

    MonthCalendarHeaderView* headerView() const { return m_headerView; }
    MonthPageView* dayListView() const { return m_dayListView; }

    void createCalendarViewWith(const QDate& date);
    void WKDayViewSelected(DayCellView* dayView) override;
    void btnAction(Button* button);
    void updateTime();
    // Ends a running month slide at once.
    void finishSlide();

    static int day(const QDate& date);
    static int month(const QDate& date);
    static int year(const QDate& date);
    static int firstWeekdayInThisMonth(const QDate& date);
    static int totaldaysInMonth(const QDate& date);
    static QDate lastMonth(const QDate& date);
    static QDate nextMonth(const QDate& date);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void moveSelection(int days);

    QDate m_date;
    long m_type = 0;
    MonthCalendarDelegate* m_delegate = nullptr;
    MonthCalendarDataSource* m_dataSource = nullptr;
    QPointer<DayCellView> m_selectDayView;
    long m_identity = 0;
    CalendarBlock m_calendarBlock;
    QPointer<MonthCalendarHeaderView> m_headerView;
    QPointer<MonthPageView> m_dayListView;
    QPointer<SlideAnimation> m_slide;
    bool m_waitingForLayout = false;
};

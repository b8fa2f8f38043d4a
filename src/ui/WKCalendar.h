#pragma once
// A month calendar whose day cells carry their own dates and styles: teacher days (type 0) or
// days marked by a data source (type 1); it changes month with its header buttons (or
// PageUp/PageDown), sliding the new page in, and reports taps and month steps to its delegate.
#include "platform/Button.h"
#include "ui/WKCalendarHeader.h"
#include "ui/WKDayListView.h"
#include "ui/WKDayView.h"
#include "ui/WKDayViewProtocol.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <functional>

class SlideAnimation;
class WKCalendarDataSource;
class WKCalendarDelegate;

class WKCalendar : public QWidget, public WKDayViewProtocol
{
    Q_OBJECT
public:
    using CalendarBlock = std::function<void(const QDate& date)>;

    // Built without a frame (as from a layout), the calendar shows this month at its first
    // layout; built with one, at once.
    explicit WKCalendar(QWidget* parent = nullptr);
    WKCalendar(const QRect& frame, QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    // Rebuilds header and page for the date's month, without a slide.
    void setDate(const QDate& date);
    long type() const { return m_type; }
    void setType(long type) { m_type = type; }
    // Neither is owned.
    WKCalendarDelegate* delegate() const { return m_delegate; }
    void setDelegate(WKCalendarDelegate* delegate) { m_delegate = delegate; }
    WKCalendarDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(WKCalendarDataSource* dataSource) { m_dataSource = dataSource; }
    WKDayView* selectDayView() const { return m_selectDayView; }
    void setSelectDayView(WKDayView* dayView) { m_selectDayView = dayView; }
    long identity() const { return m_identity; }
    void setIdentity(long identity) { m_identity = identity; }
    // Kept for the owner; the calendar never calls it.
    CalendarBlock calendarBlock() const { return m_calendarBlock; }
    void setCalendarBlock(CalendarBlock block) { m_calendarBlock = std::move(block); }

    WKCalendarHeader* headerView() const { return m_headerView; }
    WKDayListView* dayListView() const { return m_dayListView; }

    void createCalendarViewWith(const QDate& date);
    void WKDayViewSelected(WKDayView* dayView) override;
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
    WKCalendarDelegate* m_delegate = nullptr;
    WKCalendarDataSource* m_dataSource = nullptr;
    QPointer<WKDayView> m_selectDayView;
    long m_identity = 0;
    CalendarBlock m_calendarBlock;
    QPointer<WKCalendarHeader> m_headerView;
    QPointer<WKDayListView> m_dayListView;
    QPointer<SlideAnimation> m_slide;
    bool m_waitingForLayout = false;
};

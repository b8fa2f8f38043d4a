#pragma once
// One month page of the calendar with day styles: the weekday row and 42 day cells, styled
// by the calendar's scheme (0 teacher, 1 marks from the data source).
#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

class MonthCalendarView;
class DayCellView;

class MonthPageView : public QWidget
{
    Q_OBJECT
public:
    explicit MonthPageView(const QRect& frame, QWidget* parent = nullptr);

    MonthCalendarView* calendar() const { return m_calendar; }
    long type() const { return m_type; }
    void setType(long type) { m_type = type; }
    // Builds the page for the date's month.
    void setDate(const QDate& date);
    QDate date() const { return m_date; }
    // The 42 cells, row by row.
    QList<DayCellView*> dayViews() const { return m_dayViews; }
    // The in-month cell of day n, or nullptr.
    DayCellView* dayViewForDay(int n) const;

    static int day(const QDate& date);
    static int month(const QDate& date);
    static int year(const QDate& date);
    static int firstWeekdayInThisMonth(const QDate& date);
    static int totaldaysInMonth(const QDate& date);
    static QDate lastMonth(const QDate& date);
    static QDate nextMonth(const QDate& date);

protected:
    bool event(QEvent* event) override;

private:
    QPointer<MonthCalendarView> m_calendar;
    long m_type = 0;
    QDate m_date;
    QList<DayCellView*> m_dayViews;
};

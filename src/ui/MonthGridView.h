#pragma once
// A month as a 6 x 7 grid of day buttons under a year-and-month header with arrows: steps a
// month with the arrows, a horizontal swipe or PageUp/PageDown, selects a day by tap or arrow
// keys, draws the owner's marked days, and reports taps and month steps to its delegate. It
// lays itself out again whenever its size changes.
#include "platform/Button.h"
#include "platform/IndexPath.h"
#include "ui/MonthGridDelegate.h"

#include <QDate>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class SlideAnimation;

class MonthGridView : public QWidget
{
    Q_OBJECT
public:
    // Tapped day, its month and its year.
    using CalendarBlock = std::function<void(long day, long month, long year)>;

    // Tags of the two month pages.
    static constexpr int kCalendarTag = 2000;
    static constexpr int kCalendarBeiyongTag = 2001;

    explicit MonthGridView(QWidget* parent = nullptr);
    MonthGridView(const QRect& frame, QWidget* parent = nullptr);

    // The anchor of the shown month.
    QDate date() const { return m_date; }
    // Shows the date's month with the date selected; the first call draws the calendar.
    void setDate(const QDate& date);

    // Not owned; the owner keeps it alive while it is set.
    MonthGridDelegate* delegate() const { return m_delegate; }
    void setDelegate(MonthGridDelegate* delegate) { m_delegate = delegate; }
    CalendarBlock calendarBlock() const { return m_calendarBlock; }
    void setCalendarBlock(CalendarBlock block) { m_calendarBlock = std::move(block); }

    // The marked days as "yyyy-MM-dd"; entries that are not such a date mark nothing.
    QStringList dateArray() const { return m_dateArray; }
    void setDateArray(const QStringList& dateArray);

    IndexPath indexPath() const { return m_indexPath; }
    void setIndexPath(const IndexPath& indexPath) { m_indexPath = indexPath; }

    QLabel* headlabel() const { return m_headlabel; }
    QWidget* weekBg() const { return m_weekBg; }
    // The selected day.
    QDate singDate() const { return m_singDate; }
    // The page that shows the date's month now (after any running slide ends).
    QWidget* visiblePage() const;

    void reloadData();
    void showNextMonth();
    void showUpMonth();
    void createCalendarViewWith(const QDate& date, const QDate& otherDate);
    void addDaysWithDate(const QDate& date, QWidget* view);
    // The action of an in-month day button.
    void logDate(Button* button);
    // Ends a running month slide at once.
    void finishSlides();

    static int day(const QDate& date);
    static int month(const QDate& date);
    static int year(const QDate& date);
    static int firstWeekdayInThisMonth(const QDate& date);
    static int totaldaysInMonth(const QDate& date);
    static QDate lastMonth(const QDate& date);
    static QDate nextMonth(const QDate& date);
    static QString dateToString(const QDate& date);
    static QString stringWithDate(long number);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initData();
    void stepMonth(bool forward);
    void moveSelection(int days);
    bool handleSwipe(QPoint from, QPoint to);
    int rowBottom() const;
    // Places header, weekday row, pages and day buttons for the view's present size.
    void layoutGrid();
    QRect dayFrame(int index) const;

    QDate m_date;
    QDate m_singDate;
    MonthGridDelegate* m_delegate = nullptr;
    CalendarBlock m_calendarBlock;
    QStringList m_dateArray;
    IndexPath m_indexPath{};
    QPointer<QLabel> m_headlabel;
    QPointer<QWidget> m_weekBg;
    QPointer<Button> m_selectButton;
    QPointer<QWidget> m_calendar;
    QPointer<QWidget> m_calendar_beiyong;
    QList<QPointer<SlideAnimation>> m_slides;
    QPoint m_pressPos;
    bool m_pressed = false;
};

#pragma once
// The week timetable of one class, one weekday at a time: the day before and after wait on
// either side, so swiping or the two buttons step through an endless ring of weekdays.
#include "study/TimetableDayView.h"
#include "ui/FormScreen.h"

#include <QDate>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QScrollArea>
#include <optional>

class Button;

class TimetableScreen : public FormScreen
{
    Q_OBJECT
    Q_PROPERTY(QString class_id READ class_id WRITE setClass_id)
    Q_PROPERTY(QString class_name READ class_name WRITE setClass_name)
public:
    // The day table: keys "0" (Sunday) to "6"; an empty list marks a day without lessons.
    using DayTable = QMap<QString, QList<TimetableModel>>;

    explicit TimetableScreen(QWidget* parent = nullptr);

    QString class_id() const { return m_class_id; }
    void setClass_id(const QString& id) { m_class_id = id; }
    QString class_name() const { return m_class_name; }
    void setClass_name(const QString& name) { m_class_name = name; }
    // The day whose weekday the screen opens on; today unless set before the screen loads.
    void setOpeningDate(const QDate& date) { m_openingDate = date; }

    // Sends the timetable request of the current identity (parent 8/1, teacher 8/2).
    void netWork(QObject* sender = nullptr);
    void lastDate(QObject* sender = nullptr);
    void nextDate(QObject* sender = nullptr);
    void darwDayViewWithWeek(int week);
    // The ends of a button's scroll and of a swipe.
    void scrollViewDidEndScrollingAnimation();
    void scrollViewDidEndDecelerating();
    void navBarButtonItemAction(QObject* sender) override;

    // Groups a reply's entries by weekday (Sunday's 7 filed under "0"; missing days marked).
    static DayTable dayTableFromEntries(const QVariantList& entries);

    int today_week() const { return m_today_week; }
    void setToday_week(int week) { m_today_week = week; }
    const std::optional<DayTable>& dataSource() const { return m_dataSource; }
    QLabel* weekLabel() const { return m_weekLabel; }
    QLabel* classNameLabel() const { return m_classNameLabel; }
    QScrollArea* scrollView() const { return m_scrollView; }
    TimetableDayView* lastDay() const { return m_lastDay; }
    TimetableDayView* today() const { return m_today; }
    TimetableDayView* nextDay() const { return m_nextDay; }
    static QStringList days();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int pageWidth() const;
    void showWeekLabel();
    void centre();
    void placePages();

    QString m_class_id;
    QString m_class_name;
    QDate m_openingDate;
    QLabel* m_classNameLabel = nullptr;
    QLabel* m_weekLabel = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_pages = nullptr;
    std::optional<DayTable> m_dataSource;
    QPointer<TimetableDayView> m_lastDay;
    QPointer<TimetableDayView> m_today;
    QPointer<TimetableDayView> m_nextDay;
    int m_today_week = 0;
    bool m_settling = false;
};

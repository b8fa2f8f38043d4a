#pragma once
// The parent's view of the chosen child's school-day attendance: one day's swipes, and a month
// calendar panel with the abnormal days marked, from which another day is picked.
#include "attendance/ParentSwipeModel.h"
#include "net/RequestSerial.h"
#include "platform/TableView.h"
#include "ui/BaseScreen.h"
#include "ui/MonthGridDelegate.h"

#include <QDate>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "platform/ImageView.h"
#include "ui/MonthGridView.h"

class ListScreenKit;

class ParentDailyAttendanceScreen : public BaseScreen,
                                    public TableViewDataSource,
                                    public TableViewDelegate,
                                    public MonthGridDelegate
{
    Q_OBJECT
public:
    explicit ParentDailyAttendanceScreen(QWidget* parent = nullptr);

    // The attendance type its requests ask for: 0 school day.
    virtual int attendanceType() const { return 0; }
    // The unread count it clears on opening, and its title.
    virtual int unreadMessageType() const { return 6; }
    virtual QString screenTitle() const { return QStringLiteral("日常考勤"); }

    QDate currentDate() const { return m_currentDate; }
    QStringList dataSource() const { return m_dataSource; }
    const QList<ParentSwipeModel>& abnormalAraays() const { return m_abnormalAraays; }
    MonthGridView* calendar() const { return m_calendar; }
    bool isCalendarShown() const { return m_calendarBackgroundView != nullptr; }
    bool isEmptyImageShown() const;
    TableView* tableView() const { return m_tableView; }
    QLabel* showDateLabel() const { return m_showDateLabel; }

    void showCalendarButton();
    void initializeDataSource(const QString& date);

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    // MonthGridDelegate
    void calendarSelectDate(MonthGridView* calendar, const QString& date) override;
    void calendarChangeMonth(MonthGridView* calendar, const QDate& date) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCalendar();
    void hideCalendar();
    void requestDay(const QString& day);
    // Where the panel grows from and shrinks into.
    QRect buttonFrame() const;

    QDate m_currentDate;
    QVariantList m_abnormalDates;
    QStringList m_dataSource;
    QList<ParentSwipeModel> m_abnormalAraays;
    QPointer<MonthGridView> m_calendar;
    QPointer<QWidget> m_calendarBackgroundView;
    int m_jugeSigel = 0;
    // A day or month asked for later supersedes the earlier one's reply.
    RequestSerial m_daySerial;
    RequestSerial m_monthSerial;

    QLabel* m_showDateLabel = nullptr;
    TableView* m_tableView = nullptr;
    QWidget* m_listHost = nullptr;
    ListScreenKit* m_kit = nullptr;
    QPushButton* m_showCalendarView = nullptr;
};

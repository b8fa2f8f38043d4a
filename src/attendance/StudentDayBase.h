#pragma once
// The body of the two "a student's attendance by date" screens: a header line, a calendar
// button that opens a month panel over the list, and the student's swipe records of the day
// with call and locate. A reply for a day no longer shown is dropped.
#include "attendance/StudentSwipeModel.h"
#include "net/RequestSerial.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "ui/BaseScreen.h"
#include "ui/MonthGridDelegate.h"
#include "ui/MonthGridView.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

class ListScreenKit;

class StudentDayBase : public BaseScreen,
                       public MonthGridDelegate,
                       protected TableViewDataSource,
                       protected TableViewDelegate
{
    Q_OBJECT
public:
    void setStudentName(const QString& name) { m_studentName = name; }
    void setGradeName(const QString& name) { m_gradeName = name; }

    QLabel* headLabel() const { return m_headLabel; }
    QPushButton* calendarButton() const { return m_calendarButton; }
    TableView* tableView() const { return m_tableView; }
    QList<StudentSwipeModel> listingNames() const { return m_listingNames; }
    QWidget* calendarBackgroundView() const { return m_calendarBackgroundView; }
    MonthGridView* calendar() const { return m_calendar; }
    bool isNoDataShown() const;
    QDateTime currentDate() const { return m_currentDate; }

    // Opens the panel, or closes it when open.
    void toggleCalendar();
    void calendarSelectDate(MonthGridView* calendar, const QString& date) override;

protected:
    StudentDayBase(const QString& title, QWidget* parent);
    void viewDidLoad() override;

    // The student's id as the opening search handed it on.
    virtual QVariant studentId() const = 0;
    // The 4/5 context's extra keys ("type" 2 for the dormitory).
    virtual void addContextKeys(QVariantMap& context) const { Q_UNUSED(context) }
    // Shows the day text in the header lines.
    virtual void showDay(const QString& day) = 0;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    void resizeEvent(QResizeEvent* event) override;

    QString m_studentName;
    QString m_gradeName;
    QLabel* m_headLabel = nullptr;
    // The header row, for a twin that shows more than the head line.
    QHBoxLayout* m_headLayout = nullptr;

private:
    void requestDay(const QString& day);
    void hideCalendar();
    void runAction(int action, int row);

    QPushButton* m_calendarButton = nullptr;
    TableView* m_tableView = nullptr;
    QWidget* m_listHost = nullptr;
    ListScreenKit* m_kit = nullptr;
    QString m_title;
    QDateTime m_currentDate;
    QList<StudentSwipeModel> m_listingNames;
    QPointer<QWidget> m_calendarBackgroundView;
    QPointer<MonthGridView> m_calendar;
    RequestSerial m_daySerial;
};

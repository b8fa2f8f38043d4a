#pragma once
// The homework of one day under a month calendar whose days with homework are marked: a
// class's for a teacher (who also publishes for the class, edits what awaits review and
// deletes what awaits review or was refused), the child's for everyone else.
#include "net/RequestSerial.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "study/HomeworkModel.h"
#include "ui/FormScreen.h"
#include "ui/MonthGridDelegate.h"
#include "ui/MonthGridView.h"
#include "ui/SwipeRowController.h"

#include <QPointer>

class RowActionButton;
class ListScreenKit;
class ReloadAfterUnsettledWrites;
class RowDeletion;
class QLabel;
class TableView;

// What the teacher's publishing screen tells its opener: type 1 a new homework, 0 a change,
// and the homework's day as "yyyy-MM-dd".
class ModifyHomeworkDelegate
{
public:
    virtual ~ModifyHomeworkDelegate() = default;
    virtual void PublishHomeworkDidFinish(QObject* publisher, int type, const QString& date) = 0;
};

class HomeworkDayScreen : public FormScreen,
                          public TableViewDataSource,
                          public TableViewDelegate,
                          public MonthGridDelegate,
                          public ModifyHomeworkDelegate
{
    Q_OBJECT
public:
    static QString storyboardName() { return QStringLiteral("Homework"); }
    static QString identifier() { return QStringLiteral("HomeworkViewController"); }

    explicit HomeworkDayScreen(QWidget* parent = nullptr);

    // Posted when a homework was published, changed or deleted here or on the publisher opened
    // from here: the homework list under them shows it when it shows again.
    static QString changedNotification() { return QStringLiteral("homeworkChangedByDay"); }

    void setTeacher_ClassID(int id) { m_Teacher_ClassID = id; }
    int Teacher_ClassID() const { return m_Teacher_ClassID; }
    void setClassName(const QString& name) { m_className = name; }
    QString className() const { return m_className; }
    void setClass_id(const QString& id) { m_class_id = id; }
    QString class_id() const { return m_class_id; }

    TableView* tableView() const;
    QLabel* dateLabel() const { return m_dateLabel; }
    QWidget* calendarBackgroundView() const { return m_calendarBackgroundView; }
    MonthGridView* calendar() const { return m_calendar; }
    QStringList homeWork_array() const { return m_homeWork_array; }
    QList<HomeworkModel> homeworkModel_array() const { return m_homeworkModel_array; }
    QString selectDate() const { return m_selectDate; }

    void changeDate();
    void publishHomework();
    void reloadHomeList();
    void netWorkWithDate_Day(const QDate& date, bool first = false);
    void netWorkWithDate_Month(const QDate& date);
    void deleteOrEditHomeworkWithButton(RowActionButton* button);
    void networkWithDeleHomeworkWithHomeworkID(const QString& homeworkId);
    // Opens the calendar growing out of the day control, or closes it, over seconds.
    void showCalendarWithTime(double seconds);
    // Shrinks the calendar back into the day control over seconds, and forgets it.
    void closeCalendar(double seconds);
    void lookParticularsButton(RowActionButton* button);

    void calendarSelectDate(MonthGridView* calendar, const QString& date) override;
    void calendarChangeMonth(MonthGridView* calendar, const QDate& date) override;
    void PublishHomeworkDidFinish(QObject* publisher, int type, const QString& date) override;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void removeHomework(const QString& homeworkId);
    bool isTeacher() const;
    int userType() const;
    QList<RowActionButton*> makeActions(const HomeworkModel& model, int row);
    void openPublisher(const QString& homeworkId);
    // Loads the list of the chosen day.
    void refreshDay();
    // Makes the calendar panel, showing today's month, not yet shown.
    void makeCalendar();
    // Lays the calendar panel out for the screen's present size.
    void layoutCalendar();
    QRect dayControlZoomFrame() const;

    int m_Teacher_ClassID = 0;
    QString m_className;
    QString m_class_id;
    QWidget* m_topBackgroundView = nullptr;
    QLabel* m_dateLabel = nullptr;
    QWidget* m_teacherOnly = nullptr;
    ListScreenKit* m_kit = nullptr;
    RowDeletion* m_deletion = nullptr;
    ReloadAfterUnsettledWrites* m_reloadAfterWrites = nullptr;
    QPointer<QWidget> m_calendarBackgroundView;
    QPointer<MonthGridView> m_calendar;
    QStringList m_homeWork_array;
    QList<HomeworkModel> m_homeworkModel_array;
    QStringList m_classNames;
    QString m_selectDate;
    SwipeRowController m_swipe;
    RequestSerial m_daySerial;
};

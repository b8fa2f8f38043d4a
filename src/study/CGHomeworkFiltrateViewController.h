#pragma once
// Narrows the homework list: subjects ticked on a grid, for a teacher the classes, and one day
// picked on a month calendar that marks the days having homework under the current choice.
// "完成" hands the edited filter model back.
#include "messages/PublishHomeworkVC.h"
#include "net/RequestSerial.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "study/CGHomeworkModel.h"
#include "ui/GGButton.h"
#include "ui/GGCalendarDelegate.h"
#include "ui/GGViewController.h"
#include "ui/MyCalendarItem.h"

#include <QPointer>
#include <memory>

class CGHomeworkFiltrateViewController;
class CGHomework_SelectedSubject_View;
class ListScreenKit;
class TableView;

class HomeworkFiltrateDelegate
{
public:
    virtual ~HomeworkFiltrateDelegate() = default;
    virtual void HomeworkFiltrateDidSelected(CGHomeworkFiltrateViewController* vc,
                                             const std::shared_ptr<CGHomeworkModel>& model) = 0;
};

class CGHomeworkFiltrateViewController : public GGViewController,
                                         public TableViewDataSource,
                                         public TableViewDelegate,
                                         public PublishHomeworkSelectClassDelegate,
                                         public GGCalendarDelegate
{
    Q_OBJECT
public:
    explicit CGHomeworkFiltrateViewController(QWidget* parent = nullptr);

    std::shared_ptr<CGHomeworkModel> select_model() const { return m_select_model; }
    void setSelect_model(const std::shared_ptr<CGHomeworkModel>& model) { m_select_model = model; }
    void setDelegate(HomeworkFiltrateDelegate* delegate) { m_delegate = delegate; }

    TableView* tableView() const;
    QStringList header_text_arr() const { return m_header_text_arr; }
    QList<std::shared_ptr<CGHomeworkModel>> subjectModelArr() const { return m_subjectModelArr; }
    QWidget* calendarBackgroundView() const { return m_calendarBackgroundView; }
    MyCalendarItem* calendar() const { return m_calendar; }
    GGButton* selectAllButton() const { return m_selectAll; }
    CGHomework_SelectedSubject_View* subjectGrid() const;

    void navBarButtonItemAction(QObject* sender) override;
    void calendarSelectDate(MyCalendarItem* calendar, const QString& date) override;
    void calendarChangeMonth(MyCalendarItem* calendar, const QDate& date) override;
    void publishHomeworkSelectClass(PublishHomeworkVC* vc, const QVariantList& classModelArray,
                                    const QString& classNames, const QString& classIDs,
                                    const QList<IndexPath>& selectRows) override;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    bool isTeacher() const;
    int dateSection() const { return isTeacher() ? 2 : 1; }
    void networkWithSubject();
    void takeTickedSubjects();
    void showCalendarWithDate(const QString& date, const IndexPath& indexPath);
    void requestMarks(const QDate& date);
    void closeCalendar();

    std::shared_ptr<CGHomeworkModel> m_select_model;
    HomeworkFiltrateDelegate* m_delegate = nullptr;
    ListScreenKit* m_kit = nullptr;
    QStringList m_header_text_arr;
    QList<std::shared_ptr<CGHomeworkModel>> m_subjectModelArr;
    QPointer<QWidget> m_calendarBackgroundView;
    QPointer<MyCalendarItem> m_calendar;
    RequestSerial m_marksSerial;
    QPointer<GGButton> m_selectAll;
};

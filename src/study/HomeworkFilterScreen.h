/*
 * Collects the choices of the filter form in one shared HomeworkRowModel and reports them through
 * HomeworkFilterDelegate. The screen is its own table data source and delegate, and it also
 * receives the callbacks of the class chooser and the month grid. HomeworkListScreen sets the
 * delegate and a blank model before it pushes the form, then keeps the model it gets back and
 * reads the class ids, subject ids and date from it for its page requests.
 */
#pragma once
// Narrows the homework list: subjects ticked on a grid, for a teacher the classes, and one day
// picked on a month calendar that marks the days having homework under the current choice.
// "完成" hands the edited filter model back.
#include "messages/ComposeClassChooserScreen.h"
#include "net/RequestSerial.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "study/HomeworkRowModel.h"
#include "ui/DataButton.h"
#include "ui/FormScreen.h"
#include "ui/MonthGridDelegate.h"
#include "ui/MonthGridView.h"

#include <QPointer>
#include <memory>

class HomeworkFilterScreen;
class SubjectCheckGridView;
class ListScreenKit;
class TableView;

class HomeworkFilterDelegate
{
public:
    virtual ~HomeworkFilterDelegate() = default;
    // HomeworkListScreen keeps this pointer as its filter and only marks itself for reload, so the
    // new list loads when that screen next appears. A select_date still holding "选择时间" is sent as
    // an empty date.
    virtual void HomeworkFiltrateDidSelected(HomeworkFilterScreen* vc,
                                             const std::shared_ptr<HomeworkRowModel>& model) = 0;
};

class HomeworkFilterScreen : public FormScreen,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public ComposeClassChooserDelegate,
                             public MonthGridDelegate
{
    Q_OBJECT
public:
    explicit HomeworkFilterScreen(QWidget* parent = nullptr);

    std::shared_ptr<HomeworkRowModel> select_model() const { return m_select_model; }
    // Shares the caller's object instead of copying it, so changes made through this pointer show
    // in the caller's model too. The list passes a new model on every visit to keep its current
    // filter untouched.
    void setSelect_model(const std::shared_ptr<HomeworkRowModel>& model) { m_select_model = model; }
    // The pointer is not owned, and nothing clears it when the delegate is destroyed, so the
    // delegate must outlive its use here.
    void setDelegate(HomeworkFilterDelegate* delegate) { m_delegate = delegate; }

    TableView* tableView() const;
    QStringList header_text_arr() const { return m_header_text_arr; }
    QList<std::shared_ptr<HomeworkRowModel>> subjectModelArr() const { return m_subjectModelArr; }
    QWidget* calendarBackgroundView() const { return m_calendarBackgroundView; }
    MonthGridView* calendar() const { return m_calendar; }
    DataButton* selectAllButton() const { return m_selectAll; }
    SubjectCheckGridView* subjectGrid() const;

    void navBarButtonItemAction(QObject* sender) override;
    void calendarSelectDate(MonthGridView* calendar, const QString& date) override;
    void calendarChangeMonth(MonthGridView* calendar, const QDate& date) override;
    void publishHomeworkSelectClass(ComposeClassChooserScreen* vc,
                                    const QVariantList& classModelArray, const QString& classNames,
                                    const QString& classIDs,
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
    // The date section's index depends on the role: 2 for a teacher, 1 otherwise. Change it
    // together with the section order.
    int dateSection() const { return isTeacher() ? 2 : 1; }
    void networkWithSubject();
    void takeTickedSubjects();
    void showCalendarWithDate(const QString& date, const IndexPath& indexPath);
    void requestMarks(const QDate& date);
    void closeCalendar();

    std::shared_ptr<HomeworkRowModel> m_select_model;
    HomeworkFilterDelegate* m_delegate = nullptr;
    ListScreenKit* m_kit = nullptr;
    QStringList m_header_text_arr;
    QList<std::shared_ptr<HomeworkRowModel>> m_subjectModelArr;
    // QPointer turns null once the widget is destroyed, so calendarBackgroundView() can return
    // null.
    QPointer<QWidget> m_calendarBackgroundView;
    QPointer<MonthGridView> m_calendar;
    RequestSerial m_marksSerial;
    QPointer<DataButton> m_selectAll;
};

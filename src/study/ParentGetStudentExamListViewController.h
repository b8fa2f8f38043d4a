/*
 * Declares a screen that is its own table data source and delegate, both inherited privately so
 * that only the class itself can pass it on in those roles. Callers can start a load and look at
 * the state, while rows and segues are handled internally.
 */
#pragma once
// A parent's list of the child's exams, whole in one reply and refreshed by pulling; an exam
// opens the child's result page.
#include "platform/TableView.h"
#include "study/ParentGetStudentExamModel.h"
#include "ui/BaseViewController.h"

class ListScreenKit;

class ParentGetStudentExamListViewController : public BaseViewController,
                                               private TableViewDataSource,
                                               private TableViewDelegate
{
    Q_OBJECT
public:
    explicit ParentGetStudentExamListViewController(QWidget* parent = nullptr);

    void requsetData();
    // Returns a copy of the list, so changing it does not touch the rows on show.
    QList<ParentGetStudentExamModel> dataSource() const { return m_dataSource; }
    TableView* tableView() const;
    bool isEmptyShown() const;
    bool isLoading() const;

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

private:
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    // The last reply as it came; m_dataSource holds its list with a missing one turned into an
    // empty one.
    ParentGetStudentExamListModel m_examListModel;
    QList<ParentGetStudentExamModel> m_dataSource;
    // Stays null until viewDidLoad, which is why the state queries check it.
    ListScreenKit* m_kit = nullptr;
};

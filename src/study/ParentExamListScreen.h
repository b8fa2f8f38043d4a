/*
 * Joins a screen to the table's data source and delegate roles, which are inherited privately so
 * that outside callers cannot use the screen as either. Its state is the last reply, the rows
 * taken from it and the kit that shows them.
 */
#pragma once
// A parent's list of the child's exams, whole in one reply and refreshed by pulling; an exam
// opens the child's result page.
#include "platform/TableView.h"
#include "study/ParentExamModel.h"
#include "ui/BaseScreen.h"

class ListScreenKit;

class ParentExamListScreen : public BaseScreen,
                             private TableViewDataSource,
                             private TableViewDelegate
{
    Q_OBJECT
public:
    explicit ParentExamListScreen(QWidget* parent = nullptr);

    void requsetData();
    QList<ParentExamModel> dataSource() const { return m_dataSource; }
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

    ParentExamListModel m_examListModel;
    // The list inside m_examListModel, or empty when it has none; requsetData replaces both
    // together so they stay in step.
    QList<ParentExamModel> m_dataSource;
    // Null until viewDidLoad has run, so accessors test it first.
    ListScreenKit* m_kit = nullptr;
};

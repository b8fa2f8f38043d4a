/*
 * Keeps the statistics model handed in and the list of rows copied from it, and serves the table
 * as its data source and delegate. Both interfaces are inherited privately, so outside code cannot
 * call the row callbacks on the screen. Storing a new model does not refresh the table: once the
 * view has loaded, setupDataSource has to follow setGradeStatisticsArray.
 */
#pragma once
// The classes of a several-class exam with the number who sat it; a class opens its chart page.
#include "platform/TableView.h"
#include "study/TeacherGradeStatistics.h"
#include "ui/BaseScreen.h"

class ListScreenKit;

class ExamClassesScreen : public BaseScreen, private TableViewDataSource, private TableViewDelegate
{
    Q_OBJECT
public:
    explicit ExamClassesScreen(QWidget* parent = nullptr);

    void setGradeStatisticsArray(const TeacherGradeStatisticsArrayModel& model)
    {
        m_gradeStatisticsArray = model;
    }
    void setStatisticsType(int type) { m_statisticsType = type; }
    int statisticsType() const { return m_statisticsType; }
    void setupDataSource();
    QList<TeacherGradeStatistics> dataSource() const { return m_dataSource; }
    TableView* tableView() const;

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

private:
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    TeacherGradeStatisticsArrayModel m_gradeStatisticsArray;
    int m_statisticsType = 0;
    // Row count and tap range come from this copy, while class labels and the chart's data come
    // from m_gradeStatisticsArray.
    QList<TeacherGradeStatistics> m_dataSource;
    ListScreenKit* m_kit = nullptr;
};

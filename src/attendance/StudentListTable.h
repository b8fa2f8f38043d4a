#pragma once
// The rows of a teacher's student list: one section per student record, a header with the
// student, and under the one open student a row with locate and call. At most one student is
// open; the row's buttons run the shared call and locate actions for that student.
#include "attendance/StudentSwipeModel.h"
#include "platform/TableView.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class ViewController;

class StudentListTable : public QObject, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // screen runs the actions (its stack shows the map, its view the number sheet).
    StudentListTable(ViewController* screen, TableView* tableView);

    QList<StudentSwipeModel> dicStudentArray() const { return m_dicStudentArray; }
    // A refresh: new records, every student closed.
    void setRecords(const QList<StudentSwipeModel>& records);
    // A further page: added behind, the open student stays open.
    void appendRecords(const QList<StudentSwipeModel>& records);
    int saveLastOpenSection() const { return m_saveLastOpenSection; }

    // A tap on the header of section s: toggles s, or closes the open one and opens s.
    void didClickHeadView(int section);

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    int heightForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

private:
    void runAction(int action, int section);

    QPointer<ViewController> m_screen;
    QPointer<TableView> m_tableView;
    QList<StudentSwipeModel> m_dicStudentArray;
    int m_saveLastOpenSection = 0;
};

#pragma once
// The body of the two "students of one state" lists: a line naming the unit, then the
// students twenty to a page (pull up for more, pull down to reload), each openable for call
// and locate.
#include "attendance/StudentListTable.h"
#include "attendance/StudentPager.h"
#include "ui/BaseScreen.h"

#include <QLabel>

class StateStudentListBase : public BaseScreen
{
    Q_OBJECT
public:
    QLabel* showLabel() const { return m_showLabel; }
    TableView* tableView() const { return m_tableView; }
    StudentListTable* rows() const { return m_rows; }
    StudentPager* pager() const { return m_pager; }
    QString classIds() const { return m_classIds; }

protected:
    StateStudentListBase(const QString& title, QWidget* parent);
    void viewDidLoad() override;
    // Sets the ids, the bucket and the line.
    virtual void initializeDataSource() = 0;
    virtual void sendPage(QObject* owner, int pageIndex, bool refresh,
                          ResultBlock<QVariantList> block) const = 0;

    QString m_classIds;

private:
    QString m_title;
    QLabel* m_showLabel = nullptr;
    TableView* m_tableView = nullptr;
    StudentListTable* m_rows = nullptr;
    StudentPager* m_pager = nullptr;
};

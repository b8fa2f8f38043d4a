#pragma once
// The way into a terminal's phone lists: the terminals of a parent's children, or of the
// pupils of the class a teacher chose, one row each with kind, name and IMEI. A row opens the
// terminal's family-communication menu; child's shoes have no family numbers.
#include "platform/TableView.h"
#include "terminal/model/TerminalRows.h"
#include "ui/BaseScreen.h"

class ListScreenKit;

class PhoneListTerminalsScreen : public BaseScreen,
                                 public TableViewDataSource,
                                 public TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(qlonglong classID READ classID WRITE setClassID)
public:
    explicit PhoneListTerminalsScreen(QWidget* parent = nullptr);

    qlonglong classID() const { return m_classID; }
    void setClassID(qlonglong classID) { m_classID = classID; }

    const QList<TerminalRowModel>& dataSource() const { return m_dataSource; }
    ListScreenKit* kit() const { return m_kit; }

    void requestData();
    void selectRow(int row);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void show(const std::optional<QList<TerminalRowModel>>& rows);

    qlonglong m_classID = 0;
    QList<TerminalRowModel> m_dataSource;
    ListScreenKit* m_kit = nullptr;
};

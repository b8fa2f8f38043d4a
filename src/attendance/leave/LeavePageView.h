#pragma once
// One page of the teacher's leave lists: the notes of one status (16/1), pull-down and pull-up
// paging, and a row callback. The waiting and handled pages are its two kinds.
#include "attendance/leave/LeavePageLoader.h"
#include "platform/TableView.h"

#include <QWidget>
#include <functional>
#include <memory>

class ListScreenKit;

class LeavePageView : public QWidget, private TableViewDataSource, private TableViewDelegate
{
    Q_OBJECT
public:
    using RowBlock = std::function<void(const std::shared_ptr<LeaveNoteModel>&)>;

    // status: 0 waiting for this teacher, 3 handled by this teacher.
    LeavePageView(int status, QWidget* parent = nullptr);

    TableView* tableView() const;
    ListScreenKit* listKit() const { return m_kit; }
    const QList<std::shared_ptr<LeaveNoteModel>>& statusArrays() const { return m_statusArrays; }
    int indexPage() const { return m_loader->indexPage(); }

    void returnRow(RowBlock block) { m_block = std::move(block); }
    // Starts the pull-down as if the user had pulled; nothing while a load runs.
    void viewRefresh();

protected:
    QList<std::shared_ptr<LeaveNoteModel>> m_statusArrays;

private:
    void pageArrived(LeavePageLoader::RefreshType type, const AttendanceRequests::LeaveList& notes);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    ListScreenKit* m_kit = nullptr;
    LeavePageLoader* m_loader = nullptr;
    RowBlock m_block;
};

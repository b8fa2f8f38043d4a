/*
 * Lists leave notes of one status, loaded page by page, and passes a tapped note to m_block. The
 * loader asks for pages through the shared list kit and hands each one to pageArrived, which
 * updates the page index, adds the notes not yet listed and reloads the table. The rows read
 * m_statusArrays directly, so a changed list needs a reload.
 */
#include "attendance/leave/CheckAskForLeaveView.h"

#include "attendance/leave/TeacherAskForLeaveListCell.h"
#include "session/UniqueRows.h"
#include "ui/ListScreenKit.h"

namespace
{
// A page of this many notes or fewer is taken as the last one.
constexpr int kLastPageAtMost = 18;
constexpr int kRowHeight = 60;
} // namespace

CheckAskForLeaveView::CheckAskForLeaveView(int status, QWidget* parent) : QWidget(parent)
{
    m_kit = new ListScreenKit(this, this, this);
    tableView()->setRowHeight(kRowHeight);
    tableView()->registerCell(TeacherAskForLeaveListCell::identifier(),
                              [] { return new TeacherAskForLeaveListCell; });
    m_loader = new LeavePageLoader(m_kit, status, this);
    m_loader->setPageArrived(
        [this](LeavePageLoader::RefreshType type, const JDNetWorkRequest::LeaveList& notes) {
            pageArrived(type, notes);
        });
}

TableView* CheckAskForLeaveView::tableView() const
{
    return m_kit->tableView();
}

void CheckAskForLeaveView::viewRefresh()
{
    // A refresh asked for while a load is running is dropped, so two loads do not overlap from
    // here.
    if (!m_kit->isLoading()) {
        m_kit->beginRefreshing();
    }
}

void CheckAskForLeaveView::pageArrived(LeavePageLoader::RefreshType type,
                                       const JDNetWorkRequest::LeaveList& notes)
{
    // A refresh starts the list over at page 1, or 0 if nothing came. A later page moves the index
    // on by one only when it brought notes, so an empty reply leaves it where it was.
    if (type == LeavePageLoader::FromTop) {
        m_statusArrays.clear();
        m_loader->setIndexPage(notes.isEmpty() ? 0 : 1);
    } else if (!notes.isEmpty()) {
        m_loader->setIndexPage(m_loader->indexPage() + 1);
    }
    auto listed = UniqueRows::idsOf(m_statusArrays, [](const auto& note) { return note->id; });
    for (const GenearchAskForLeaveListModel& note : notes) {
        if (UniqueRows::isNew(listed, note.id)) {
            m_statusArrays.append(std::make_shared<GenearchAskForLeaveListModel>(note));
        }
    }
    // 18 notes end the paging, 19 leave it open. The size of the reply counts, not how many notes
    // were new.
    m_loader->finish(notes.size() > kLastPageAtMost);
    if (type == LeavePageLoader::FromTop || !notes.isEmpty()) {
        m_kit->reloadData();
    }
}

int CheckAskForLeaveView::numberOfRows(TableView*, int)
{
    return int(m_statusArrays.size());
}

TableViewCell* CheckAskForLeaveView::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = TeacherAskForLeaveListCell::teacherAskForLeaveListCellWithTableView(tableView);
    cell->setStatusModel(m_statusArrays.at(indexPath.row));
    return cell;
}

void CheckAskForLeaveView::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    if (m_block && indexPath.row < m_statusArrays.size()) {
        m_block(m_statusArrays.at(indexPath.row));
    }
}

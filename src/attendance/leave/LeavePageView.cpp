/*
 * Keeps the notes of one status in a list and shows them in a paged table. The kit starts the
 * loads, the loader fetches them, and pageArrived merges each page, moves the page index, ends the
 * loading and redraws. Rows are shared models: the cell and the row callback get the same pointer.
 */
#include "attendance/leave/LeavePageView.h"

#include "attendance/leave/TeacherLeaveCell.h"
#include "session/UniqueRows.h"
#include "ui/ListScreenKit.h"

namespace
{
// A page of this many notes or fewer is taken as the last one.
constexpr int kLastPageAtMost = 18;
constexpr int kRowHeight = 60;
} // namespace

LeavePageView::LeavePageView(int status, QWidget* parent) : QWidget(parent)
{
    // The kit comes first: tableView() reads it, and the loader hooks its loads into it.
    m_kit = new ListScreenKit(this, this, this);
    tableView()->setRowHeight(kRowHeight);
    tableView()->registerCell(TeacherLeaveCell::identifier(), [] { return new TeacherLeaveCell; });
    m_loader = new LeavePageLoader(m_kit, status, this);
    m_loader->setPageArrived(
        [this](LeavePageLoader::RefreshType type, const AttendanceRequests::LeaveList& notes) {
            pageArrived(type, notes);
        });
}

TableView* LeavePageView::tableView() const
{
    return m_kit->tableView();
}

void LeavePageView::viewRefresh()
{
    if (!m_kit->isLoading()) {
        m_kit->beginRefreshing();
    }
}

void LeavePageView::pageArrived(LeavePageLoader::RefreshType type,
                                const AttendanceRequests::LeaveList& notes)
{
    if (type == LeavePageLoader::FromTop) {
        m_statusArrays.clear();
        // With page 0 shown, the next pull-up asks for page 1; if it was empty, for page 0 again.
        m_loader->setIndexPage(notes.isEmpty() ? 0 : 1);
    } else if (!notes.isEmpty()) {
        m_loader->setIndexPage(m_loader->indexPage() + 1);
    }
    // A page can repeat a listed note, for example when a new one shifts the pages between two
    // pulls; the repeat is skipped by its id.
    auto listed = UniqueRows::idsOf(m_statusArrays, [](const auto& note) { return note->id; });
    for (const LeaveNoteModel& note : notes) {
        if (UniqueRows::isNew(listed, note.id)) {
            m_statusArrays.append(std::make_shared<LeaveNoteModel>(note));
        }
    }
    // Counts the notes received, not those left after skipping repeats: 19 offer another page, 18
    // end the list.
    m_loader->finish(notes.size() > kLastPageAtMost);
    // An empty pull-up changes no rows, but an empty first page has cleared them and must be
    // redrawn.
    if (type == LeavePageLoader::FromTop || !notes.isEmpty()) {
        m_kit->reloadData();
    }
}

int LeavePageView::numberOfRows(TableView*, int)
{
    return int(m_statusArrays.size());
}

TableViewCell* LeavePageView::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = TeacherLeaveCell::teacherAskForLeaveListCellWithTableView(tableView);
    cell->setStatusModel(m_statusArrays.at(indexPath.row));
    return cell;
}

void LeavePageView::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    if (m_block && indexPath.row < m_statusArrays.size()) {
        m_block(m_statusArrays.at(indexPath.row));
    }
}

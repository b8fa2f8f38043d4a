/*
 * Shows one list of students as table rows and passes their button presses to the owner. setStatus
 * replaces the list and reloads the table, which then asks for the row count and cells; both read
 * m_status, so the list must be stored before the reload.
 */
#include "attendance/AttenceOneGradeView.h"

#include "attendance/AttendanceOneGradeCell.h"

AttenceOneGradeView::AttenceOneGradeView(QWidget* parent) : RefreshTablePage(68, 0, parent) {}

void AttenceOneGradeView::setStatus(const QList<AttenceOneGradeStateModel>& status)
{
    m_status = status;
    if (!m_status.isEmpty()) {
        removeEmptyImage();
    }
    tableView()->reloadData();
}

int AttenceOneGradeView::numberOfRows(TableView* tableView, int section)
{
    Q_UNUSED(tableView)
    Q_UNUSED(section)
    return int(m_status.size());
}

TableViewCell* AttenceOneGradeView::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = AttendanceOneGradeCell::tableViewCell(tableView);
    cell->setState(m_status.at(indexPath.row));
    // The block is looked up at the press, not when the cell is made, so the owner may set or
    // replace it later.
    cell->returnButton([this](int kind, const AttenceOneGradeStateModel& student) {
        // The cell names locate 0 and call 1; the owner hears call 0 and locate 1.
        if (!m_block || (kind != 0 && kind != 1)) {
            return;
        }
        m_block(kind == 1 ? 0 : 1, student);
    });
    return cell;
}

void AttenceOneGradeView::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    // Selecting a row has no effect of its own; only the buttons act.
    tableView->deselectRow(indexPath, false);
}

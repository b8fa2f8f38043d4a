/*
 * Lists the students of one state and passes presses of their row buttons on to the owner.
 * setStatus replaces the list and reloads the table, which then asks for rows through the data
 * source methods. Each cell gets both its student and its callback on every request, since a
 * reused cell still carries those of an earlier row.
 */
#include "attendance/UnitStatePageView.h"

#include "attendance/UnitStudentCell.h"

UnitStatePageView::UnitStatePageView(QWidget* parent) : RefreshTablePage(68, 0, parent) {}

void UnitStatePageView::setStatus(const QList<UnitStudentSwipeModel>& status)
{
    m_status = status;
    if (!m_status.isEmpty()) {
        removeEmptyImage();
    }
    tableView()->reloadData();
}

int UnitStatePageView::numberOfRows(TableView* tableView, int section)
{
    Q_UNUSED(tableView)
    Q_UNUSED(section)
    return int(m_status.size());
}

TableViewCell* UnitStatePageView::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = UnitStudentCell::tableViewCell(tableView);
    cell->setState(m_status.at(indexPath.row));
    cell->returnButton([this](int kind, const UnitStudentSwipeModel& student) {
        // The cell names locate 0 and call 1; the owner hears call 0 and locate 1.
        if (!m_block || (kind != 0 && kind != 1)) {
            return;
        }
        m_block(kind == 1 ? 0 : 1, student);
    });
    return cell;
}

void UnitStatePageView::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    // Tapping the row itself only clears the highlight; the buttons do the work.
    tableView->deselectRow(indexPath, false);
}

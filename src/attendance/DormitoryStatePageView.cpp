/*
 * Supplies the grouped state page with room cells, leaving their reuse to DormitoryRoomCell.
 */
#include "attendance/DormitoryStatePageView.h"

DormitoryStatePageView::DormitoryStatePageView(QWidget* parent) : GroupedStateResultView(parent) {}

DormitoryRoomCell* DormitoryStatePageView::dequeueCell(TableView* tableView)
{
    return DormitoryRoomCell::roomShowCellWithTableView(tableView);
}

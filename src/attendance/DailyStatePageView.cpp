/*
 * Gives the grouped state page its class rows; the sections and their folding come from the base.
 */
#include "attendance/DailyStatePageView.h"

DailyStatePageView::DailyStatePageView(QWidget* parent) : GroupedStateResultView(parent) {}

ClassCountCell* DailyStatePageView::dequeueCell(TableView* tableView)
{
    return ClassCountCell::resultCellWithTableView(tableView);
}

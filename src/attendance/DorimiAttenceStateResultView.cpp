/*
 * Gives the grouped state page its dormitory room rows; the building sections are handled by the
 * base.
 */
#include "attendance/DorimiAttenceStateResultView.h"

DorimiAttenceStateResultView::DorimiAttenceStateResultView(QWidget* parent)
    : GroupedStateResultView(parent)
{
}

DomiRoomShowCell* DorimiAttenceStateResultView::dequeueCell(TableView* tableView)
{
    return DomiRoomShowCell::roomShowCellWithTableView(tableView);
}

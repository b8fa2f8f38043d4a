/*
 * Gives the shared grouped page its concrete row cell; the rest of the page comes from the base
 * class.
 */
#include "attendance/DailyAttenceStateResultView.h"

DailyAttenceStateResultView::DailyAttenceStateResultView(QWidget* parent)
    : GroupedStateResultView(parent)
{
}

TeacherSearchResultTableViewCell* DailyAttenceStateResultView::dequeueCell(TableView* tableView)
{
    return TeacherSearchResultTableViewCell::resultCellWithTableView(tableView);
}

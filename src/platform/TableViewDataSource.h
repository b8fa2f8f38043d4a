#pragma once
// What a table view asks of its data: the number of sections and rows, and a cell per row
// (made, or taken back with TableView::dequeueReusableCell, only when the row comes into view).
#include "platform/IndexPath.h"

#include <QString>

class TableView;
class TableViewCell;

class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSections(TableView* tableView)
    {
        (void)tableView;
        return 1;
    }
    virtual int numberOfRows(TableView* tableView, int section) = 0;
    // The table takes the cell over.
    virtual TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) = 0;
    // A plain header or footer text, used when the delegate gives no view for the section.
    virtual QString titleForHeader(TableView* tableView, int section)
    {
        (void)tableView;
        (void)section;
        return {};
    }
    virtual QString titleForFooter(TableView* tableView, int section)
    {
        (void)tableView;
        (void)section;
        return {};
    }
};

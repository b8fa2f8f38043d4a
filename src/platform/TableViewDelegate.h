#pragma once
// How a table view looks and reacts: row, header and footer heights, header and footer
// views, and the choice of a row. Every member has a default.
#include "platform/IndexPath.h"

class QWidget;
class TableView;
class TableViewCell;

class TableViewDelegate
{
public:
    virtual ~TableViewDelegate() = default;

    // Default: the table's rowHeight().
    virtual int heightForRow(TableView* tableView, const IndexPath& indexPath);
    // Default: the table's sectionHeaderHeight() / sectionFooterHeight().
    virtual int heightForHeader(TableView* tableView, int section);
    virtual int heightForFooter(TableView* tableView, int section);
    // A new view each time it is asked (the table takes it over and deletes it once it has
    // scrolled out of view); nullptr for none.
    virtual QWidget* viewForHeader(TableView* tableView, int section);
    virtual QWidget* viewForFooter(TableView* tableView, int section);
    virtual void willDisplayCell(TableView* tableView, TableViewCell* cell,
                                 const IndexPath& indexPath);
    // A tap (or Enter) chose the row.
    virtual void didSelectRow(TableView* tableView, const IndexPath& indexPath);
    virtual void didDeselectRow(TableView* tableView, const IndexPath& indexPath);
};

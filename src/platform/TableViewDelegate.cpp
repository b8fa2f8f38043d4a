/*
 * Supplies the defaults for a delegate that overrides only what it needs. Heights are read from
 * the table on each call rather than stored, and the notifications do nothing.
 */
#include "platform/TableViewDelegate.h"

#include "platform/TableView.h"

int TableViewDelegate::heightForRow(TableView* tableView, const IndexPath&)
{
    return tableView->rowHeight();
}

int TableViewDelegate::heightForHeader(TableView* tableView, int)
{
    return tableView->sectionHeaderHeight();
}

int TableViewDelegate::heightForFooter(TableView* tableView, int)
{
    return tableView->sectionFooterHeight();
}

QWidget* TableViewDelegate::viewForHeader(TableView*, int)
{
    // With no view, the data source's titleForHeader() text is used instead.
    return nullptr;
}

QWidget* TableViewDelegate::viewForFooter(TableView*, int)
{
    return nullptr;
}

void TableViewDelegate::willDisplayCell(TableView*, TableViewCell*, const IndexPath&) {}

void TableViewDelegate::didSelectRow(TableView*, const IndexPath&) {}

void TableViewDelegate::didDeselectRow(TableView*, const IndexPath&) {}

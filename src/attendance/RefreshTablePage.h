#pragma once
// A results page that is one list laid out by the list kit: a full-size table with a pull-down
// refresh and the no-data picture over it until the first data arrives. The pages above it
// fill the table and say when the picture goes; the owner hears the pull-down and ends it.
#include "platform/TableView.h"

#include <QWidget>
#include <functional>

class ListScreenKit;

class RefreshTablePage : public QWidget, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    TableView* tableView() const;
    bool isEmptyImageShown() const;

    // What the pull-down runs; looked up when it fires, so it may be set at any time.
    void setPullDownBlock(std::function<void()> block) { m_pullDownBlock = std::move(block); }
    void endPullDown();

protected:
    // sectionHeaderHeight 0 leaves the table's own.
    RefreshTablePage(int rowHeight, int sectionHeaderHeight, QWidget* parent);

    // The picture goes with the first data and does not come back.
    void removeEmptyImage();

private:
    std::function<void()> m_pullDownBlock;
    ListScreenKit* m_kit;
};

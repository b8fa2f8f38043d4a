#pragma once
// A page that is one full-size table with a pull-down refresh and the empty-list picture laid
// over it until the first data arrives. The pages above it fill the table and say when the
// picture goes; the owner hears the pull-down and ends it.
#include "platform/TableView.h"

#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/ImageView.h"

class RefreshTablePage : public QWidget, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    TableView* tableView() const { return m_tableView; }
    bool isEmptyImageShown() const { return m_tempImageView != nullptr; }

    // What the pull-down runs; looked up when it fires, so it may be set at any time.
    void setPullDownBlock(std::function<void()> block) { m_pullDownBlock = std::move(block); }
    void endPullDown();

protected:
    // sectionHeaderHeight 0 leaves the table's own.
    RefreshTablePage(int rowHeight, int sectionHeaderHeight, QWidget* parent);

    // The picture goes with the first data and does not come back.
    void removeEmptyImage();
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> m_pullDownBlock;
    TableView* m_tableView;
    QPointer<ImageView> m_tempImageView;
};

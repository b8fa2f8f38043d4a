#pragma once
// The tile grid of the school-family screens: tiles two per row on a table view, so the grid
// has the table's pull-to-refresh header; a tap picks the tile under it.
#include "platform/TableView.h"

#include <functional>

class FunctionCell;

class FunctionGridView : public TableView, private TableViewDataSource, private TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kColumns = 2;

    explicit FunctionGridView(QWidget* parent = nullptr);

    void setItemCount(int count) { m_itemCount = count; }
    int itemCount() const { return m_itemCount; }
    // Tile size and the gap above each row and left of each tile.
    void setItemLayout(const QSize& itemSize, int rowGap, int columnGap);
    QSize itemSize() const { return m_itemSize; }

    // Fills a tile for an item index; called for every tile on reload.
    std::function<void(FunctionCell* cell, int item)> configureItem;
    // A tile was tapped.
    std::function<void(int item)> didSelectItem;

    // The tile shown for an item, or nullptr when its row is not in view.
    FunctionCell* cellForItem(int item) const;
    // The item under a point of the viewport, or -1.
    int itemAt(const QPoint& point) const;
    // Where the last press began, in viewport coordinates.
    QPoint pressPoint() const { return m_pressPoint; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    int m_itemCount = 0;
    QSize m_itemSize{160, 110};
    int m_rowGap = 12;
    int m_columnGap = 15;
    QPoint m_pressPoint;
    int m_pressedItem = -1;
    int m_releasedItem = -1;
};

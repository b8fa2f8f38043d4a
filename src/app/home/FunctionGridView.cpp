/*
 * Lays items out as a grid on top of a one-column table: each table row is a cell holding kColumns
 * tiles, and item numbers run left to right, then down. The owner sets the count and layout, fills
 * tiles through configureItem and hears of taps through didSelectItem. Mouse events are first
 * translated into item numbers and only then passed to the table, because the row highlight and
 * didSelectRow read what was stored.
 */
#include "app/home/FunctionGridView.h"

#include "app/home/FunctionCell.h"
#include "platform/TableViewCell.h"
#include "ui/Theme.h"

#include <QMouseEvent>
#include <QPointer>

namespace
{
const QString kRowIdentifier = QStringLiteral("functionRow");

// One row of tiles; it highlights only the tile the finger is on.
class FunctionRowCell : public TableViewCell
{
public:
    explicit FunctionRowCell(FunctionGridView* grid) : TableViewCell(kRowIdentifier), m_grid(grid)
    {
        setSelectionStyle(SelectionStyle::None);
        setSeparatorVisible(false);
        setBackgroundColor(Theme::kBackground);
        for (int column = 0; column < FunctionGridView::kColumns; ++column) {
            m_tiles.append(new FunctionCell(contentView()));
        }
    }

    void setRow(int row, int itemCount, const QSize& itemSize, int rowGap, int columnGap)
    {
        for (int column = 0; column < m_tiles.size(); ++column) {
            FunctionCell* tile = m_tiles[column];
            // Row 2, column 1 is item 5; with five items, numbered 0 to 4, that tile is hidden and
            // the last row shows one tile.
            const int item = row * FunctionGridView::kColumns + column;
            tile->setVisible(item < itemCount);
            // itemAt reads this number back, so it must be renewed whenever the cell is used for
            // another row.
            tile->setProperty("item", item);
            // With tiles 160 wide and a column gap of 15, the columns start at x 15 and x 190.
            tile->setGeometry(columnGap + column * (itemSize.width() + columnGap), rowGap,
                              itemSize.width(), itemSize.height());
        }
    }

    FunctionCell* tile(int column) const { return m_tiles.value(column); }

    void setHighlighted(bool highlighted, bool animated) override
    {
        TableViewCell::setHighlighted(highlighted, animated);
        // The earlier tile is cleared first, so a new press in the same row cannot leave two tiles
        // highlighted.
        if (m_highlighted) {
            m_highlighted->setHighlighted(false);
            m_highlighted = nullptr;
        }
        if (!highlighted) {
            return;
        }
        for (FunctionCell* tile : m_tiles) {
            // The press point is in viewport coordinates while a tile's geometry is relative to
            // its parent, hence the mapping. A press in a gap matches no tile and highlights
            // nothing.
            const QPoint at =
                tile->parentWidget()->mapFrom(m_grid->viewport(), m_grid->pressPoint());
            if (tile->isVisible() && tile->geometry().contains(at)) {
                m_highlighted = tile;
                tile->setHighlighted(true);
            }
        }
    }

private:
    FunctionGridView* m_grid;
    QList<FunctionCell*> m_tiles;
    QPointer<FunctionCell> m_highlighted;
};
} // namespace

FunctionGridView::FunctionGridView(QWidget* parent) : TableView(parent)
{
    setObjectName(QStringLiteral("collectionView"));
    setDataSource(this);
    setDelegate(this);
    setSeparatorStyle(SeparatorStyle::None);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, Theme::kBackground);
    viewport()->setPalette(pal);
    registerCell(kRowIdentifier, [this] { return new FunctionRowCell(this); });
}

void FunctionGridView::setItemLayout(const QSize& itemSize, int rowGap, int columnGap)
{
    m_itemSize = itemSize;
    m_rowGap = rowGap;
    m_columnGap = columnGap;
    // Only the gap above a tile counts towards its row: 110 plus 12 gives 122, and nothing is
    // added below the last row.
    setRowHeight(itemSize.height() + rowGap);
}

FunctionCell* FunctionGridView::cellForItem(int item) const
{
    // The qualified name reaches the table's own lookup, which the data source override here would
    // otherwise hide. The cast relies on FunctionRowCell being the one cell type this grid
    // registers.
    auto* row = static_cast<FunctionRowCell*>(TableView::cellForRow(IndexPath{0, item / kColumns}));
    return row ? row->tile(item % kColumns) : nullptr;
}

int FunctionGridView::itemAt(const QPoint& point) const
{
    const auto indexPath = indexPathForRow(point);
    if (!indexPath) {
        return -1;
    }
    auto* row = static_cast<FunctionRowCell*>(TableView::cellForRow(*indexPath));
    if (!row) {
        return -1;
    }
    for (int column = 0; column < kColumns; ++column) {
        FunctionCell* tile = row->tile(column);
        // Hidden tiles keep their geometry and item number, so without the visibility test the
        // empty place in an odd last row could be tapped.
        if (tile->isVisible() &&
            tile->geometry().contains(tile->parentWidget()->mapFrom(viewport(), point))) {
            return tile->property("item").toInt();
        }
    }
    return -1;
}

void FunctionGridView::mousePressEvent(QMouseEvent* event)
{
    // Stored before the base class sees the press, since a row highlighted during that call asks
    // for pressPoint().
    m_pressPoint = event->position().toPoint();
    m_pressedItem = itemAt(event->position().toPoint());
    TableView::mousePressEvent(event);
}

void FunctionGridView::mouseReleaseEvent(QMouseEvent* event)
{
    m_releasedItem = itemAt(event->position().toPoint());
    TableView::mouseReleaseEvent(event);
    // Cleared only after the base class has handled the release, because didSelectRow compares the
    // released item with it.
    m_pressedItem = -1;
}

int FunctionGridView::numberOfRows(TableView*, int)
{
    // Rounds up, so five items need three rows and no items need none.
    return (m_itemCount + kColumns - 1) / kColumns;
}

TableViewCell* FunctionGridView::cellForRow(TableView*, const IndexPath& indexPath)
{
    auto* row = static_cast<FunctionRowCell*>(dequeueReusableCell(kRowIdentifier));
    row->setRow(indexPath.row, m_itemCount, m_itemSize, m_rowGap, m_columnGap);
    for (int column = 0; column < kColumns; ++column) {
        const int item = indexPath.row * kColumns + column;
        // Skips the unused tile of an odd last row, and all tiles when no callback is set.
        if (item < m_itemCount && configureItem) {
            configureItem(row->tile(column), item);
        }
    }
    return row;
}

void FunctionGridView::didSelectRow(TableView*, const IndexPath& indexPath)
{
    // Done before the tile check, so a tap in a gap does not leave the row selected either.
    deselectRow(indexPath, false);
    // A tap counts only when it began and ended on the same tile (not in a gap).
    const int item = m_releasedItem;
    if (item < 0 || item != m_pressedItem) {
        return;
    }
    if (didSelectItem) {
        didSelectItem(item);
    }
}

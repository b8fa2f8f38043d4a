/*
 * Places equal tiles in lines inside a scrolling content widget. reloadData replaces the tiles and
 * resizeEvent reacts to a new width; both end in layoutTiles, which asks the size rule again and
 * recomputes every position.
 */
#include "attendance/DormitoryTileGrid.h"

#include <QResizeEvent>

namespace
{
constexpr int kInterItem = 10;
constexpr int kLine = 20;
constexpr int kTop = 20;
constexpr int kSide = 15;
} // namespace

DormitoryTileGrid::DormitoryTileGrid(SizeRule size, QWidget* parent)
    : QScrollArea(parent), m_size(std::move(size)), m_content(new QWidget)
{
    setObjectName(QStringLiteral("collview"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutTiles sizes the content itself; with true the scroll area would resize it as well.
    setWidgetResizable(false);
    setWidget(m_content);
}

void DormitoryTileGrid::reloadData(int count, const std::function<QWidget*(int)>& make)
{
    for (QWidget* tile : m_tiles) {
        // Deletion waits for the event loop, so old tiles are hidden at once to keep them from
        // showing among the new ones.
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    for (int i = 0; i < count; ++i) {
        QWidget* tile = make(i);
        tile->setParent(m_content);
        // setParent hides a widget, so each tile must be shown again.
        tile->show();
        m_tiles.append(tile);
    }
    layoutTiles();
}

void DormitoryTileGrid::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    layoutTiles();
}

void DormitoryTileGrid::layoutTiles()
{
    const int width = viewport()->width();
    const QSize tile = m_size(width);
    const int usable = width - 2 * kSide;
    // The last tile needs no gap after it, hence the extra kInterItem. Width 375 with tiles of 105
    // leaves 345 usable: 355 / 115 gives 3 per line, and the gap becomes (345 - 315) / 2 = 15. The
    // minimum of 1 keeps the divisions by perLine below valid in a narrow view.
    const int perLine = std::max(1, (usable + kInterItem) / (tile.width() + kInterItem));
    // Spare width goes between the tiles, as a flow layout spreads a line.
    const int gap = perLine > 1 ? (usable - perLine * tile.width()) / (perLine - 1) : 0;
    int bottom = kTop;
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int line = i / perLine;
        const int column = i % perLine;
        const int y = kTop + line * (tile.height() + kLine);
        m_tiles.at(i)->setGeometry(kSide + column * (tile.width() + gap), y, tile.width(),
                                   tile.height());
        bottom = y + tile.height();
    }
    m_content->resize(width, bottom + kLine);
}

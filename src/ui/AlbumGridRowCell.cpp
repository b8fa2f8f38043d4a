/*
 * Lays out one row of thumbnails and reuses its views each time the cell is bound to other assets.
 * The list of views only grows; those beyond the current row are hidden, not deleted. The grid is
 * passed on to each thumbnail.
 */
#include "ui/AlbumGridRowCell.h"

#include "ui/AlbumGridScreen.h"
#include "ui/AlbumThumbnailView.h"

AlbumGridRowCell::AlbumGridRowCell(AlbumGridScreen* grid) : TableViewCell(kIdentifier), m_grid(grid)
{
    setSelectionStyle(SelectionStyle::None);
    setSeparatorVisible(false);
}

void AlbumGridRowCell::bind(const QList<Asset>& assets,
                            const std::function<bool(const Asset&)>& selectionFilter,
                            qreal minimumInteritemSpacing, qreal minimumLineSpacing, int columns,
                            qreal leftOffset)
{
    Q_UNUSED(minimumLineSpacing)
    Q_UNUSED(columns)
    while (m_views.size() < assets.size()) {
        auto* view = new AlbumThumbnailView(m_grid, contentView());
        m_views.append(view);
    }
    const int side = AlbumGridScreen::kThumbnailSide;
    for (int k = 0; k < m_views.size(); ++k) {
        AlbumThumbnailView* view = m_views.at(k);
        if (k >= assets.size()) {
            view->hide();
            continue;
        }
        const Asset& asset = assets.at(k);
        // An empty filter accepts every asset.
        view->bind(asset, !selectionFilter || selectionFilter(asset));
        // Example: with offset 1, side 78 and spacing 2, the third view (k = 2) starts at 1 + 2 *
        // 80 = 161.
        view->setGeometry(qRound(leftOffset + k * (side + minimumInteritemSpacing)), 0, side, side);
        view->show();
    }
}

/*
 * Shows one row of the asset grid as a line of square thumbnails. Each bind() reuses the asset
 * views the cell already has, adds those it lacks and hides the surplus, so a reused cell keeps
 * nothing of a longer row on show.
 */
#include "ui/TKJAssetViewCell.h"

#include "ui/TKJAssetView.h"
#include "ui/TKJAssetViewController.h"

TKJAssetViewCell::TKJAssetViewCell(TKJAssetViewController* grid)
    : TableViewCell(kIdentifier), m_grid(grid)
{
    setSelectionStyle(SelectionStyle::None);
    setSeparatorVisible(false);
}

void TKJAssetViewCell::bind(const QList<Asset>& assets,
                            const std::function<bool(const Asset&)>& selectionFilter,
                            qreal minimumInteritemSpacing, qreal minimumLineSpacing, int columns,
                            qreal leftOffset)
{
    Q_UNUSED(minimumLineSpacing)
    Q_UNUSED(columns)
    while (m_views.size() < assets.size()) {
        auto* view = new TKJAssetView(m_grid, contentView());
        m_views.append(view);
    }
    const int side = TKJAssetViewController::kThumbnailSide;
    for (int k = 0; k < m_views.size(); ++k) {
        TKJAssetView* view = m_views.at(k);
        if (k >= assets.size()) {
            view->hide();
            continue;
        }
        const Asset& asset = assets.at(k);
        // Without a filter every asset is bound with true.
        view->bind(asset, !selectionFilter || selectionFilter(asset));
        // Each x is worked out from k and rounded once, so fractions don't add up: with offset 2,
        // side 75 and spacing 2.5, view 2 goes to 2 + 2 * 77.5 = 157.
        view->setGeometry(qRound(leftOffset + k * (side + minimumInteritemSpacing)), 0, side, side);
        view->show();
    }
}

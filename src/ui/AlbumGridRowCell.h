#pragma once
// One row of an album grid: up to `columns` thumbnails placed from a left offset, each of
// which selects or deselects its asset through the grid's selection rule.
#include "platform/PhotoLibrary.h"
#include "platform/TableViewCell.h"

#include <QList>
#include <QPointer>
#include <functional>

class AlbumThumbnailView;
class AlbumGridScreen;

class AlbumGridRowCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AssetViewCellIdentifier");

    explicit AlbumGridRowCell(AlbumGridScreen* grid);

    void bind(const QList<Asset>& assets, const std::function<bool(const Asset&)>& selectionFilter,
              qreal minimumInteritemSpacing, qreal minimumLineSpacing, int columns,
              qreal leftOffset);
    QList<AlbumThumbnailView*> assetViews() const { return m_views; }

private:
    QPointer<AlbumGridScreen> m_grid;
    QList<AlbumThumbnailView*> m_views;
};

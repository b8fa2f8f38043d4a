#pragma once
// One 78-point thumbnail of an album grid: its picture, a check mark when selected, a dimmed
// look when the picker's selection filter refuses the asset. A tap asks the grid.
#include "platform/PhotoLibrary.h"

#include <QPointer>
#include <QWidget>

class AlbumGridScreen;

class AlbumThumbnailView : public QWidget
{
    Q_OBJECT
public:
    AlbumThumbnailView(AlbumGridScreen* grid, QWidget* parent = nullptr);

    void bind(const Asset& asset, bool selectable);
    Asset asset() const { return m_asset; }
    bool isSelected() const;
    bool isSelectable() const { return m_selectable; }
    // A tap: deselects a selected asset; selects another only when the grid agrees.
    void toggleSelection();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<AlbumGridScreen> m_grid;
    Asset m_asset;
    bool m_selectable = true;
};

/*
 * Paints one cell of the album grid and turns a left click into a select or deselect request. The
 * cell keeps no selection state: painting and toggling both ask the grid, so a selection changed
 * elsewhere shows here only after another repaint.
 */
#include "ui/AlbumThumbnailView.h"

#include "ui/AlbumGridScreen.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

AlbumThumbnailView::AlbumThumbnailView(AlbumGridScreen* grid, QWidget* parent)
    : QWidget(parent), m_grid(grid)
{
    setCursor(Qt::PointingHandCursor);
}

void AlbumThumbnailView::bind(const Asset& asset, bool selectable)
{
    m_asset = asset;
    m_selectable = selectable;
    update();
}

bool AlbumThumbnailView::isSelected() const
{
    return m_grid && m_grid->isSelected(m_asset);
}

void AlbumThumbnailView::toggleSelection()
{
    if (!m_grid || !m_asset.isValid())
        return;
    // Deselecting needs no permission; only a new selection goes through shouldSelectAsset().
    // m_selectable plays no part here, it only dims the cell.
    if (isSelected())
        m_grid->didDeselectAsset(m_asset);
    else if (m_grid->shouldSelectAsset(m_asset))
        m_grid->didSelectAsset(m_asset);
    update();
}

void AlbumThumbnailView::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the pressed widget even when the pointer has left it, so dragging
    // off the cell cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toggleSelection();
}

void AlbumThumbnailView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage thumb = m_grid ? m_grid->thumbnailFor(m_asset) : QImage();
    if (thumb.isNull()) {
        painter.fillRect(rect(), QColor(220, 220, 220));
    } else {
        // Aspect fill: crop the middle of the picture to the square.
        const QSizeF scaled = QSizeF(thumb.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        // Picture pixels per view pixel. A 400x300 picture in a 78x78 view scales to 104x78, so sx
        // is about 3.85 and the source is the 300x300 square starting at x = 50.
        const qreal sx = thumb.width() / scaled.width();
        const QRectF source((scaled.width() - width()) / 2 * sx,
                            (scaled.height() - height()) / 2 * sx, width() * sx, height() * sx);
        painter.drawImage(QRectF(rect()), thumb, source);
    }
    if (!m_selectable)
        painter.fillRect(rect(), QColor(255, 255, 255, 150));
    if (isSelected()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 122, 255), 3));
        // The 3-wide pen is centred on its path, so an inset of 1.5 keeps the whole border inside
        // the widget.
        painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
        const QRectF badge(width() - 24, 4, 20, 20);
        painter.setBrush(QColor(0, 122, 255));
        painter.setPen(QPen(Qt::white, 1.5));
        painter.drawEllipse(badge);
        QPainterPath check;
        check.moveTo(badge.left() + 5, badge.center().y());
        check.lineTo(badge.left() + 9, badge.bottom() - 6);
        check.lineTo(badge.right() - 5, badge.top() + 6);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawPath(check);
    }
}

/*
 * Rebuilds a grid of square thumbnails from a list of addresses, then resizes itself to the rows
 * used and reports that height. With processing on, a transparent button over each thumbnail
 * carries a tag that processImage turns back into the picture's index. The flag is read while the
 * grid is built, so it must be set before addImageNames.
 */
#include "ui/PictureGridView.h"

#include "platform/ImageView.h"
#include "ui/ViewDecorations.h"

#include <QPushButton>

void PictureGridView::addImageNames(const QStringList& imageNames, int showNumber, float superWidth)
{
    const int count = int(imageNames.size());
    if (count == 0) {
        return;
    }
    // Only direct children are listed because deleting a thumbnail also deletes its cover; listing
    // covers too would delete them twice.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    // A cell is a quarter of the width, less a gap of 10: width 400 gives pictures of 90, and
    // index 5 sits at x 100, y 100.
    const float u = superWidth / 4;
    int k = 0;
    for (; k < count && k < showNumber; ++k) {
        const int row = k / 4;
        const int column = k % 4;
        auto* thumb = new ImageView(this);
        thumb->setObjectName(QStringLiteral("thumb%1").arg(k));
        thumb->setContentMode(ImageView::ContentMode::AspectFill);
        thumb->setGeometry(qRound(u * column), qRound(u * row), qRound(u - 10), qRound(u - 10));
        thumb->show();
        ViewDecorations::sd_setNetworkImageURLString(thumb, imageNames.at(k),
                                                     QStringLiteral("InternalMessage_sendpicture"));
        if (m_isCanProcessImage) {
            auto* cover = new QPushButton(thumb);
            cover->setObjectName(QStringLiteral("cover%1").arg(k));
            cover->setFlat(true);
            cover->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
            cover->setProperty("tag", k + 10);
            cover->setGeometry(thumb->rect());
            cover->show();
            connect(cover, &QPushButton::clicked, this, [this, cover] { processImage(cover); });
        }
    }
    // Rounds up to whole rows: 4 pictures give 7 / 4 = 1, 5 give 8 / 4 = 2.
    const int rows = (k + 3) / 4;
    setGeometry(x(), y(), qRound(superWidth), qRound(u * rows));
    if (m_heightBlock) {
        m_heightBlock(u * rows);
    }
}

void PictureGridView::processImage(QWidget* sender)
{
    if (!sender) {
        return;
    }
    if (m_processImage) {
        m_processImage(sender->property("tag").toInt() - 10);
    } else {
        // With no handler set, the tapped cover is disabled and takes no more taps.
        sender->setEnabled(false);
    }
}

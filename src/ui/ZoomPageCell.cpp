/*
 * Fits a zoom view to the page size and passes it a picture. Size and type are read at the moment
 * a picture is set, so setSize() and setType() must come before setImgName() or setImage_file();
 * changing them later moves and loads nothing by itself.
 */
#include "ui/ZoomPageCell.h"

#include "ui/ZoomablePictureView.h"

ZoomPageCell::ZoomPageCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, Style::Default, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setSeparatorVisible(false);
    m_imageView_zoom = new ZoomablePictureView(QRect(), contentView());
    m_imageView_zoom->setObjectName(QStringLiteral("imageView_zoom"));
}

void ZoomPageCell::placeZoomView()
{
    m_imageView_zoom->resetViewFrame(QRect(0, 0, int(m_size.width()), int(m_size.height())));
}

void ZoomPageCell::setImgName(const QString& imgName)
{
    m_imgName = imgName;
    placeZoomView();
    if (m_type == 1) {
        m_imageView_zoom->updateImage(imgName);
    } else if (m_type == 0) {
        m_imageView_zoom->uddateImageWithUrl(imgName);
    }
}

void ZoomPageCell::setImage_file(const QImage& image)
{
    placeZoomView();
    m_imageView_zoom->updateImage_file(image);
}

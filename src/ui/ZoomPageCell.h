#pragma once
// One page of the zoom overlay: a cell holding a zoom view that shows a picture from an
// address, from the program's resources, or as given.
#include "platform/TableViewCell.h"

#include <QImage>
#include <QSizeF>

class ZoomablePictureView;

class ZoomPageCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "imgshowCell";

    explicit ZoomPageCell(const QString& reuseIdentifier = QString::fromLatin1(kReuseIdentifier),
                          QWidget* parent = nullptr);

    ZoomablePictureView* imageView_zoom() const { return m_imageView_zoom; }

    QString imgName() const { return m_imgName; }
    // Type 0 loads it as an address, type 1 as a resource picture name; others load nothing.
    void setImgName(const QString& imgName);
    // Shows the picture without keeping it.
    void setImage_file(const QImage& image);
    qint64 type() const { return m_type; }
    void setType(qint64 type) { m_type = type; }
    // The page size.
    QSizeF size() const { return m_size; }
    void setSize(const QSizeF& size) { m_size = size; }

private:
    void placeZoomView();

    ZoomablePictureView* m_imageView_zoom;
    QString m_imgName;
    qint64 m_type = 0;
    QSizeF m_size;
};

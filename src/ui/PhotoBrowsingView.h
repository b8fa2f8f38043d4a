#pragma once
// The base of content views that open the photo browser on their pictures: it keeps the
// photos and thumbnails of the last opening and answers the browser's questions about them.
#include "ui/PhotoBrowser.h"

#include <QList>
#include <QWidget>

class PhotoBrowsingView : public QWidget, public PhotoBrowserDataSource
{
    Q_OBJECT
public:
    explicit PhotoBrowsingView(QWidget* parent = nullptr) : QWidget(parent) {}

    QList<PhotoBrowserPhoto> photos() const { return m_photos; }
    QList<PhotoBrowserPhoto> thumbs() const { return m_thumbs; }

    // Refills photos and thumbs from the comma-separated address lists (empty parts dropped)
    // and pushes the browser on the key window's root navigation controller at showIndex.
    // Returns the browser, or nullptr when that root is no navigation controller.
    PhotoBrowser* showPhotoBrowserWithImageNameStr(const QString& imageNameStr,
                                                   const QString& thumbStr, int showIndex);

    int numberOfPhotosInPhotoBrowser(PhotoBrowser* photoBrowser) override;
    // None past the end of the list.
    std::optional<PhotoBrowserPhoto> photoAtIndex(PhotoBrowser* photoBrowser, int index) override;
    std::optional<PhotoBrowserPhoto> thumbPhotoAtIndex(PhotoBrowser* photoBrowser,
                                                       int index) override;

private:
    QList<PhotoBrowserPhoto> m_photos;
    QList<PhotoBrowserPhoto> m_thumbs;
};

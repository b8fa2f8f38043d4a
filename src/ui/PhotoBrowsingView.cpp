/*
 * Parses two comma-separated address lists into photos and thumbnails and serves them to a photo
 * browser as its data source. Both lists must be filled before the browser is pushed, because it
 * asks for the count and the entries while it is being made.
 */
#include "ui/PhotoBrowsingView.h"

namespace
{

// The lists may differ in length: with 3 photos and 2 thumbnails, index 2 yields a photo but no
// thumbnail.
std::optional<PhotoBrowserPhoto> entry(const QList<PhotoBrowserPhoto>& list, int index)
{
    if (index < 0 || index >= list.size()) {
        return std::nullopt;
    }
    return list.at(index);
}

} // namespace

PhotoBrowser* PhotoBrowsingView::showPhotoBrowserWithImageNameStr(const QString& imageNameStr,
                                                                  const QString& thumbStr,
                                                                  int showIndex)
{
    m_thumbs = PhotoBrowserPhoto::photosWithURLString(thumbStr);
    m_photos = PhotoBrowserPhoto::photosWithURLString(imageNameStr);
    // The browser copies the answers when it is made, so it outlives this view safely.
    return PhotoBrowser::pushPhotoBrowser(this, showIndex);
}

int PhotoBrowsingView::numberOfPhotosInPhotoBrowser(PhotoBrowser*)
{
    return int(m_photos.size());
}

std::optional<PhotoBrowserPhoto> PhotoBrowsingView::photoAtIndex(PhotoBrowser*, int index)
{
    return entry(m_photos, index);
}

std::optional<PhotoBrowserPhoto> PhotoBrowsingView::thumbPhotoAtIndex(PhotoBrowser*, int index)
{
    return entry(m_thumbs, index);
}

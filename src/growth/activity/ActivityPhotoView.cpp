/*
 * Shows the first of an activity's pictures with a count label over its corner, and serves as data
 * source for the photo browser it opens. The full-size and thumbnail lists are set separately and
 * kept here, and the browser asks for their entries by index. A left-button release on the picture
 * is what opens it.
 */
#include "growth/activity/ActivityPhotoView.h"

#include "growth/activity/ActivityArtwork.h"
#include "platform/ImageView.h"
#include "platform/WebImageLoading.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

ActivityPhotoView::ActivityPhotoView(QWidget* parent) : QWidget(parent)
{
    m_firstImageView = new ImageView(this);
    m_firstImageView->setObjectName(QStringLiteral("firstImageView"));
    m_firstImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_firstImageView->setCursor(Qt::PointingHandCursor);
    m_firstImageView->installEventFilter(this);
    m_showLabel = new QLabel(this);
    m_showLabel->setObjectName(QStringLiteral("showLabel"));
    m_showLabel->setTextFormat(Qt::PlainText);
    m_showLabel->setAlignment(Qt::AlignCenter);
    m_showLabel->setStyleSheet(
        QStringLiteral("background: rgba(0,0,0,120); color: white; border-radius: 4px;"));
    m_showLabel->hide();
}

void ActivityPhotoView::setPhotoImageViews(const QStringList& urls)
{
    m_photoImageViews = urls;
    m_showLabel->setVisible(urls.size() != 1);
    m_showLabel->setText(QStringLiteral("共%1张").arg(urls.size()));
    if (urls.isEmpty()) {
        // Without an address there is nothing to load, so the default picture is set and
        // urls.first() below is never reached on an empty list.
        m_firstImageView->setImage(ActivityArtwork::defaultPicture());
        return;
    }
    WebImageLoading::setImageWithURL(m_firstImageView, QUrl(urls.first()),
                                     ActivityArtwork::loading());
}

void ActivityPhotoView::resizeEvent(QResizeEvent*)
{
    m_firstImageView->setGeometry(rect());
    // The 50 by 20 label ends 8 pixels from the right and bottom edges: 58 - 50 and 28 - 20.
    m_showLabel->setGeometry(width() - 58, height() - 28, 50, 20);
    m_showLabel->raise();
}

bool ActivityPhotoView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_firstImageView && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        teat();
        // The release is consumed here, so the image view does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

PhotoBrowser* ActivityPhotoView::teat()
{
    if (m_photoImageViews.isEmpty()) {
        return nullptr;
    }
    // This view is handed over as the data source, starting at index 0.
    return PhotoBrowser::pushPhotoBrowser(this, 0);
}

int ActivityPhotoView::numberOfPhotosInPhotoBrowser(PhotoBrowser*)
{
    return int(m_photoImageViews.size());
}

std::optional<PhotoBrowserPhoto> ActivityPhotoView::photoAtIndex(PhotoBrowser*, int index)
{
    if (index < 0 || index >= m_photoImageViews.size()) {
        return std::nullopt;
    }
    return PhotoBrowserPhoto::photoWithURL(QUrl(m_photoImageViews.at(index)));
}

std::optional<PhotoBrowserPhoto> ActivityPhotoView::thumbPhotoAtIndex(PhotoBrowser*, int index)
{
    // Thumbnails are bounded by their own list, which may be shorter than the full-size one; an
    // index beyond it answers none instead of reading past the end.
    if (index < 0 || index >= m_thumbPics.size()) {
        return std::nullopt;
    }
    return PhotoBrowserPhoto::photoWithURL(QUrl(m_thumbPics.at(index)));
}

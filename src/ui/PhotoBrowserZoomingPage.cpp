/*
 * Shows one photo in a zoom view that fills the page and turns presses on it into actions. A
 * single tap runs the singleTapped callback, while a long press remembers the image view and opens
 * a sheet. When the sheet's save button is chosen, the picture is read from that remembered view,
 * written to the photo album, and an alert tells the outcome.
 */
#include "ui/PhotoBrowserZoomingPage.h"

#include "platform/ActionSheet.h"
#include "platform/ImageView.h"
#include "platform/PhotoLibrary.h"
#include "ui/LongPressRecognizer.h"
#include "ui/UiLog.h"
#include "ui/ZoomablePictureView.h"
#include "uicore/AlertPresenter.h"

PhotoBrowserZoomingPage::PhotoBrowserZoomingPage(QWidget* parent)
    : QWidget(parent), m_zoomView(new ZoomablePictureView(QRect(QPoint(0, 0), size()), this))
{
    setObjectName(QStringLiteral("photoBrowserPage"));
    m_zoomView->setObjectName(QStringLiteral("zoomView"));
    // The picture's presses reach the zoom view's container (the image view lets them through).
    m_longPress = new LongPressRecognizer(m_zoomView->containerView());
    connect(m_longPress, &LongPressRecognizer::began, this,
            [this] { imageView(m_zoomView->imageView(), m_longPress); });
    // singleTapped is looked up when the callback runs, not copied here, so the browser can assign
    // it after the page is built.
    m_zoomView->dismissSelf([this] {
        if (singleTapped) {
            singleTapped();
        }
    });
}

ImageView* PhotoBrowserZoomingPage::imageView() const
{
    return m_zoomView->imageView();
}

void PhotoBrowserZoomingPage::setPhoto(const PhotoBrowserPhoto& photo)
{
    m_photo = photo;
    // A picture at hand wins over an address; the address is used only when the photo holds no
    // picture.
    if (!photo.underlyingImage().isNull()) {
        m_zoomView->updateImage_file(photo.underlyingImage());
    } else {
        m_zoomView->uddateImageWithUrl(photo.photoURL().toString());
    }
}

void PhotoBrowserZoomingPage::imageView(ImageView* imageView,
                                        LongPressRecognizer* longPressGestures)
{
    Q_UNUSED(longPressGestures)
    if (m_actionSheet) {
        // While a sheet is open, further long presses are ignored, so the remembered image view
        // stays the one that sheet was opened for.
        return;
    }
    m_pressedImageView = imageView;
    // The sheet's callback may run after the page is deleted, so it captures a guarded pointer
    // instead of this.
    QPointer<PhotoBrowserZoomingPage> self(this);
    auto* sheet =
        new ActionSheet(QStringLiteral("提示"), QStringLiteral("取消"), QStringLiteral("保存"), {},
                        [self](ActionSheet*, int buttonIndex) {
                            if (!self) {
                                return;
                            }
                            // A chosen button ends the sheet for this page.
                            self->m_actionSheet = nullptr;
                            // Only index 0 saves; any other choice just leaves the page ready for
                            // the next long press.
                            if (buttonIndex == 0) {
                                self->saveRememberedImage();
                            }
                        });
    sheet->setObjectName(QStringLiteral("saveActionSheet"));
    m_actionSheet = sheet;
    sheet->showInView(this);
}

void PhotoBrowserZoomingPage::saveRememberedImage()
{
    // The picture is read now and not when the press began, so one that finished loading while the
    // sheet was open can still be saved.
    const QImage picture = m_pressedImageView ? m_pressedImageView->image() : QImage();
    QString error;
    // A picture still loading (or whose load failed) is null, and is reported as not saved.
    if (PhotoLibrary::shared().saveImageToAlbum(picture, &error)) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("成功保存到相册"));
    } else {
        LPLOG(lcUi) << "picture not saved:" << error;
        AlertPresenter::shareInstance().showMessage(QStringLiteral("保存失败"));
    }
}

void PhotoBrowserZoomingPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_zoomView->resetViewFrame(rect());
    // A picture already shown is fitted again to the new page size.
    if (!m_zoomView->image().isNull()) {
        m_zoomView->setImageViewWithImg(m_zoomView->image());
    }
}

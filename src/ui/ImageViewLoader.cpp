#include "ui/ImageViewLoader.h"

#include "platform/ActivityIndicatorView.h"
#include "platform/ImageView.h"
#include "platform/WebImageLoading.h"
#include "platform/WebImageManager.h"
#include "ui/ImageCache.h"
#include "ui/ViewDecorations.h"

#include <QNetworkRequest>
#include <QPointer>

void ImageViewLoader::setImageWithURL(ImageView* view, const QUrl& url,
                                      const QImage& placeHolderImage,
                                      std::function<void(QImage)> finishImage)
{
    if (!view) {
        return;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "image/*");
    const quint64 ticket = WebImageLoading::beginLoad(view, url);
    const QImage cached = ImageCache::shareInstance().cachedImageForRequest(request);
    if (!cached.isNull()) {
        if (ActivityIndicatorView* spinner = ViewDecorations::spinnerOf(view)) {
            spinner->stopAnimating();
        }
        view->setImage(cached);
        return;
    }
    {
        WebImageLoading::LoaderScope scope; // the placeholder of the load just begun
        view->setImage(placeHolderImage);
    }
    if (url.isEmpty()) {
        // An earlier load still running will not stop its spinner: its reply is dropped.
        if (ActivityIndicatorView* spinner = ViewDecorations::spinnerOf(view)) {
            spinner->stopAnimating();
        }
        return;
    }
    ViewDecorations::startSpinner(view, int(ActivityIndicatorView::Style::Gray), QSize(20, 20));
    QPointer<ImageView> guard(view);
    // The manager bounds the download (60 s); the picture is cached even when the view has
    // moved on, but only the view's latest request may change it.
    WebImageManager::shared().downloadImage(
        request, nullptr, [guard, ticket, request, finishImage](QImage image) {
            if (!image.isNull()) {
                ImageCache::shareInstance().cacheImage(image, request);
            }
            if (!guard || !WebImageLoading::isCurrent(guard, ticket)) {
                return;
            }
            if (ActivityIndicatorView* spinner = ViewDecorations::spinnerOf(guard)) {
                spinner->stopAnimating();
            }
            if (finishImage) {
                finishImage(image);
            }
            if (!image.isNull() && guard) {
                guard->setImageWithFlipFromRight(image, 500);
            }
        });
}

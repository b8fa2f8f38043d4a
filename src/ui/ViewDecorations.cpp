/*
 * Loads pictures into image views and buttons, and gives views a spinner, a shadow or a no-data
 * picture. sd_setNetworkImageURLString leaves the fetching to WebImageLoading, while
 * setNetworkImageURLString asks ViewImageCache first, then downloads through WebImageManager and
 * uses a ticket to drop results a newer load has overtaken. Both show the same spinner while they
 * wait. The spinner and the no-data picture are not remembered here but found again among the
 * view's direct children, by object name and by tag.
 */
#include "ui/ViewDecorations.h"

#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/ImageNamed.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"
#include "platform/WebImageLoading.h"
#include "platform/WebImageManager.h"
#include "ui/UiPictures.h"
#include "ui/ViewImageCache.h"

#include <QGraphicsDropShadowEffect>
#include <QNetworkRequest>
#include <QPointer>

namespace
{

const char* const kSpinnerName = "GGViewLayerSpinner";
const QString kFallbackImage = QStringLiteral("InternalMessage_sendpicture");

QNetworkRequest imageRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "image/*");
    return request;
}

void stopSpinner(QWidget* view)
{
    // spinnerOf returns nullptr for a null view, so a load's callback may call this after its view
    // is gone.
    if (ActivityIndicatorView* spinner = ViewDecorations::spinnerOf(view)) {
        spinner->stopAnimating();
    }
}

} // namespace

ViewImageCache& ViewDecorations::shareInstance()
{
    return ViewImageCache::shared();
}

bool ViewDecorations::takesImages(const QWidget* view)
{
    // qobject_cast gives nullptr for a null view, so null is refused here just like an unsupported
    // type.
    return qobject_cast<const ImageView*>(view) || qobject_cast<const Button*>(view);
}

bool ViewDecorations::setViewImage(QWidget* view, const QImage& image)
{
    if (auto* imageView = qobject_cast<ImageView*>(view)) {
        imageView->setImage(image);
        return true;
    }
    if (auto* button = qobject_cast<Button*>(view)) {
        button->setImage(QPixmap::fromImage(image), Button::ControlState::Normal);
        return true;
    }
    return false;
}

ActivityIndicatorView* ViewDecorations::spinnerOf(const QWidget* view)
{
    return view ? view->findChild<ActivityIndicatorView*>(QLatin1String(kSpinnerName),
                                                          Qt::FindDirectChildrenOnly)
                : nullptr;
}

ActivityIndicatorView* ViewDecorations::startSpinner(QWidget* view, int style, const QSize& size)
{
    // One spinner per view, reused by every later load: a list cell loads once per row it
    // shows, and a new spinner each time would pile up hidden widgets in it.
    const auto wanted = ActivityIndicatorView::Style(style);
    ActivityIndicatorView* spinner = spinnerOf(view);
    // A spinner of another style is deleted at once, not later, so that spinnerOf cannot find it
    // beside its replacement.
    if (spinner && spinner->style() != wanted) {
        delete spinner;
        spinner = nullptr;
    }
    if (!spinner) {
        spinner = new ActivityIndicatorView(wanted, view);
        spinner->setObjectName(QLatin1String(kSpinnerName));
    }
    spinner->resize(size);
    // Centred for the view's present size: a view 200 wide and a spinner 80 wide give x = 60. The
    // position is worked out again only at the next start.
    spinner->move(view->width() / 2 - size.width() / 2, view->height() / 2 - size.height() / 2);
    spinner->raise();
    spinner->startAnimating();
    return spinner;
}

void ViewDecorations::sd_setNetworkImageURLString(QWidget* view, const QString& urlString,
                                                  const QString& placeHolderImageName,
                                                  std::function<void(QImage)> finishImage)
{
    initUiPictures();
    if (!takesImages(view)) {
        return;
    }
    startSpinner(view, int(ActivityIndicatorView::Style::WhiteLarge), QSize(80, 80));
    const QImage placeholder = imageNamed(placeHolderImageName).toImage();
    QPointer<QWidget> guard(view);
    // The view may be destroyed during the load. The guard then reads null and no spinner is
    // stopped, but finishImage still runs. The fallback picture is handed to finishImage and is
    // not set on the view here.
    auto done = [guard, finishImage](QImage image) {
        stopSpinner(guard);
        if (finishImage) {
            finishImage(image.isNull() ? imageNamed(kFallbackImage).toImage() : image);
        }
    };
    const QUrl url(urlString);
    if (auto* imageView = qobject_cast<ImageView*>(view)) {
        WebImageLoading::setImageWithURL(imageView, url, placeholder, done);
    } else {
        WebImageLoading::setImageWithURL(qobject_cast<Button*>(view), url, placeholder, done);
    }
}

void ViewDecorations::setNetworkImageURLString(QWidget* view, const QString& urlString,
                                               const QString& placeHolderImageName)
{
    initUiPictures();
    if (!takesImages(view)) {
        return;
    }
    const QUrl url(urlString);
    const QNetworkRequest request = imageRequest(url);
    // Every call, even one answered from the cache, supersedes the view's earlier loads.
    const quint64 ticket = WebImageLoading::beginLoad(view, url);
    const QImage cached = ViewImageCache::shared().cachedImageForRequest(request);
    if (!cached.isNull()) {
        stopSpinner(view);
        setViewImage(view, cached);
        return;
    }
    {
        WebImageLoading::LoaderScope scope; // the placeholder of the load just begun
        setViewImage(view, imageNamed(placeHolderImageName).toImage());
    }
    // Without an address the placeholder stays and nothing is fetched. The ticket taken above has
    // already superseded the view's earlier load.
    if (urlString.isEmpty()) {
        stopSpinner(view);
        return;
    }
    startSpinner(view, int(ActivityIndicatorView::Style::WhiteLarge), QSize(80, 80));
    QPointer<QWidget> guard(view);
    WebImageManager::shared().downloadImage(
        request, nullptr, [guard, ticket, request](QImage image) {
            if (!image.isNull()) {
                // Cached before the ticket check, so a picture that comes too late for its view
                // can still answer a later request.
                ViewImageCache::shared().cacheImage(image, request);
            }
            // A list cell reused for another row holds a newer ticket. The late result must
            // neither replace that row's picture nor stop its spinner.
            if (!guard || !WebImageLoading::isCurrent(guard, ticket)) {
                return;
            }
            stopSpinner(guard);
            // After a failed download the placeholder stays.
            if (!image.isNull()) {
                setViewImage(guard, image);
            }
        });
}

void ViewDecorations::setShadow(QWidget* view)
{
    if (!view) {
        return;
    }
    view->setProperty("cornerRadius", 2.0);
    // A widget has one graphics effect, and setGraphicsEffect deletes the previous one, so this
    // also replaces an opacity effect. The shadow's alpha is int(102.5) = 102, or 40 percent.
    auto* shadow = new QGraphicsDropShadowEffect(view);
    shadow->setOffset(0.01, 0.01);
    shadow->setBlurRadius(3.0);
    shadow->setColor(QColor(0, 0, 0, int(0.4 * 255 + 0.5)));
    view->setGraphicsEffect(shadow);
}

ViewController* ViewDecorations::findViewController(QWidget* view)
{
    // The walk begins at view itself, so a ViewController passed in is returned as it is.
    for (QWidget* w = view; w; w = w->parentWidget()) {
        if (auto* vc = qobject_cast<ViewController*>(w)) {
            return vc;
        }
    }
    return nullptr;
}

QWidget* ViewDecorations::noDataImageView(const QWidget* view)
{
    if (!view) {
        return nullptr;
    }
    const QList<ImageView*> children =
        view->findChildren<ImageView*>(QString(), Qt::FindDirectChildrenOnly);
    for (ImageView* child : children) {
        // A child without the tag reads as 0 and is passed over.
        if (child->property("tag").toInt() == kNoDataImageTag) {
            return child;
        }
    }
    return nullptr;
}

void ViewDecorations::showNoDataImageViewWithData(QWidget* view, const QVariantList& list)
{
    if (!view) {
        return;
    }
    showNoDataImageViewWithData(view, list, float(view->width()), float(view->height()));
}

void ViewDecorations::showNoDataImageViewWithData(QWidget* view, const QVariantList& list,
                                                  float bounds_W, float bounds_H)
{
    initUiPictures();
    if (!view) {
        return;
    }
    // The old picture goes first whether or not the list is empty, so repeated calls do not stack
    // pictures and new bounds take effect.
    delete noDataImageView(view);
    auto* table = qobject_cast<TableView*>(view);
    RefreshControl* footer = table ? table->refreshFooter() : nullptr;
    if (!list.isEmpty()) {
        if (footer) {
            footer->setVisible(true);
        }
        return;
    }
    // Half the width, in the proportion 500 to 547, centred in the bounds: 400 by 800 gives a
    // picture of 200 by 219 at (100, 291).
    const float w = bounds_W / 2;
    const float h = w / 500 * 547;
    auto* picture =
        new ImageView(imageNamed(QStringLiteral("nodatacut_1080_1920")).toImage(), view);
    picture->setContentMode(ImageView::ContentMode::AspectFit);
    picture->setProperty("tag", kNoDataImageTag);
    picture->setObjectName(QStringLiteral("noDataImageView"));
    picture->setGeometry(qRound(bounds_W / 2 - w / 2), qRound(bounds_H / 2 - h / 2), qRound(w),
                         qRound(h));
    picture->show();
    picture->raise();
    if (footer) {
        footer->setVisible(false);
    }
}

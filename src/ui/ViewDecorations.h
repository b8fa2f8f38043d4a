#pragma once
// Picture loading, shadow, owning screen and the no-data picture for any view. The loading
// operations act on image views (ImageView) and buttons (Button, normal state) only.
#include <QImage>
#include <QSize>
#include <QString>
#include <QVariantList>
#include <functional>

class ActivityIndicatorView;
class ViewImageCache;
class QWidget;
class ViewController;

class ViewDecorations
{
public:
    // Tag (property "tag") of the no-data picture inside the view it covers.
    static constexpr int kNoDataImageTag = 2345678;

    static ViewImageCache& shareInstance();

    // Through the platform loader, with a spinner while loading; finish (optional) gets the
    // picture, or "InternalMessage_sendpicture" when none could be loaded.
    static void sd_setNetworkImageURLString(QWidget* view, const QString& urlString,
                                            const QString& placeHolderImageName,
                                            std::function<void(QImage)> finishImage = {});
    // Fetches by itself and keeps the picture in ViewImageCache.
    static void setNetworkImageURLString(QWidget* view, const QString& urlString,
                                         const QString& placeHolderImageName);

    // Corner radius 2 and a light shadow; the contents are not clipped.
    static void setShadow(QWidget* view);
    // The screen holding view (walking up from its parent), or nullptr.
    static ViewController* findViewController(QWidget* view);

    // Shows the no-data picture over view when list is empty, removes it otherwise; a table
    // view's pull-up footer is hidden while the picture shows.
    static void showNoDataImageViewWithData(QWidget* view, const QVariantList& list);
    static void showNoDataImageViewWithData(QWidget* view, const QVariantList& list, float bounds_W,
                                            float bounds_H);
    // The no-data picture now shown in view, or nullptr.
    static QWidget* noDataImageView(const QWidget* view);

    // The view's loading spinner (one per view, reused across loads), or nullptr.
    static ActivityIndicatorView* spinnerOf(const QWidget* view);
    // The view's spinner in style and size, centred on the view and started.
    static ActivityIndicatorView* startSpinner(QWidget* view, int style, const QSize& size);
    // Shows image in an ImageView, or as a Button's normal-state picture; false for other views.
    static bool setViewImage(QWidget* view, const QImage& image);
    static bool takesImages(const QWidget* view);
};

#pragma once
// Loads web pictures into views through WebImageManager: the placeholder at once, then the
// picture. Each view remembers the address it asked for last, so a reply for an older
// address (a reused list cell) never lands on it, and a view deleted first is not touched.
// A local picture set on an ImageView or a Button afterwards voids the pending load: a reused
// row that shows its own default picture keeps it when the earlier row's picture arrives.
#include <QImage>
#include <QUrl>
#include <functional>

class Button;
class ImageView;
class QWidget;

class WebImageLoading
{
public:
    using Done = std::function<void(QImage image)>;
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // done (optional) gets the loaded picture, or a null one when it failed; it is not
    // called when the view has asked for another address meanwhile or is gone.
    static void setImageWithURL(ImageView* view, const QUrl& url, const QImage& placeholder,
                                Done done = {}, Progress progress = {});
    // The same into the button's picture for its normal state.
    static void setImageWithURL(Button* button, const QUrl& url, const QImage& placeholder,
                                Done done = {}, Progress progress = {});
    // The same into the button's background picture for its normal state.
    static void setBackgroundImageWithURL(Button* button, const QUrl& url,
                                          const QImage& placeholder, Done done = {},
                                          Progress progress = {});

    // The per-view bookkeeping, for loaders with caches of their own: beginLoad records url as
    // the view's latest request and returns its ticket; isCurrent tells whether that ticket is
    // still the latest one of the view.
    static quint64 beginLoad(QWidget* view, const QUrl& url);
    static bool isCurrent(const QWidget* view, quint64 ticket);
    // The address the view asked for last (empty when none).
    static QUrl currentURL(const QWidget* view);

    // Where a button's load puts its picture: a local picture voids a load of its own slot.
    enum class Slot { Image, Background };
    // Drops the view's pending load (of that slot, for a button) so its picture never lands.
    // ImageView::setImage and Button's normal-state setters call it; pictures that a loader
    // sets itself are set within a LoaderScope and void nothing.
    static void voidPending(QWidget* view, Slot slot = Slot::Image);

    // While one lives, pictures set on views come from a loader (a placeholder or the loaded
    // picture) rather than from the view's owner.
    class LoaderScope
    {
    public:
        LoaderScope();
        ~LoaderScope();
        LoaderScope(const LoaderScope&) = delete;
        LoaderScope& operator=(const LoaderScope&) = delete;
    };
};

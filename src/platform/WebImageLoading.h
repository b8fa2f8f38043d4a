#pragma once
// Loads web pictures into views through WebImageManager: the placeholder at once, then the
// picture. Each view remembers the address it asked for last, so a reply for an older
// address (a reused list cell) never lands on it, and a view deleted first is not touched.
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
};

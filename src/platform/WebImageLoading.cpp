/*
 * Shows a placeholder in a view at once and the web picture later, provided the view still wants
 * it. The state lives in dynamic properties of the view: a ticket that grows with each request,
 * the latest address and the slot the picture goes to. The setters put the placeholder in place
 * and then call load, which takes a ticket and has each callback from WebImageManager compare it
 * before acting. A depth counter tells voidPending whether a picture comes from a loader or from
 * the view's owner.
 */
#include "platform/WebImageLoading.h"

#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/WebImageManager.h"

#include <QPointer>
#include <QWidget>

namespace
{

const char* const kTicketProperty = "_lp_webImageTicket";
const char* const kURLProperty = "_lp_webImageURL";
const char* const kSlotProperty = "_lp_webImageSlot";
// Pictures are only set on the main thread: one depth counter serves every loader.
int g_loaderDepth = 0;

// Loads url for view and hands the picture to show (on the main thread) only while the view
// is alive and url is still the latest address it asked for.
void load(QWidget* view, const QUrl& url, const std::function<void(const QImage&)>& show,
          WebImageLoading::Done done, WebImageLoading::Progress progress,
          WebImageLoading::Slot slot = WebImageLoading::Slot::Image)
{
    const quint64 ticket = WebImageLoading::beginLoad(view, url);
    // Written after beginLoad, which resets the slot to Image; in the other order a background
    // load would be recorded as an Image one.
    view->setProperty(kSlotProperty, int(slot));
    QPointer<QWidget> guard(view);
    WebImageLoading::Progress guardedProgress;
    if (progress) {
        guardedProgress = [guard, ticket, progress](qint64 received, qint64 total) {
            if (guard && WebImageLoading::isCurrent(guard, ticket)) {
                progress(received, total);
            }
        };
    }
    // A memory hit runs the callback before loadImage returns, so ticket and slot must be in place
    // by now.
    WebImageManager::shared().loadImage(
        url, view,
        [guard, ticket, show, done](QImage image, bool) {
            if (!guard || !WebImageLoading::isCurrent(guard, ticket)) {
                return;
            }
            if (!image.isNull()) {
                // Keeps the setter that show calls from voiding the request being answered. The
                // scope ends before done runs, so a picture set there counts as the owner's. A
                // null picture skips show and leaves the placeholder.
                WebImageLoading::LoaderScope scope;
                show(image);
            }
            if (done) {
                done(image);
            }
        },
        guardedProgress);
}

} // namespace

quint64 WebImageLoading::beginLoad(QWidget* view, const QUrl& url)
{
    // An unset property reads as 0, so the first ticket is 1. If a cell asks for A (1) and then B
    // (2), A's late reply compares 1 with 2 and is dropped.
    const quint64 ticket = view->property(kTicketProperty).toULongLong() + 1;
    view->setProperty(kTicketProperty, ticket);
    view->setProperty(kURLProperty, url);
    view->setProperty(kSlotProperty, int(Slot::Image));
    return ticket;
}

void WebImageLoading::voidPending(QWidget* view, Slot slot)
{
    if (!view || g_loaderDepth > 0 || currentURL(view).isEmpty() ||
        view->property(kSlotProperty).toInt() != int(slot)) {
        return; // nothing of that slot on its way, or the loader itself sets the picture
    }
    // Takes a new ticket with an empty address: the old reply no longer matches, and later calls
    // return early. The download itself goes on.
    beginLoad(view, QUrl());
}

WebImageLoading::LoaderScope::LoaderScope()
{
    ++g_loaderDepth;
}

WebImageLoading::LoaderScope::~LoaderScope()
{
    --g_loaderDepth;
}

bool WebImageLoading::isCurrent(const QWidget* view, quint64 ticket)
{
    return view && view->property(kTicketProperty).toULongLong() == ticket;
}

QUrl WebImageLoading::currentURL(const QWidget* view)
{
    return view ? view->property(kURLProperty).toUrl() : QUrl();
}

void WebImageLoading::setImageWithURL(ImageView* view, const QUrl& url, const QImage& placeholder,
                                      Done done, Progress progress)
{
    if (!view) {
        return;
    }
    // The placeholder goes in before load: a picture found in memory is set during load, and a
    // later placeholder would cover it.
    view->setImage(placeholder);
    QPointer<ImageView> target(view);
    load(
        view, url,
        [target](const QImage& image) {
            if (target) {
                target->setImage(image);
            }
        },
        std::move(done), std::move(progress));
}

void WebImageLoading::setImageWithURL(Button* button, const QUrl& url, const QImage& placeholder,
                                      Done done, Progress progress)
{
    if (!button) {
        return;
    }
    button->setImage(QPixmap::fromImage(placeholder), Button::ControlState::Normal);
    QPointer<Button> target(button);
    load(
        button, url,
        [target](const QImage& image) {
            if (target) {
                target->setImage(QPixmap::fromImage(image), Button::ControlState::Normal);
            }
        },
        std::move(done), std::move(progress));
}

void WebImageLoading::setBackgroundImageWithURL(Button* button, const QUrl& url,
                                                const QImage& placeholder, Done done,
                                                Progress progress)
{
    if (!button) {
        return;
    }
    button->setBackgroundImage(QPixmap::fromImage(placeholder), Button::ControlState::Normal);
    QPointer<Button> target(button);
    // Both slots of a button share one ticket, so this also supersedes an image load still on its
    // way.
    load(
        button, url,
        [target](const QImage& image) {
            if (target) {
                target->setBackgroundImage(QPixmap::fromImage(image), Button::ControlState::Normal);
            }
        },
        std::move(done), std::move(progress), Slot::Background);
}

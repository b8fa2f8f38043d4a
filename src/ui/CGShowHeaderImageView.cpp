/*
 * Opens a zoom overlay across the window for a header picture, given as an address or an image.
 * showHeaderImageViewWithUrl() lays a button over a view, whose click leads to
 * showHeaderImageWithButton(). That method and the two direct entries share openOverlay(), and
 * hand the picture over only once the overlay exists.
 */
#include "ui/CGShowHeaderImageView.h"

#include "ui/GGButton.h"
#include "ui/KL_ImagesZoomController.h"
#include "uicore/XZAlertView.h"

#include <QPointer>

GGButton* CGShowHeaderImageView::showHeaderImageViewWithUrl(QWidget* view, const QString& url)
{
    if (!view) {
        return nullptr;
    }
    auto* button = new GGButton(view);
    button->setObjectName(QStringLiteral("showHeaderImageButton"));
    // The view owns the button, but its size is read only once, so the view needs its final size
    // before this call.
    button->setGeometry(view->rect());
    button->setButtonID(url);
    QPointer<QWidget> guardedView(view);
    // The address is read from the button at click time, so a later setButtonID() changes what
    // opens.
    QObject::connect(button, &GGButton::clicked, button, [guardedView, button] {
        if (guardedView) {
            showHeaderImageWithButton(guardedView, button);
        }
    });
    button->show();
    button->raise();
    return button;
}

KL_ImagesZoomController* CGShowHeaderImageView::showHeaderImageWithButton(QWidget* view,
                                                                          GGButton* button)
{
    if (!button || button->buttonID().isEmpty()) {
        XZAlertView::shareInstance().showMessage(noBigHeaderImageMessage());
        return nullptr;
    }
    KL_ImagesZoomController* overlay = openOverlay(view, 0);
    if (overlay) {
        overlay->updateImageString(button->buttonID(), 0);
    }
    return overlay;
}

KL_ImagesZoomController* CGShowHeaderImageView::showHeaderImageWithUrl(QWidget* view,
                                                                       const QString& url)
{
    // Addresses of up to four characters, such as a bare "http", count as no picture; the button
    // path refuses only an empty one.
    if (url.size() <= 4) {
        XZAlertView::shareInstance().showMessage(noBigHeaderImageMessage());
        return nullptr;
    }
    KL_ImagesZoomController* overlay = openOverlay(view, 0);
    if (overlay) {
        overlay->updateImageString(url, 0);
    }
    return overlay;
}

KL_ImagesZoomController* CGShowHeaderImageView::showHeaderImageWithImage(QWidget* view,
                                                                         const QImage& image)
{
    // Type 1 goes with an image handed over directly, 0 with an address.
    KL_ImagesZoomController* overlay = openOverlay(view, 1);
    if (overlay) {
        overlay->setImgs({QVariant::fromValue(image)});
    }
    return overlay;
}

KL_ImagesZoomController* CGShowHeaderImageView::openOverlay(QWidget* view, int type)
{
    if (!view || !view->window()) {
        return nullptr;
    }
    QWidget* window = view->window();
    // The window is the overlay's parent and owns it, so the rectangle starts at the window's own
    // origin.
    auto* overlay = new KL_ImagesZoomController(QRect(QPoint(0, 0), window->size()), QSizeF(0, 0),
                                                type, window);
    overlay->setBackgroundColor(QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.8f));
    overlay->show();
    overlay->raise();
    // The view's frame in the window's coordinates; a view that is the window grows from
    // the whole window.
    const QRect from =
        view == window ? window->rect() : QRect(view->mapTo(window, QPoint(0, 0)), view->size());
    overlay->growFromRect(from);
    return overlay;
}

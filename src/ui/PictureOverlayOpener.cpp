/*
 * Opens a picture overlay across the whole window of a given view and lets it grow from that
 * view's place. The address-based calls first turn away missing or too short addresses with a
 * message; then openOverlay creates and shows the overlay, and the caller hands it the address or
 * picture. A transparent button laid over a view leads a tap into the same path.
 */
#include "ui/PictureOverlayOpener.h"

#include "ui/DataButton.h"
#include "ui/PictureZoomOverlay.h"
#include "uicore/AlertPresenter.h"

#include <QPointer>

DataButton* PictureOverlayOpener::showHeaderImageViewWithUrl(QWidget* view, const QString& url)
{
    if (!view) {
        return nullptr;
    }
    auto* button = new DataButton(view);
    button->setObjectName(QStringLiteral("showHeaderImageButton"));
    // The size is taken once, so the view should already have its final size when this is called.
    button->setGeometry(view->rect());
    button->setButtonID(url);
    QPointer<QWidget> guardedView(view);
    // The button is also the connection's context, so the handler cannot run after the button is
    // gone and its plain pointer stays valid.
    QObject::connect(button, &DataButton::clicked, button, [guardedView, button] {
        if (guardedView) {
            showHeaderImageWithButton(guardedView, button);
        }
    });
    // A child added to a view that is already visible stays hidden until shown; raising it puts it
    // above its siblings so it receives the taps.
    button->show();
    button->raise();
    return button;
}

PictureZoomOverlay* PictureOverlayOpener::showHeaderImageWithButton(QWidget* view,
                                                                    DataButton* button)
{
    if (!button || button->buttonID().isEmpty()) {
        AlertPresenter::shareInstance().showMessage(noBigHeaderImageMessage());
        return nullptr;
    }
    PictureZoomOverlay* overlay = openOverlay(view, 0);
    if (overlay) {
        overlay->updateImageString(button->buttonID(), 0);
    }
    return overlay;
}

PictureZoomOverlay* PictureOverlayOpener::showHeaderImageWithUrl(QWidget* view, const QString& url)
{
    if (url.size() <= 4) {
        AlertPresenter::shareInstance().showMessage(noBigHeaderImageMessage());
        return nullptr;
    }
    PictureZoomOverlay* overlay = openOverlay(view, 0);
    if (overlay) {
        overlay->updateImageString(url, 0);
    }
    return overlay;
}

PictureZoomOverlay* PictureOverlayOpener::showHeaderImageWithImage(QWidget* view,
                                                                   const QImage& image)
{
    // A picture at hand opens the overlay with type 1, whereas both address paths pass 0.
    PictureZoomOverlay* overlay = openOverlay(view, 1);
    if (overlay) {
        overlay->setImgs({QVariant::fromValue(image)});
    }
    return overlay;
}

PictureZoomOverlay* PictureOverlayOpener::openOverlay(QWidget* view, int type)
{
    if (!view || !view->window()) {
        return nullptr;
    }
    QWidget* window = view->window();
    // The window becomes the parent, so it owns the overlay, and the overlay's rectangle is in
    // window coordinates, the same ones used for the starting frame below.
    auto* overlay =
        new PictureZoomOverlay(QRect(QPoint(0, 0), window->size()), QSizeF(0, 0), type, window);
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

/*
 * Rounds a button, puts the default head on it and then either starts loading the picture or
 * replaces a pending load with an empty one.
 */
#include "app/home/AvatarLoader.h"
#include "app/home/HomeImages.h"
#include "platform/Button.h"
#include "platform/WebImageLoading.h"
#include <QRegion>
#include <QUrl>

void AvatarLoader::showAvatar(Button* button, const QString& address)
{
    if (!button) {
        return;
    }
    // The mask is cut from the present size and does not follow a later resize, so size the button
    // first.
    button->setMask(QRegion(button->rect(), QRegion::Ellipse));
    const QPixmap placeholder = HomeImages::defaultHead(button->width());
    button->setBackgroundImage(placeholder, Button::ControlState::Normal);
    if (address.isEmpty()) {
        WebImageLoading::beginLoad(button, QUrl()); // an older load must not land now
        return;
    }
    WebImageLoading::setBackgroundImageWithURL(button, QUrl(address), placeholder.toImage());
}

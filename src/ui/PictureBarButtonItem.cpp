#include "ui/PictureBarButtonItem.h"

#include "platform/BarButtonItem.h"
#include "platform/Button.h"

BarButtonItem* PictureBarButtonItem::itemWithImage(const QPixmap& image,
                                                   const QPixmap& higlightedImage,
                                                   std::function<void()> action, QObject* parent)
{
    // Unlike a zero-sized button that shows nothing, the button gets both pictures and the
    // size of the first, so the item can be seen and tapped.
    auto* button = new Button();
    button->setImage(image, Button::ControlState::Normal);
    button->setImage(higlightedImage, Button::ControlState::Highlighted);
    button->resize(image.isNull() ? QSize(0, 0) : image.deviceIndependentSize().toSize());
    auto* item = new BarButtonItem(button, parent);
    QObject::connect(button, &Button::clicked, item, [action] {
        if (action) {
            action();
        }
    });
    return item;
}

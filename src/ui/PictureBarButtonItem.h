#pragma once
// A bar item holding a picture button that runs an action when tapped.
#include <QPixmap>
#include <functional>

class BarButtonItem;
class QObject;

class PictureBarButtonItem
{
public:
    static BarButtonItem* itemWithImage(const QPixmap& image, const QPixmap& higlightedImage,
                                        std::function<void()> action, QObject* parent = nullptr);
};

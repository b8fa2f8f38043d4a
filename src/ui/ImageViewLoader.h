#pragma once
// Loads a picture into an image view by itself, keeping it in ImageCache, with a grey spinner
// while loading and a flip when the picture arrives.
#include <QImage>
#include <QUrl>
#include <functional>

class ImageView;

class ImageViewLoader
{
public:
    // finishImage (optional) gets the picture, or a null one when the load failed; it is not
    // called when the picture came from the cache.
    static void setImageWithURL(ImageView* view, const QUrl& url, const QImage& placeHolderImage,
                                std::function<void(QImage)> finishImage = {});
};

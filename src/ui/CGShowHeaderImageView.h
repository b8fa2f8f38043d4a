#pragma once
// How any view opens the picture overlay: over a tapped avatar button, from an address text
// (several pages when it holds commas), or on a picture at hand.
#include <QImage>
#include <QString>

class GGButton;
class KL_ImagesZoomController;
class QWidget;

class CGShowHeaderImageView
{
public:
    CGShowHeaderImageView() = delete;

    // Covers view with a transparent button carrying the address; tapping it opens the overlay.
    static GGButton* showHeaderImageViewWithUrl(QWidget* view, const QString& url);
    // "该用户暂无头像大图" when the button carries no address; else the overlay for it.
    static KL_ImagesZoomController* showHeaderImageWithButton(QWidget* view, GGButton* button);
    // "该用户暂无头像大图" for a text of 4 characters or fewer; else the overlay for it.
    static KL_ImagesZoomController* showHeaderImageWithUrl(QWidget* view, const QString& url);
    static KL_ImagesZoomController* showHeaderImageWithImage(QWidget* view, const QImage& image);

    static QString noBigHeaderImageMessage() { return QStringLiteral("该用户暂无头像大图"); }

private:
    static KL_ImagesZoomController* openOverlay(QWidget* view, int type);
};

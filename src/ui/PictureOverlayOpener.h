#pragma once
// How any view opens the picture overlay: over a tapped avatar button, from an address text
// (several pages when it holds commas), or on a picture at hand.
#include <QImage>
#include <QString>

class DataButton;
class PictureZoomOverlay;
class QWidget;

class PictureOverlayOpener
{
public:
    PictureOverlayOpener() = delete;

    // Covers view with a transparent button carrying the address; tapping it opens the overlay.
    static DataButton* showHeaderImageViewWithUrl(QWidget* view, const QString& url);
    // "该用户暂无头像大图" when the button carries no address; else the overlay for it.
    static PictureZoomOverlay* showHeaderImageWithButton(QWidget* view, DataButton* button);
    // "该用户暂无头像大图" for a text of 4 characters or fewer; else the overlay for it.
    static PictureZoomOverlay* showHeaderImageWithUrl(QWidget* view, const QString& url);
    static PictureZoomOverlay* showHeaderImageWithImage(QWidget* view, const QImage& image);

    static QString noBigHeaderImageMessage() { return QStringLiteral("该用户暂无头像大图"); }

private:
    static PictureZoomOverlay* openOverlay(QWidget* view, int type);
};

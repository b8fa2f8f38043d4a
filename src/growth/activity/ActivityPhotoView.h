#pragma once
// The picture area of an activity's detail: the first picture, a mark when there are more,
// and, on a tap of the picture, the photo browser over all of them from the first.
#include "ui/PhotoBrowser.h"

#include <QStringList>
#include <QWidget>

class ImageView;
class QLabel;

class ActivityPhotoView : public QWidget, public PhotoBrowserDataSource
{
    Q_OBJECT
public:
    explicit ActivityPhotoView(QWidget* parent = nullptr);

    // The full-size addresses; the first is shown, the mark only with two or more.
    void setPhotoImageViews(const QStringList& urls);
    void setThumbPics(const QStringList& urls) { m_thumbPics = urls; }
    QStringList photoImageViews() const { return m_photoImageViews; }
    QStringList thumbPics() const { return m_thumbPics; }

    ImageView* firstImageView() const { return m_firstImageView; }
    QLabel* showLabel() const { return m_showLabel; }

    // Opens the browser on the first picture.
    PhotoBrowser* teat();

    int numberOfPhotosInPhotoBrowser(PhotoBrowser* browser) override;
    std::optional<PhotoBrowserPhoto> photoAtIndex(PhotoBrowser* browser, int index) override;
    std::optional<PhotoBrowserPhoto> thumbPhotoAtIndex(PhotoBrowser* browser, int index) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ImageView* m_firstImageView;
    QLabel* m_showLabel;
    QStringList m_photoImageViews;
    QStringList m_thumbPics;
};

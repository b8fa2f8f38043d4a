#pragma once
// One zoomable picture: a scroll view zooming a container between 1x and 5x, a double tap
// that steps the zoom, a single tap that closes whatever shows the view, and a load from a
// web address with a percentage and a "重新加载" button when it fails.
#include "platform/ImageView.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSizeF>
#include <QWidget>
#include <functional>

class ZoomImageCache;
class QTimer;
class ZoomScrollView;

class ZoomablePictureView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kMinimumZoomScale = 1.0;
    static constexpr qreal kMaximumZoomScale = 5.0;

    explicit ZoomablePictureView(QWidget* parent = nullptr);
    ZoomablePictureView(const QRect& frame, QWidget* parent);

    ZoomScrollView* scrollView() const { return m_scrollView; }
    QWidget* containerView() const { return m_containerView; }
    ImageView* imageView() const { return m_imageView; }

    QImage image() const;
    // Makes the image view (clipping) when there is none.
    void setImage(const QImage& image);
    // True while the picture is zoomed away from the minimum.
    bool isViewing() const;

    // Sets the frame, then gives the scroll view and the container the new bounds.
    void resetViewFrame(const QRect& frame);
    // A picture of the program's resources by name.
    void updateImage(const QString& imageName);
    void updateImage_file(const QImage& image);
    // Clears the picture and loads the address text (the name is spelled so by its callers).
    void uddateImageWithUrl(const QString& urlString);
    // The reload button's action: removes the button and loads the remembered address again.
    void reloadImage(QObject* sender = nullptr);
    // The callback a single tap calls.
    void dismissSelf(std::function<void()> dismiss);

    void setImageViewWithImg(const QImage& image);
    // Fits original into max: never enlarged; a larger one fitted to max's width, or to its
    // height when that width makes it too high. A size of 0 or less gives a zero size.
    static QSizeF newSizeByoriginalSize(const QSizeF& originalSize, const QSizeF& maxSize);
    float getImgWidthFactor() const;
    float getImgHeightFactor() const;

    // The scroll view's delegate.
    QWidget* viewForZoomingInScrollView(ZoomScrollView* scrollView) const;
    void scrollViewDidZoom(ZoomScrollView* scrollView);

    // A double tap steps the zoom (1, 2.5, 5, 1 with the default limits); a single tap calls
    // the dismiss callback.
    void TapsAction(int numberOfTaps);

    // The shared request-address picture cache (the overlay itself does not use it).
    static ZoomImageCache& shareInstance();

    // The address text of the current or last load.
    QString imageUrlString() const { return m_urlString; }
    // What a load shows while it runs or after it failed (nullptr when not shown).
    QWidget* spinner() const { return m_spinner; }
    QLabel* progressLabel() const { return m_progressLabel; }
    QPushButton* reloadButton() const { return m_reloadButton; }
    bool isLoading() const { return m_spinner != nullptr; }

    // The label text for a progress report: "0%" while the size is unknown, else the share
    // received, without decimals.
    static QString progressText(qint64 receivedSize, qint64 expectedSize);

signals:
    // A load ended: with a picture (ok) or without one.
    void imageLoadFinished(bool ok);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build();
    void startLoad();
    void endLoad(const QImage& image);
    void removeLoadingViews();
    void zoomBy(qreal factor);

    ZoomScrollView* m_scrollView = nullptr;
    QWidget* m_containerView = nullptr;
    QPointer<ImageView> m_imageView;
    QPointer<QWidget> m_spinner;
    QPointer<QLabel> m_progressLabel;
    QPointer<QPushButton> m_reloadButton;
    QString m_urlString;
    std::function<void()> m_dismiss;
    // Tells the current load from an older one whose reply comes late.
    quint64 m_loadGeneration = 0;

    // Taps and drags on the container.
    QTimer* m_singleTapTimer = nullptr;
    bool m_pressed = false;
    bool m_moved = false;
    bool m_panning = false;
    bool m_afterDoubleClick = false;
    QPointF m_pressPos;
    QPointF m_pressOffset;
};

#pragma once
// One page of the photo browser: a zoomable picture, loaded from its address or given, whose
// image view reports long presses; a long press offers "保存" to the photo album.
#include "platform/ActionSheet.h"
#include "platform/ImageView.h"
#include "ui/PhotoBrowser.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class ZoomablePictureView;
class LongPressRecognizer;

class PhotoBrowserZoomingPage : public QWidget
{
    Q_OBJECT
public:
    explicit PhotoBrowserZoomingPage(QWidget* parent = nullptr);

    void setPhoto(const PhotoBrowserPhoto& photo);
    PhotoBrowserPhoto photo() const { return m_photo; }
    ZoomablePictureView* zoomView() const { return m_zoomView; }
    // The image view of the picture (the one whose long presses are reported).
    ImageView* imageView() const;
    LongPressRecognizer* longPressRecognizer() const { return m_longPress; }

    // The image view's delegate call: a long press began on it. Remembers the image view
    // and shows the "提示" sheet with "保存" and "取消".
    void imageView(ImageView* imageView, LongPressRecognizer* longPressGestures);
    // The sheet on screen, or nullptr.
    ActionSheet* actionSheet() const { return m_actionSheet; }

    // A single tap on the picture (the browser shows or hides its controls).
    std::function<void()> singleTapped;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void saveRememberedImage();

    PhotoBrowserPhoto m_photo;
    ZoomablePictureView* m_zoomView;
    LongPressRecognizer* m_longPress;
    QPointer<ImageView> m_pressedImageView;
    QPointer<ActionSheet> m_actionSheet;
};

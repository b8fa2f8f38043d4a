#pragma once
// The player's overlay: for parents the info line, full screen and snapshot; for teachers also
// the four direction buttons and the previous and next camera views, which react to taps.
#include <QWidget>
#include <functional>

class Button;
class QGraphicsOpacityEffect;
class QLabel;
class QVariantAnimation;

enum VideoToolbarButtonType {
    VideoToolbarButtonTypeScaleToMax = 0,
    VideoToolbarButtonTypeShotScreen = 1,
    VideoToolbarButtonTypeControlUp = 2,
    VideoToolbarButtonTypeControlDown = 3,
    VideoToolbarButtonTypeControlLeft = 4,
    VideoToolbarButtonTypeControlRight = 5,
    VideoToolbarButtonTypeControlToPreviousVideo = 6,
    VideoToolbarButtonTypeControlToNextVideo = 7,
    VideoToolbarButtonTypeOther = 8,
};

class VideoToolbar : public QWidget
{
    Q_OBJECT
public:
    using ActionBlock = std::function<void(VideoToolbarButtonType type)>;

    // identityType 1: the teachers' variant; anything else the parents'.
    static VideoToolbar* instanceWithIdentityType(int identityType, QWidget* parent);

    int identityType() const { return m_identityType; }
    void buttonActionWithBlock(ActionBlock block) { m_block = std::move(block); }
    // Fades in (true) or out (false) over 0.2 s; a faded-out toolbar takes no clicks.
    void display(bool show);
    bool isShown() const { return m_shown; }
    void setInfoText(const QString& text);
    void buttonAction(QObject* sender);

    QWidget* previousVideoView() const { return m_previousVideoView; }
    QWidget* nextVideoView() const { return m_nextVideoView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    VideoToolbar(int identityType, QWidget* parent);
    Button* makeButton(const QString& objectName, const QString& title);
    void layoutChildren();

    int m_identityType = 0;
    ActionBlock m_block;
    bool m_shown = true;
    QLabel* m_infoLabel = nullptr;
    Button* m_scaleToMaxBtn = nullptr;
    Button* m_shotScreenBtn = nullptr;
    Button* m_upBtn = nullptr;
    Button* m_downBtn = nullptr;
    Button* m_leftBtn = nullptr;
    Button* m_rightBtn = nullptr;
    QWidget* m_previousVideoView = nullptr;
    QWidget* m_nextVideoView = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QVariantAnimation* m_fade = nullptr;
};

#pragma once
// The overlay in the middle of the voice-chat screen while the talk button is held: the level
// and time animations with a seconds counter, the cancel picture and the too-short picture.
// It decides nothing; the recording screen calls it at each step of the gesture.
#include "ui/AnimatedImageView.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

class TalkOverlayView : public QWidget
{
    Q_OBJECT
public:
    explicit TalkOverlayView(QWidget* parent = nullptr);

    // A new overlay as laid out for the screens (hidden parts, "0s").
    static TalkOverlayView* getTipsView(QWidget* parent = nullptr);

    AnimatedImageView* voiceImageView() const { return m_voiceImageView; }
    AnimatedImageView* timeImageView() const { return m_timeImageView; }
    QLabel* timeLbl() const { return m_timeLbl; }

    void awakeFromNib();
    void startAnimation();
    void stopAnimation();
    void showCancelImage();
    void showShortImage();
    void setTime(int seconds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AnimatedImageView* m_voiceImageView;
    AnimatedImageView* m_timeImageView;
    QLabel* m_timeLbl;
    QTimer m_hideShort;
};

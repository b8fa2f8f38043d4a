#pragma once
// A button's picture turned about its centre: to an angle over a given time, or round and
// round until stopped. The button keeps its size; only the picture it shows is drawn turned.
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>

class Button;

class TurningPicture : public QObject
{
    Q_OBJECT
public:
    // Which of the button's pictures turns.
    enum class Slot { Image, Background };

    TurningPicture(Button* button, const QPixmap& picture, Slot slot);

    // Turns from where the picture stands to degrees (clockwise) in ms; at once when screen
    // animations are off.
    void turnTo(qreal degrees, int ms);
    // One whole turn every msPerTurn, one turn after another, until stop().
    void spin(int msPerTurn);
    // Ends a spin; the picture stands upright again.
    void stop();
    bool isSpinning() const;
    // The angle the picture is drawn at now, in degrees.
    qreal angle() const { return m_angle; }

private:
    void show(qreal degrees);

    QPointer<Button> m_button;
    QPixmap m_picture;
    Slot m_slot;
    qreal m_angle = 0;
    bool m_spinning = false;
    QVariantAnimation m_animation;
};

/*
 * Redraws a picture at an angle and puts the result on a button, either once or for each step of
 * an animation. One animation object serves both turnTo() and spin(), so each stops what is
 * running and sets the loop count, easing and range afresh. The drawing goes through show(), which
 * also records the angle that the next turn starts from.
 */
#include "location/screen/TurningPicture.h"

#include "platform/Button.h"
#include "platform/ViewController.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// As a child of the button it is deleted with it; the picture is put on the button at once,
// upright.
TurningPicture::TurningPicture(Button* button, const QPixmap& picture, Slot slot)
    : QObject(button), m_button(button), m_picture(picture), m_slot(slot)
{
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { show(value.toReal()); });
    show(0);
}

void TurningPicture::turnTo(qreal degrees, int ms)
{
    m_animation.stop();
    m_spinning = false;
    if (ms <= 0 || !ViewController::areAnimationsEnabled() || qFuzzyCompare(degrees, m_angle)) {
        show(degrees);
        return;
    }
    m_animation.setLoopCount(1);
    m_animation.setEasingCurve(QEasingCurve::InOutQuad);
    m_animation.setDuration(ms);
    // The turn covers the plain difference in numbers, not the shortest way: from 350 to 0 it goes
    // back through 350 degrees.
    m_animation.setStartValue(m_angle);
    m_animation.setEndValue(degrees);
    m_animation.start();
}

void TurningPicture::spin(int msPerTurn)
{
    // A repeated call leaves the running spin as it is, and its new msPerTurn is not taken up.
    if (m_spinning) {
        return;
    }
    m_animation.stop();
    m_spinning = true;
    // Each turn starts where the last one ended, so the picture never jumps.
    const qreal from = std::fmod(m_angle, 360.0);
    m_animation.setLoopCount(-1);
    m_animation.setEasingCurve(QEasingCurve::Linear);
    m_animation.setDuration(std::max(1, msPerTurn));
    m_animation.setStartValue(from);
    // A picture standing at 405 counts as 45 and runs from 45 to 405, which look the same, so the
    // loop's restart can't be seen.
    m_animation.setEndValue(from + 360.0);
    m_animation.start();
}

void TurningPicture::stop()
{
    m_animation.stop();
    m_spinning = false;
    show(0);
}

bool TurningPicture::isSpinning() const
{
    return m_spinning;
}

void TurningPicture::show(qreal degrees)
{
    m_angle = degrees;
    if (!m_button) {
        return;
    }
    QPixmap turned(m_picture.size());
    turned.setDevicePixelRatio(m_picture.devicePixelRatio());
    turned.fill(Qt::transparent);
    {
        QPainter p(&turned);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        // The painter works in device-independent units here, so the centre must too: 112 by 104
        // pixels at ratio 2 turn about 28, 26.
        const QSizeF size = m_picture.deviceIndependentSize();
        p.translate(size.width() / 2.0, size.height() / 2.0);
        p.rotate(degrees);
        p.translate(-size.width() / 2.0, -size.height() / 2.0);
        p.drawPixmap(0, 0, m_picture);
    }
    // Each of these states gets the turned picture, or a press or selection could bring back one
    // at another angle.
    for (const auto state : {Button::ControlState::Normal, Button::ControlState::Highlighted,
                             Button::ControlState::Selected}) {
        if (m_slot == Slot::Image) {
            m_button->setImage(turned, state);
        } else {
            m_button->setBackgroundImage(turned, state);
        }
    }
}

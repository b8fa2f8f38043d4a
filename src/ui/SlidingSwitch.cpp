/*
 * Paints a switch by hand and keeps its on/off flag in a child button that receives no mouse
 * input. A tap, a drag or the space key ends in btnClicked, which flips that flag, starts the
 * slide through changeStatus and then reports to the delegate. The slide only moves m_thumbOffset,
 * from which paintEvent derives the thumb and the coloured areas on both sides of it. setStatus
 * takes a shorter way, with neither slide nor report.
 */
#include "ui/SlidingSwitch.h"

#include "platform/Button.h"
#include "platform/ImageNamed.h"
#include "ui/SwitchGesture.h"
#include "ui/Theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace
{
constexpr int kSlideMs = 500;
// How far the thumb moves to the right when on.
constexpr qreal kThumbTravel = 20;
constexpr QSize kLaidOutSize(50, 26);
constexpr qreal kInset = 2;
constexpr qreal kSwitchCornerRadius = 4;
const QColor kOnBorder(37, 192, 96);
} // namespace

SlidingSwitch* SlidingSwitch::wkSwitch(QWidget* parent)
{
    auto* s = new SlidingSwitch(parent);
    s->resize(kLaidOutSize);
    return s;
}

SlidingSwitch::SlidingSwitch(QWidget* parent)
    : QWidget(parent), m_touchBtn(new Button(this)), m_animation(new QVariantAnimation(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The switch reads the gestures itself (taps and drags) and acts through the button.
    m_touchBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_touchBtn->setFocusPolicy(Qt::NoFocus);
    m_touchBtn->setGeometry(rect());
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_thumbOffset = v.toReal();
        update();
    });
}

SlidingSwitch::~SlidingSwitch()
{
    // The animation is a child and is deleted only after this body has run; with the link cut, no
    // late step can reach a half-destroyed switch.
    m_animation->disconnect(this);
}

QSize SlidingSwitch::sizeHint() const
{
    return kLaidOutSize;
}

bool SlidingSwitch::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void SlidingSwitch::setStatus(bool status)
{
    m_touchBtn->setSelected(status);
    // A slide still running would overwrite the offset set below with its next step.
    m_animation->stop();
    m_thumbOffset = status ? kThumbTravel : 0;
    update();
}

void SlidingSwitch::btnClicked(Button* button)
{
    // The flag is flipped first, then the slide starts, then the delegate hears of it. In the
    // callback status() is already the new state, while the thumb has only begun to move.
    button->setSelected(!button->isSelected());
    const bool selected = button->isSelected();
    changeStatus(selected);
    if (m_delegate) {
        m_delegate->wkSwitch(this, selected);
    }
}

// Moves the look and m_status but not the button's selected flag, which btnClicked flips
// beforehand.
void SlidingSwitch::changeStatus(bool status)
{
    m_status = status;
    // The on place is a fixed distance from the off end, so that repeated "on" calls never
    // push the thumb off the track.
    m_animation->stop();
    // Starts from where the thumb is now, so a change in mid-slide does not jump: turned off at
    // offset 12, it runs from 12 back to 0, again over the full duration.
    m_animation->setStartValue(m_thumbOffset);
    m_animation->setEndValue(status ? kThumbTravel : 0.0);
    m_animation->setDuration(kSlideMs);
    m_animation->start();
    m_borderColor = status ? kOnBorder : QColor(Qt::transparent);
    update();
}

QRectF SlidingSwitch::thumbRect() const
{
    const qreal h = height() - 2 * kInset;
    // The width leaves room for the travel: at 50 x 26 the thumb is 26 x 22, spanning 2 to 28 when
    // off and 22 to 48 when on, with the same 2-pixel margin at both ends.
    const qreal w = width() - 2 * kInset - kThumbTravel;
    return {kInset + m_thumbOffset, kInset, w, h};
}

void SlidingSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    QPainterPath clip;
    clip.addRoundedRect(r, kSwitchCornerRadius, kSwitchCornerRadius);
    p.setClipPath(clip);

    // The open label fills the side the thumb leaves when on; the close label the other side.
    const QRectF thumb = thumbRect();
    // At offset 0 the area is empty, or the on colour would show in the 2-pixel margin left of the
    // thumb.
    const QRectF openLbl(0, 0, m_thumbOffset > 0 ? thumb.left() : 0, height());
    const QRectF closeLbl(thumb.right(), 0, width() - thumb.right(), height());
    const QPixmap pattern = imageNamed(QStringLiteral("LoactionSetting_switch_bg"));
    p.fillRect(r, Theme::kSeparatorLight);
    if (pattern.isNull()) {
        p.fillRect(openLbl, kOnBorder);
    } else {
        p.fillRect(openLbl, QBrush(pattern));
    }
    p.fillRect(closeLbl, Theme::kSeparatorLight);

    const QPixmap thumbPic = imageNamed(QStringLiteral("LoactionSetting_switch_thumb"));
    QPainterPath thumbPath;
    thumbPath.addRoundedRect(thumb, 2, 2);
    if (thumbPic.isNull()) {
        p.setPen(QPen(QColor(0, 0, 0, 50), 1));
        p.setBrush(Qt::white);
        p.drawPath(thumbPath);
    } else {
        p.save();
        // Intersecting keeps the picture inside both the thumb's rounded shape and the track;
        // restore() then brings back the track's clip alone.
        p.setClipPath(thumbPath, Qt::IntersectClip);
        p.drawPixmap(thumb, thumbPic, thumbPic.rect());
        p.restore();
    }

    // The border follows the same rounded edge as the clip, which would otherwise trim its outer
    // side.
    p.setClipping(false);
    if (m_borderColor.alpha() > 0) {
        p.setPen(QPen(m_borderColor, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), kSwitchCornerRadius,
                          kSwitchCornerRadius);
    }
}

void SlidingSwitch::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_touchBtn->setGeometry(rect());
}

void SlidingSwitch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_pressPos = event->position().toPoint();
}

void SlidingSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only after a left press that this switch took itself.
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    // The button's flag is the state the gesture is judged against, so it also holds after
    // setStatus, which leaves m_status alone.
    if (switchgesture::toggles(m_pressPos, event->position().toPoint(), m_touchBtn->isSelected())) {
        btnClicked(m_touchBtn);
    }
}

void SlidingSwitch::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeat is ignored, or holding the space key down would flip the switch over and over.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        btnClicked(m_touchBtn);
        return;
    }
    QWidget::keyPressEvent(event);
}

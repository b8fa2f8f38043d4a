/*
 * Draws the controls over the player and turns clicks, taps and key presses into a single
 * callback. The constructor builds the widgets for the given identity, and layoutChildren places
 * them then and again on each resize. Buttons reach the callback through buttonAction and the two
 * camera views through eventFilter; both pass a VideoToolbarButtonType to m_block, so input has no
 * effect until buttonActionWithBlock has set one. display fades the whole overlay through one
 * opacity effect, and m_shown tells eventFilter whether input counts.
 */
#include "location/video/VideoToolbar.h"

#include "platform/Button.h"
#include "ui/UiPictures.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QVariantAnimation>

namespace
{
constexpr int kFadeMs = 200;
constexpr int kButtonSize = 44;
} // namespace

VideoToolbar* VideoToolbar::instanceWithIdentityType(int identityType, QWidget* parent)
{
    // The parent's size is copied just once here; when the parent is resized later, its owner has
    // to resize the toolbar too.
    auto* toolbar = new VideoToolbar(identityType, parent);
    if (parent) {
        toolbar->setGeometry(0, 0, parent->width(), parent->height());
    }
    return toolbar;
}

VideoToolbar::VideoToolbar(int identityType, QWidget* parent)
    : QWidget(parent), m_identityType(identityType)
{
    setObjectName(QStringLiteral("VideoToolbar"));
    const bool teacher = identityType == 1;
    m_infoLabel = new QLabel(this);
    m_infoLabel->setObjectName(teacher ? QStringLiteral("infoForTeacherLabel")
                                       : QStringLiteral("infoForParentsLabel"));
    m_infoLabel->setTextFormat(Qt::PlainText);
    m_infoLabel->setStyleSheet(QStringLiteral("color: white; background: rgba(0,0,0,90);"));
    m_infoLabel->setContentsMargins(8, 0, 8, 0);
    m_scaleToMaxBtn = makeButton(teacher ? QStringLiteral("scaleToMaxForTeacherBtn")
                                         : QStringLiteral("scaleToMaxForParentsBtn"),
                                 QStringLiteral("全屏"));
    m_shotScreenBtn = makeButton(teacher ? QStringLiteral("shotScreenForTeacherBtn")
                                         : QStringLiteral("shotScreenForParentsBtn"),
                                 QStringLiteral("截图"));
    // For parents these four pointers stay null, which layoutChildren and buttonAction both have
    // to allow for.
    if (teacher) {
        m_upBtn = makeButton(QStringLiteral("controlUpForTeacherBtn"), QStringLiteral("上"));
        m_downBtn = makeButton(QStringLiteral("controlDownForTeacherBtn"), QStringLiteral("下"));
        m_leftBtn = makeButton(QStringLiteral("controlLeftForTeacherBtn"), QStringLiteral("左"));
        m_rightBtn = makeButton(QStringLiteral("controlRightForTeacherBtn"), QStringLiteral("右"));
    }
    auto makeView = [this, teacher](const QString& name, const QString& text) {
        auto* view = new QLabel(text, this);
        view->setObjectName(name);
        view->setAlignment(Qt::AlignCenter);
        view->setStyleSheet(
            QStringLiteral("color: white; border: 1px solid white; font-size: 32px;"));
        if (teacher) {
            // Teachers switch cameras with these; a parent's do not react.
            view->installEventFilter(this);
            // A QLabel takes no focus by default; with Tab focus the key presses handled in
            // eventFilter can reach it.
            view->setFocusPolicy(Qt::TabFocus);
            view->setCursor(Qt::PointingHandCursor);
        }
        return view;
    };
    m_previousVideoView = makeView(QStringLiteral("previousVideoView"), QStringLiteral("‹"));
    m_nextVideoView = makeView(QStringLiteral("nextVideoView"), QStringLiteral("›"));

    // One effect on the toolbar itself fades all its children together, so display has a single
    // value to animate.
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(kFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_opacity->setOpacity(value.toDouble()); });
    layoutChildren();
}

Button* VideoToolbar::makeButton(const QString& objectName, const QString& title)
{
    auto* button = new Button(this);
    button->setObjectName(objectName);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    // The size must be fixed before the plate is made, because the plate is drawn to
    // button->size().
    button->setFixedSize(kButtonSize, kButtonSize);
    // A dark plate keeps the white title readable over any picture.
    button->setBackgroundImage(namedOrDrawnPlate(QString(), button->size(), QColor(0, 0, 0, 110)));
    connect(button, &Button::clicked, this, [this, button] { buttonAction(button); });
    return button;
}

void VideoToolbar::layoutChildren()
{
    const int w = width();
    const int h = height();
    m_infoLabel->setGeometry(0, 0, w, 28);
    const int viewSide = 60;
    // The views are centred on a line a third of the way down: with h = 600 the top is 200 - 30 =
    // 170.
    m_previousVideoView->setGeometry(10, h / 3 - viewSide / 2, viewSide, viewSide);
    m_nextVideoView->setGeometry(w - 10 - viewSide, h / 3 - viewSide / 2, viewSide, viewSide);
    const int bottom = h - kButtonSize - 16;
    m_scaleToMaxBtn->move(16, bottom);
    m_shotScreenBtn->move(w - 16 - kButtonSize, bottom);
    if (m_upBtn) {
        const int cx = w / 2 - kButtonSize / 2;
        // The direction buttons form a cross three buttons high whose lowest one shares the bottom
        // row. With h = 600, up is at y = 452, left and right at 496, and down at 540, which
        // equals bottom.
        const int cy = h - 3 * kButtonSize - 16;
        m_upBtn->move(cx, cy);
        m_leftBtn->move(cx - kButtonSize - 4, cy + kButtonSize);
        m_rightBtn->move(cx + kButtonSize + 4, cy + kButtonSize);
        m_downBtn->move(cx, cy + 2 * kButtonSize);
    }
}

void VideoToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void VideoToolbar::display(bool show)
{
    // Set before the fade begins, so eventFilter refuses input from the start of a fade-out, while
    // the views can still be seen.
    m_shown = show;
    setAttribute(Qt::WA_TransparentForMouseEvents, !show);
    for (QWidget* child : findChildren<QWidget*>()) {
        // Faded out, nothing on it can be reached, by mouse or by keyboard.
        child->setEnabled(show);
    }
    // Starting from the current opacity avoids a jump when a fade is reversed halfway: at 0.4,
    // showing again runs from 0.4 to 1.0, still over the full kFadeMs.
    m_fade->stop();
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(show ? 1.0 : 0.0);
    m_fade->start();
}

void VideoToolbar::setInfoText(const QString& text)
{
    m_infoLabel->setText(text);
}

void VideoToolbar::buttonAction(QObject* sender)
{
    // An unknown or null sender is reported as Other. The extra null test on the direction buttons
    // matters for parents: there m_upBtn is null, and a null sender would otherwise match it and
    // report ControlUp.
    VideoToolbarButtonType type = VideoToolbarButtonTypeOther;
    if (sender == m_scaleToMaxBtn) {
        type = VideoToolbarButtonTypeScaleToMax;
    } else if (sender == m_shotScreenBtn) {
        type = VideoToolbarButtonTypeShotScreen;
    } else if (sender && sender == m_upBtn) {
        type = VideoToolbarButtonTypeControlUp;
    } else if (sender && sender == m_downBtn) {
        type = VideoToolbarButtonTypeControlDown;
    } else if (sender && sender == m_leftBtn) {
        type = VideoToolbarButtonTypeControlLeft;
    } else if (sender && sender == m_rightBtn) {
        type = VideoToolbarButtonTypeControlRight;
    }
    if (m_block) {
        m_block(type);
    }
}

bool VideoToolbar::eventFilter(QObject* watched, QEvent* event)
{
    const bool tapped = event->type() == QEvent::MouseButtonRelease;
    const bool pressed = event->type() == QEvent::KeyPress &&
                         (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ||
                          static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return);
    // Only the two camera views of the teachers' variant have this filter installed. A handled
    // event is consumed by returning true; anything else goes on to the base class, so the label
    // still gets it.
    if ((tapped || pressed) && m_block && m_shown) {
        if (watched == m_previousVideoView) {
            m_block(VideoToolbarButtonTypeControlToPreviousVideo);
            return true;
        }
        if (watched == m_nextVideoView) {
            m_block(VideoToolbarButtonTypeControlToNextVideo);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

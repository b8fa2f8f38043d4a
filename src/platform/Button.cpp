/*
 * Stores titles, colours and pictures in hashes keyed by control state and resolves them when the
 * button is measured or painted. The current state is worked out afresh from the enabled, pressed
 * and selected flags, so a state change needs a repaint but no copying of values. Painting draws
 * the background first, then either centres or aligns picture and title as one group, or uses the
 * fixed rectangles that a subclass supplies.
 */
#include "platform/Button.h"

#include "platform/WebImageLoading.h"

#include <QPainter>
#include <qdrawutil.h>

Button::Button(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was, for instance in a text field.
    setFocusPolicy(Qt::NoFocus);
}

void Button::setTitle(const QString& title, ControlState state)
{
    m_titles.insert(int(state), title);
    if (state == ControlState::Normal) {
        setText(title); // keeps text() meaningful for tests and accessibility
    }
    // The size hint depends on the title, so layouts must be asked to measure again.
    updateGeometry();
    update();
}

QString Button::titleForState(ControlState state) const
{
    return m_titles.value(int(state));
}

void Button::setTitleColor(const QColor& color, ControlState state)
{
    m_titleColors.insert(int(state), color);
    update();
}

void Button::setImage(const QPixmap& image, ControlState state)
{
    if (state == ControlState::Normal) {
        WebImageLoading::voidPending(this, WebImageLoading::Slot::Image);
    }
    m_images.insert(int(state), image);
    updateGeometry();
    update();
}

QPixmap Button::imageForState(ControlState state) const
{
    return m_images.value(int(state));
}

void Button::setBackgroundImage(const QPixmap& image, ControlState state)
{
    if (state == ControlState::Normal) {
        WebImageLoading::voidPending(this, WebImageLoading::Slot::Background);
    }
    m_backgrounds.insert(int(state), image);
    // No updateGeometry() here, because sizeHint() does not count the background.
    update();
}

QPixmap Button::backgroundImageForState(ControlState state) const
{
    return m_backgrounds.value(int(state));
}

void Button::setBackgroundCapInsets(const QMargins& insets)
{
    m_backgroundCaps = insets;
    update();
}

Button::ControlState Button::currentState() const
{
    // The order sets the precedence: disabled beats pressed, and pressed beats selected. A
    // selected button that is held down therefore reports Highlighted, which forState() allows
    // for.
    if (!isEnabled()) {
        return ControlState::Disabled;
    }
    if (isDown()) {
        return ControlState::Highlighted;
    }
    return m_selected ? ControlState::Selected : ControlState::Normal;
}

template <typename T> T Button::forState(const QHash<int, T>& values) const
{
    // An entry counts as set even when its value is empty, so an empty title given for a state
    // hides the title there instead of falling back to the normal one. With titles for Normal and
    // Selected alone, a selected button shows the Selected title while pressed but the Normal one
    // while disabled.
    const auto it = values.constFind(int(currentState()));
    if (it != values.constEnd()) {
        return *it;
    }
    // A highlighted selected button keeps its selected look when it has one.
    if (currentState() == ControlState::Highlighted && m_selected) {
        const auto sel = values.constFind(int(ControlState::Selected));
        if (sel != values.constEnd()) {
            return *sel;
        }
    }
    return values.value(int(ControlState::Normal));
}

QString Button::currentTitle() const
{
    return forState(m_titles);
}

QPixmap Button::currentImage() const
{
    return forState(m_images);
}

void Button::setSelected(bool selected)
{
    if (m_selected == selected) {
        return;
    }
    m_selected = selected;
    update();
}

void Button::setContentHorizontalAlignment(Qt::Alignment alignment)
{
    // Vertical flags are dropped, since painting centres vertically in any case.
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void Button::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    m_adjustsFont = adjusts;
    update();
}

QSize Button::sizeHint() const
{
    const QPixmap image = currentImage();
    const QSize text = fontMetrics().size(Qt::TextSingleLine, currentTitle());
    // The 4 is the gap between picture and title, added only when both exist. A 20 wide picture
    // with a 50 wide title gives 74, and the margin of 8 below makes it 82.
    const int w =
        image.isNull() ? text.width() : image.width() + (text.width() ? 4 : 0) + text.width();
    const int h = std::max(image.isNull() ? 0 : image.height(), text.height());
    return QSize(w + 8, h + 8);
}

void Button::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap background = forState(m_backgrounds);
    if (!background.isNull() && m_backgroundCaps.isNull()) {
        p.drawPixmap(rect(), background);
    } else if (!background.isNull()) {
        qDrawBorderPixmap(&p, rect(), m_backgroundCaps, background);
    }
    const QPixmap image = currentImage();
    const QString title = currentTitle();
    QFont f = font();
    if (m_adjustsFont && !title.isEmpty()) {
        // Keeps 4 spare, plus the picture and its gap: a 100 wide button with a 20 wide picture
        // leaves 72 for the title. The loop then drops half a point at a time until the title fits
        // or the size reaches 8.
        const int room = width() - (image.isNull() ? 0 : image.width() + 4) - 4;
        while (f.pointSizeF() > 8 && QFontMetrics(f).horizontalAdvance(title) > room) {
            f.setPointSizeF(f.pointSizeF() - 0.5);
        }
    }
    const QRect fixedImage = imageRectForContentRect(rect());
    const QRect fixedTitle = titleRectForContentRect(rect());
    // One non-null rectangle is enough to choose the fixed layout, and the part whose rectangle is
    // null is then not drawn. The unshrunk font is passed because paintFixed() fits the title to
    // its own rectangle.
    if (!fixedImage.isNull() || !fixedTitle.isNull()) {
        paintFixed(p, image, title, font(), fixedImage, fixedTitle);
        return;
    }
    const QFontMetrics fm(f);
    const int textW = title.isEmpty() ? 0 : fm.horizontalAdvance(title);
    const QSize imageSize = image.isNull() ? QSize(0, 0) : image.deviceIndependentSize().toSize();
    // A picture larger than the button is shrunk to fit; place it by its shown size.
    const QSize fit = imageSize.scaled(size().boundedTo(imageSize), Qt::KeepAspectRatio);
    // Bounding by the picture's own size means it is shrunk but not enlarged. In a 100 x 30 button
    // a 60 x 60 picture is bounded to 60 x 30 and shown at 30 x 30. With a 40 wide title the
    // content is 30 + 4 + 40 = 74, so centred drawing starts at x = 13.
    const int contentW = fit.width() + (textW && !image.isNull() ? 4 : 0) + textW;
    int x = (width() - contentW) / 2;
    if (m_alignment & Qt::AlignLeft) {
        x = 0;
    } else if (m_alignment & Qt::AlignRight) {
        x = width() - contentW;
    }
    if (!image.isNull()) {
        // Save and restore keep the picture's opacity off the title, which is faded through its
        // colour instead.
        p.save();
        p.setOpacity(imageOpacity());
        p.drawPixmap(QRect(QPoint(x, (height() - fit.height()) / 2), fit), image);
        p.restore();
        x += fit.width() + (textW ? 4 : 0);
    }
    if (textW) {
        p.setFont(f);
        const QColor color = currentTitleColor();
        p.setPen(color);
        // Centred content wider than the button starts at a negative x. An 80 wide title in a 60
        // wide button gives -10, which is clamped to 0, and the title is then elided to 60.
        const int room = width() - std::max(0, x);
        p.drawText(QRect(std::max(0, x), 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   textW <= room ? title : fm.elidedText(title, Qt::ElideRight, room));
    }
}

QColor Button::currentTitleColor() const
{
    QColor color =
        m_titleColors.contains(int(currentState()))
            ? m_titleColors.value(int(currentState()))
            : m_titleColors.value(int(ControlState::Normal), palette().buttonText().color());
    // Only a borrowed colour is faded; one set for Disabled is used exactly as given.
    if (!isEnabled() && !m_titleColors.contains(int(ControlState::Disabled))) {
        color.setAlphaF(0.4f);
    }
    return color;
}

qreal Button::imageOpacity() const
{
    // A disabled button shows its picture faded, as its title, unless it has a picture of
    // its own for that state: a back arrow that does nothing must not look as if it would.
    return !isEnabled() && !m_images.contains(int(ControlState::Disabled)) ? 0.4 : 1.0;
}

QRect Button::imageRectForContentRect(const QRect&) const
{
    return {};
}

QRect Button::titleRectForContentRect(const QRect&) const
{
    return {};
}

void Button::paintFixed(QPainter& p, const QPixmap& image, const QString& title, QFont f,
                        const QRect& imageRect, const QRect& titleRect)
{
    if (!image.isNull() && !imageRect.isEmpty()) {
        p.save();
        p.setOpacity(imageOpacity());
        p.drawPixmap(imageRect, image);
        p.restore();
    }
    if (!title.isEmpty() && !titleRect.isEmpty()) {
        if (m_adjustsFont) {
            // The title is measured against its own rectangle, and the floor is 6 points here, not
            // 8. Whatever still does not fit is elided below.
            while (f.pointSizeF() > 6 &&
                   QFontMetrics(f).horizontalAdvance(title) > titleRect.width()) {
                f.setPointSizeF(f.pointSizeF() - 0.5);
            }
        }
        p.setFont(f);
        p.setPen(currentTitleColor());
        const QFontMetrics fm(f);
        p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(title, Qt::ElideRight, titleRect.width()));
    }
}

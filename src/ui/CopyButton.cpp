#include "ui/CopyButton.h"

#include "platform/TableChildDrag.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

CopyButton::CopyButton(QWidget* parent) : Button(parent)
{
    setFocusPolicy(Qt::StrongFocus); // it can take focus while its menu is open
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        // A list that takes the press over as its drag lets go of the button and keeps the
        // release, which never comes here: the button is no longer down then.
        if (isDown()) {
            showCopyMenu();
        }
    });
}

CopyButton::~CopyButton() = default;

void CopyButton::setType(int type)
{
    m_type = type;
    update();
}

void CopyButton::setContentInsets(const QMargins& insets)
{
    m_insets = insets;
    update();
}

void CopyButton::copy()
{
    QClipboard* clipboard = QApplication::clipboard();
    const QPixmap picture = imageForState(ControlState::Normal);
    if (!picture.isNull()) {
        clipboard->setImage(picture.toImage());
    } else {
        clipboard->setText(m_copyText.isNull() ? currentTitle() : m_copyText);
    }
}

void CopyButton::showCopyMenu()
{
    setFocus(Qt::OtherFocusReason);
    if (!m_menu) {
        m_menu = std::make_unique<QMenu>();
        m_menu->setObjectName(QStringLiteral("copyMenu"));
        // Copy is the only action offered.
        m_menu->addAction(QStringLiteral("拷贝"), this, &CopyButton::copy);
    }
    m_menu->popup(mapToGlobal(QPoint(width() / 2, 0)));
}

void CopyButton::mousePressEvent(QMouseEvent* event)
{
    Button::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_pressAt = event->globalPosition().toPoint();
        m_longPress.start();
    }
}

void CopyButton::mouseMoveEvent(QMouseEvent* event)
{
    // Only a press held still is a long press; one that moves is a drag or a swipe.
    const QPoint moved = event->globalPosition().toPoint() - m_pressAt;
    if (std::max(std::abs(moved.x()), std::abs(moved.y())) >= kDragSlop) {
        m_longPress.stop();
    }
    Button::mouseMoveEvent(event);
}

void CopyButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_longPress.stop();
    Button::mouseReleaseEvent(event);
}

// The picture is 20 points square, 10 below the top; its place counts from the content's
// width (the bounds less the insets) but from the bounds' own origin, so it keeps the same
// distance from the bubble's end on either side.
QRect CopyButton::imageRectForContentRect(const QRect& contentRect) const
{
    const int w = contentRect.width() - m_insets.left() - m_insets.right();
    switch (m_type) {
    case 1:
        return QRect(w - 20, 10, 20, 20);
    case 2:
        return QRect(20, 10, 20, 20);
    default:
        return {};
    }
}

// The title is right-aligned in its place, so it is given exactly its own width at the place's
// right end: up against the picture in layout 1, ending 20 past the picture in layout 2.
QRect CopyButton::titleRectForContentRect(const QRect& contentRect) const
{
    const int w = contentRect.width() - m_insets.left() - m_insets.right();
    int right = 0;
    switch (m_type) {
    case 1:
        right = w - 20;
        break;
    case 2:
        right = 60;
        break;
    default:
        return {};
    }
    const int textWidth = std::min(titleWidth(), std::max(0, right));
    return QRect(right - textWidth, 10, textWidth, 20);
}

int CopyButton::titleWidth() const
{
    const QString title = currentTitle();
    return title.isEmpty() ? 0 : fontMetrics().horizontalAdvance(title) + 1;
}

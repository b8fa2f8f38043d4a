#include "ui/CopyButton.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

CopyButton::CopyButton(QWidget* parent) : Button(parent)
{
    setFocusPolicy(Qt::StrongFocus); // it can take focus while its menu is open
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, &CopyButton::showCopyMenu);
}

void CopyButton::setType(int type)
{
    m_type = type;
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
        m_menu = new QMenu(this);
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
        m_longPress.start();
    }
}

void CopyButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_longPress.stop();
    Button::mouseReleaseEvent(event);
}

QRect CopyButton::imageRectForContentRect(const QRect& contentRect) const
{
    const int w = contentRect.width();
    switch (m_type) {
    case 1:
        return QRect(w - 20, 10, 20, 20);
    case 2:
        return QRect(20, 10, 20, 20);
    default:
        return {};
    }
}

QRect CopyButton::titleRectForContentRect(const QRect& contentRect) const
{
    const int w = contentRect.width();
    switch (m_type) {
    case 1:
        return QRect(0, 10, w - 20, 20);
    case 2:
        // Beside the picture, never over it: the seconds must not hide the speaker.
        return QRect(45, 10, std::max(0, w - 45), 20);
    default:
        return {};
    }
}

/*
 * Draws one button per tab item and keeps a highlight behind the chosen one. setSubCount has to
 * come first: it fixes the number of places and creates the highlight, and until then no button is
 * taken. A click goes to btnCliked, which reports the change through didSelectButton and then
 * moves the selection. place() lays out buttons and highlight from the width, the place count and
 * the selected button's tag.
 */
#include "terminal/settings/TabBar.h"

#include "platform/TabBarItem.h"

#include <QEvent>

TabBarButton::TabBarButton(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setCheckable(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
    setStyleSheet(QStringLiteral("QToolButton { color: white; font-size: 12px; border: none; "
                                 "background: transparent; }"));
}

void TabBarButton::setTabItem(TabBarItem* item)
{
    // The former item is cut off first, so its later changes no longer reach this button.
    if (m_item) {
        disconnect(m_item, nullptr, this, nullptr);
    }
    m_item = item;
    if (item) {
        connect(item, &TabBarItem::changed, this, &TabBarButton::copyItem);
    }
    copyItem();
}

void TabBarButton::copyItem()
{
    // m_item turns null by itself when the item is destroyed; the button then keeps its last text
    // and icon.
    if (!m_item) {
        return;
    }
    setText(m_item->title());
    const QPixmap image = isChecked() && !m_item->selectedImage().isNull() ? m_item->selectedImage()
                                                                           : m_item->image();
    setIcon(image.isNull() ? QIcon() : QIcon(image));
}

TabBar::TabBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("customTabBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#customTabBar { background: rgb(36, 172, 194); }"));
    if (parent) {
        parent->installEventFilter(this);
    }
}

bool TabBar::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is only observed: the parent still handles it, and the new geometry leads to
    // place() through resizeEvent.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void TabBar::setSubCount(int subCount)
{
    m_subCount = subCount;
    if (!m_highlight) {
        m_highlight = new QWidget(this);
        m_highlight->setObjectName(QStringLiteral("selectedImageView"));
        m_highlight->setAttribute(Qt::WA_StyledBackground);
        m_highlight->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 60);"));
        // At the bottom of the siblings, so the buttons are drawn over it.
        m_highlight->lower();
    }
    place();
}

void TabBar::addTabBarButtonWithItem(TabBarItem* item)
{
    if (m_count == m_subCount || m_subCount <= 0) {
        return;
    }
    auto* button = new TabBarButton(this);
    button->setObjectName(QStringLiteral("tabBarButton%1").arg(m_count));
    button->setProperty("tag", m_count);
    button->setTabItem(item);
    connect(button, &QToolButton::clicked, this, [this, button] { btnCliked(button); });
    if (m_count == 0) {
        button->setChecked(true);
        m_selected = button;
    }
    m_buttons.append(button);
    ++m_count;
    // A child added to a parent that is already visible stays hidden until it is shown.
    button->show();
    place();
}

void TabBar::btnCliked(TabBarButton* button)
{
    if (!button || button == m_selected) {
        // The click has already toggled the checkable button off, so the chosen tab is checked
        // again.
        if (button) {
            button->setChecked(true);
        }
        return;
    }
    const int from = m_selected ? m_selected->property("tag").toInt() : 0;
    const int to = button->property("tag").toInt();
    // Called before m_selected changes: inside the callback selectedButton() is still the old
    // button.
    if (didSelectButton) {
        didSelectButton(this, from, to);
    }
    if (m_selected) {
        m_selected->setChecked(false);
    }
    button->setChecked(true);
    m_selected = button;
    place();
}

void TabBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void TabBar::place()
{
    if (m_subCount != 3 && m_subCount != 4) {
        return;
    }
    // Whole division: a width of 320 with 3 places gives 106 each, so tag 2 starts at 212 and 2
    // pixels stay free on the right.
    const int w = width() / m_subCount;
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons.at(i)->setGeometry(w * i, 0, w, height());
    }
    if (m_highlight) {
        const int tag = m_selected ? m_selected->property("tag").toInt() : 0;
        m_highlight->setGeometry(w * tag, 0, w, height());
    }
}

/*
 * Holds what a bar item shows and the action it runs, and emits changed() from its setters for
 * title, icon and enabled state so that a display can refresh.
 */
#include "platform/BarButtonItem.h"

BarButtonItem::BarButtonItem(const QString& title, Action action, QObject* parent)
    : QObject(parent), m_title(title), m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(const QIcon& icon, Action action, QObject* parent)
    : QObject(parent), m_icon(icon), m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(QWidget* customView, QObject* parent)
    : QObject(parent), m_customView(customView)
{
}

BarButtonItem::~BarButtonItem()
{
    // The QPointer is null if the view has already been destroyed elsewhere, and deleting null
    // does nothing.
    delete m_customView.data();
}

void BarButtonItem::setTitle(const QString& title)
{
    if (m_title == title) {
        return;
    }
    m_title = title;
    emit changed();
}

void BarButtonItem::setIcon(const QIcon& icon)
{
    // QIcon has no equality comparison, so unlike the title this emits on each call.
    m_icon = icon;
    emit changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    if (m_customView) {
        m_customView->setEnabled(enabled);
    }
    emit changed();
}

void BarButtonItem::trigger()
{
    if (m_enabled && m_action) {
        auto action = m_action; // the action may replace or delete this item
        action();
    }
}

/*
 * Stores what the bar shows and emits changed() so that a listener can refresh. Plain values
 * signal when they differ from the stored one, while both bar item lists pass through replace(),
 * which signals on every call. Items are held as QPointers, so one deleted elsewhere reads as null
 * and alive() leaves it out of what the getters return.
 */
#include "platform/NavigationItem.h"

#include <algorithm>

void NavigationItem::setTitle(const QString& title)
{
    if (m_title == title) {
        return;
    }
    m_title = title;
    emit changed();
}

void NavigationItem::setTitleKeptEnd(int characters)
{
    // Clamped before the comparison, so -3 on a stored 0 counts as no change and stays silent.
    characters = std::max(0, characters);
    if (m_titleKeptEnd == characters) {
        return;
    }
    m_titleKeptEnd = characters;
    emit changed();
}

void NavigationItem::setTitleView(QWidget* view)
{
    // Setting the current view again must stop here, or it would be scheduled for deletion below.
    if (m_titleView == view) {
        return;
    }
    if (m_titleView) {
        m_titleView->deleteLater();
    }
    m_titleView = view;
    emit changed();
}

QList<BarButtonItem*> NavigationItem::alive(const QList<QPointer<BarButtonItem>>& slot)
{
    QList<BarButtonItem*> items;
    for (const auto& item : slot) {
        if (item) {
            items.append(item);
        }
    }
    return items;
}

void NavigationItem::replace(QList<QPointer<BarButtonItem>>& slot,
                             const QList<BarButtonItem*>& items)
{
    for (const auto& old : slot) {
        // An item present in both lists survives, so a caller may reorder or extend the current
        // ones.
        if (old && !items.contains(old.data())) {
            // Later, not now: the old item's own action may be what replaces it.
            old->deleteLater();
        }
    }
    slot.clear();
    for (BarButtonItem* item : items) {
        if (!item) {
            continue;
        }
        item->setParent(this);
        // A kept item is already connected; without the unique flag each reuse would add another
        // changed() per change.
        connect(item, &BarButtonItem::changed, this, &NavigationItem::changed,
                Qt::UniqueConnection);
        slot.append(item);
    }
    emit changed();
}

BarButtonItem* NavigationItem::leftBarButtonItem() const
{
    const auto items = alive(m_left);
    return items.isEmpty() ? nullptr : items.first();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item)
{
    // Null becomes an empty list, which clears this side.
    replace(m_left, item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

BarButtonItem* NavigationItem::rightBarButtonItem() const
{
    const auto items = alive(m_right);
    return items.isEmpty() ? nullptr : items.first();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item)
{
    replace(m_right, item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

QList<BarButtonItem*> NavigationItem::leftBarButtonItems() const
{
    return alive(m_left);
}

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem*>& items)
{
    replace(m_left, items);
}

QList<BarButtonItem*> NavigationItem::rightBarButtonItems() const
{
    return alive(m_right);
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem*>& items)
{
    replace(m_right, items);
}

void NavigationItem::setHidesBackButton(bool hides)
{
    if (m_hidesBackButton == hides) {
        return;
    }
    m_hidesBackButton = hides;
    emit changed();
}

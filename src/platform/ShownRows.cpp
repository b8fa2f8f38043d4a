#include "platform/ShownRows.h"

#include "platform/Button.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>
#include <algorithm>

void ShownRows::add(Kind kind, const IndexPath& path, const QWidget* widget)
{
    if (widget && !widget->isHidden()) {
        m_items.push_back(Item{kind, path, widget->geometry(), textsOf(widget)});
    }
}

const ShownRows::Item* ShownRows::at(const QPoint& point) const
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (it->rect.contains(point)) {
            return &*it;
        }
    }
    return nullptr;
}

bool ShownRows::showsElsewhere(const QStringList& texts, const Item* besides) const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const Item& item) { return &item != besides && item.texts == texts; });
}

bool ShownRows::holdsTheSameAt(const QPoint& point, const ShownRows& later) const
{
    const Item* was = at(point);
    const Item* is = later.at(point);
    if (!was || !is) {
        return true;
    }
    if (was->kind != is->kind || was->path != is->path || was->rect.top() != is->rect.top()) {
        return false; // moved, or something else in its place
    }
    if (was->texts == is->texts) {
        return true;
    }
    // The same place shows other texts: rows of equal height that moved by whole rows, another
    // record, or the same one changed in place.
    if (showsElsewhere(is->texts, was) || later.showsElsewhere(was->texts, is)) {
        return false;
    }
    // Changed in place, it still shows a name or title it showed: counts, dates and times (no
    // letters in them) are what changes in place, and say nothing of which record it is.
    return std::any_of(is->texts.begin(), is->texts.end(), [was](const QString& text) {
        const bool names =
            std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
        return names && was->texts.contains(text);
    });
}

QStringList ShownRows::textsOf(const QWidget* widget)
{
    // Pictures are left out: a row's avatar arriving from the network is not another row.
    QStringList texts;
    const auto read = [&texts](const QWidget* w) {
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            texts << label->text();
        } else if (const auto* button = qobject_cast<const Button*>(w)) {
            texts << button->currentTitle();
        } else if (const auto* plain = qobject_cast<const QAbstractButton*>(w)) {
            texts << plain->text();
        }
    };
    read(widget);
    for (const QWidget* child : widget->findChildren<QWidget*>()) {
        if (child->isVisibleTo(widget)) {
            read(child);
        }
    }
    return texts;
}

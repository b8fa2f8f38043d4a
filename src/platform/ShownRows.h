#pragma once
// What a table shows at one moment: each row, section header and footer, and its own header and
// footer views, with where it stands in the viewport and the texts it shows. Two of them tell
// whether what lies under a point is still the thing that lay there.
#include "platform/IndexPath.h"

#include <QRect>
#include <QStringList>
#include <vector>

class QWidget;

class ShownRows
{
public:
    enum class Kind { Row, SectionHeader, SectionFooter, TableHeader, TableFooter };

    struct Item {
        Kind kind = Kind::Row;
        // A row's place; a section header's or footer's section with row -1.
        IndexPath path;
        QRect rect; // in the viewport
        // The texts it shows: a row's place alone says nothing of which record fills it.
        QStringList texts;
    };

    void add(Kind kind, const IndexPath& path, const QWidget* widget);
    // What lies under point (the one added last where several overlap), or nullptr.
    const Item* at(const QPoint& point) const;
    bool isEmpty() const { return m_items.empty(); }

    // Whether a tap aimed at point in this picture lands on the same thing in later: the thing in
    // the same place, perhaps changed in place (a count, a time; it keeps a name or title). It
    // does not when what lies there now stood elsewhere before, when what lay there has gone
    // elsewhere, or when another record has taken the place. Where nothing lay, or nothing lies
    // now, there was nothing to aim at or there is nothing to tap: it counts as the same.
    bool holdsTheSameAt(const QPoint& point, const ShownRows& later) const;

    // The texts widget and what it holds show (labels, button titles), in child order.
    static QStringList textsOf(const QWidget* widget);

private:
    // Whether an item other than besides shows exactly texts.
    bool showsElsewhere(const QStringList& texts, const Item* besides) const;

    std::vector<Item> m_items;
};

#pragma once
// A check for a list row opened over its action buttons: what the row still shows beside them
// must read whole (a date not cut off mid-way), so the user can tell which row the buttons act on.
#include <QLabel>
#include <gtest/gtest.h>

namespace testsupport
{

// Whether label is shown on row with its whole text, left of buttonsLeft (row coordinates).
inline ::testing::AssertionResult readsWholeBeside(const QWidget* row, int buttonsLeft,
                                                   const QLabel* label)
{
    const std::string text = '"' + label->text().toStdString() + '"';
    if (!label->isVisibleTo(row)) {
        return ::testing::AssertionFailure() << text << " is hidden";
    }
    const QRect at(label->mapTo(row, QPoint()), label->size());
    if (at.left() < 0) {
        return ::testing::AssertionFailure() << text << " starts off the row at " << at.left();
    }
    if (at.right() >= buttonsLeft) {
        return ::testing::AssertionFailure()
               << text << " reaches under the buttons: " << at.right() << " >= " << buttonsLeft;
    }
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    if (label->contentsRect().width() < needed) {
        return ::testing::AssertionFailure()
               << text << " is cut: " << label->contentsRect().width() << " of " << needed;
    }
    return ::testing::AssertionSuccess();
}

} // namespace testsupport

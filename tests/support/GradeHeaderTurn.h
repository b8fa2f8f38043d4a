#pragma once
// A check for the grade choosers: a tap on a grade's header turns its arrow over time on the
// header the list shows after the tap, also when the chooser reloads its table on the tap and
// the list shows a header made again.
#include "platform/Button.h"
#include "platform/TableView.h"
#include "support/Lookup.h"
#include "support/TestSupport.h"
#include "support/UserTyping.h"
#include "ui/GradeAndClassSelectorHeadView.h"

#include <gtest/gtest.h>

namespace testsupport
{

// The header table shows for section (one a reload replaced may linger hidden), or null.
inline GradeAndClassSelectorHeadView* shownGradeHeader(const TableView* table, int section)
{
    for (auto* header : table->findChildren<GradeAndClassSelectorHeadView*>()) {
        if (header->section() == section && header->isVisible()) {
            return header;
        }
    }
    return nullptr;
}

// Taps section's header to open the grade and again to close it; each time the shown header's
// arrow sets out from where it was and turns to the grade's new state.
inline void expectGradeArrowTurnsOnTaps(const TableView* table, int section)
{
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "opening" : "closing");
        auto* header = found(shownGradeHeader(table, section), QStringLiteral("grade header"));
        const auto grade = header->status();
        ASSERT_TRUE(grade);
        ASSERT_NE(grade->isOpen(), opens);
        tap(child<Button*>(header, QStringLiteral("openButton")));
        EXPECT_EQ(grade->isOpen(), opens);
        // Shortly after the tap (the tap's events may have moved it a little) the arrow is on
        // its way, not yet at its end.
        const qreal end = opens ? 90.0 : 0.0;
        header = found(shownGradeHeader(table, section), QStringLiteral("grade header"));
        EXPECT_TRUE(header->isArrowAnimating());
        EXPECT_NE(header->arrowRotation(), end);
        ASSERT_TRUE(waitUntil([&] {
            header = shownGradeHeader(table, section);
            return header && !header->isArrowAnimating();
        }));
        EXPECT_EQ(header->arrowRotation(), end);
        EXPECT_EQ(header->checkBoxButton()->isSelected(), grade->isCheck());
    }
}

} // namespace testsupport

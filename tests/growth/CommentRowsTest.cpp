// The comment rows of both comment lists (an activity's and a growth record's): every line of
// the comment is inside the text's view for lengths around a line break, and of a comment of
// one unbroken 10 MB run only a bounded start is laid out and painted.
#include "common/ShownText.h"
#include "growth/WrappedTextView.h"
#include "growth/activity/CommentActivityCell.h"
#include "growth/activity/CommentActivityCellFrame.h"
#include "growth/record/GrowthCommentCell.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{

// One row of a list made for a comment text, as its list makes it; answers the text's view.
struct CommentList {
    const char* name;
    std::function<WrappedTextView*(const QString& text)> row;
};

std::vector<CommentList> lists()
{
    return {{"activity",
             [](const QString& text) {
                 ActivityCommentModel model;
                 model.comment = text;
                 model.comment_name = QStringLiteral("王丽");
                 auto frame = std::make_shared<CommentActivityCellFrame>(model, 375);
                 auto* cell = new CommentActivityCell;
                 cell->resize(375, frame->cellHeight());
                 cell->setCommentFrame(frame);
                 cell->show();
                 cell->grab();
                 return cell->contextLabel();
             }},
            {"growth record", [](const QString& text) {
                 GrowthCommentModel model;
                 model.set_comment(text);
                 model.set_comment_name(QStringLiteral("王丽"));
                 auto* cell = new GrowthCommentCell;
                 cell->resize(355, GrowthCommentCell::heightFor(model));
                 cell->setComment(model, true);
                 cell->show();
                 cell->grab();
                 return cell->commentText();
             }}};
}

TEST(CommentRowsTest, EveryLineOfTheCommentIsInsideItsView)
{
    for (const CommentList& list : lists()) {
        for (int length : {20, 21, 41}) {
            WrappedTextView* text = list.row(QString(length, QChar(0x6D4B))); // 测
            const QWidget* row = text->window();
            EXPECT_LE(text->contentHeight(), text->height()) << list.name << " " << length;
            EXPECT_LE(text->geometry().right(), text->parentWidget()->width())
                << list.name << " " << length;
            delete row;
        }
    }
}

TEST(CommentRowsTest, TenMegabytesWithoutABreakShowWithinAFrameOrTwo)
{
    // Laying out the whole text took minutes: only its bounded start is measured and drawn
    // (the long-text rows bench times it), and the whole text is kept.
    const QString huge(10 * 1024 * 1024, QLatin1Char('w'));
    for (const CommentList& list : lists()) {
        WrappedTextView* text = list.row(huge);
        EXPECT_EQ(text->text().size(), huge.size()) << list.name;
        EXPECT_EQ(text->shownText().size(), ShownText::kMaxChars + 1) << list.name;
        EXPECT_TRUE(text->shownText().endsWith(QStringLiteral("…"))) << list.name;
        EXPECT_EQ(WrappedTextView::heightFor(huge, text->font(), text->width()),
                  WrappedTextView::heightFor(text->shownText(), text->font(), text->width()))
            << list.name;
        EXPECT_LE(text->contentHeight(), text->height()) << list.name;
        delete text->window();
    }
}

} // namespace

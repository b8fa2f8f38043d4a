// What a row costs to lay out and paint when its text is huge and has no break: a chat message
// of 1 MB and a comment of 10 MB (in an activity's and a growth record's comment list) against
// the same rows with one short line. Only a bounded start of a long text is laid out, so the
// huge rows should cost about what a text of that bound costs, a frame or two, not the minutes
// a whole layout took. The two sizes are measured in turns; the figures are medians with their
// spread.
#include "Samples.h"
#include "growth/WrappedTextView.h"
#include "growth/activity/CommentActivityCell.h"
#include "growth/activity/CommentActivityCellFrame.h"
#include "growth/record/GrowthCommentCell.h"
#include "messages/MessageCell.h"
#include "messages/MessageFrame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{

constexpr int kRounds = 15;
constexpr int kMessageChars = 1024 * 1024;
constexpr int kCommentChars = 10 * 1024 * 1024;

// One kind of row: makes, lays out and paints a row for the text; answers its height.
struct RowKind {
    const char* name;
    int hugeChars;
    std::function<int(const QString& text)> show;
};

int showMessage(const QString& text)
{
    MessageDetailModel model;
    model.context = text;
    MessageFrame frame;
    frame.setMessageDetail(model);
    MessageCell cell;
    cell.resize(320, int(frame.cellHeight()));
    cell.setMessageFrame(frame);
    cell.grab();
    return cell.height();
}

int showActivityComment(const QString& text)
{
    ActivityCommentModel model;
    model.comment = text;
    model.comment_name = QStringLiteral("王丽");
    auto frame = std::make_shared<CommentActivityCellFrame>(model, 375);
    CommentActivityCell cell;
    cell.resize(375, frame->cellHeight());
    cell.setCommentFrame(frame);
    cell.grab();
    return cell.height();
}

int showGrowthComment(const QString& text)
{
    GrowthCommentModel model;
    model.set_comment(text);
    model.set_comment_name(QStringLiteral("王丽"));
    GrowthCommentCell cell;
    cell.resize(355, GrowthCommentCell::heightFor(model));
    cell.setComment(model, true);
    cell.grab();
    return cell.height();
}

double msToShow(const RowKind& kind, const QString& text, int* height)
{
    QElapsedTimer timer;
    timer.start();
    *height = kind.show(text);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    QApplication app(argc, argv);
    MessageFrame::setScreenWidthForTesting(320);

    const std::vector<RowKind> kinds = {
        {"chat message", kMessageChars, showMessage},
        {"activity comment", kCommentChars, showActivityComment},
        {"growth record comment", kCommentChars, showGrowthComment},
    };
    const QString shortText = QStringLiteral("好的，收到");
    for (const RowKind& kind : kinds) {
        const QString huge(kind.hugeChars, QLatin1Char('x'));
        int shortHeight = 0;
        int hugeHeight = 0;
        msToShow(kind, shortText, &shortHeight); // warm-up: fonts and caches
        msToShow(kind, huge, &hugeHeight);
        Samples few;
        Samples many;
        for (int round = 0; round < kRounds; ++round) {
            // Which size goes first alternates, so neither always runs on a warmer cache.
            if (round % 2 == 0) {
                few.add(msToShow(kind, shortText, &shortHeight));
                many.add(msToShow(kind, huge, &hugeHeight));
            } else {
                many.add(msToShow(kind, huge, &hugeHeight));
                few.add(msToShow(kind, shortText, &shortHeight));
            }
        }
        std::printf("%s, one short line: %s ms (row %d px)\n", kind.name,
                    few.describe("%.2f").c_str(), shortHeight);
        std::printf("%s, %d MB without a break: %s ms (row %d px)\n", kind.name,
                    kind.hugeChars / (1024 * 1024), many.describe("%.2f").c_str(), hugeHeight);
    }
    return 0;
}

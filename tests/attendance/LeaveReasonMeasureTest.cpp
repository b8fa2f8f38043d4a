// A leave note's reason measured the quick way must take the lines a full layout gives it, and
// at least its width, or the reason would be cut in its note.
#include "attendance/leave/LeaveReasonMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(LeaveReasonMeasure, TakesTheLinesOfAFullLayout)
{
    LeaveReasonMeasure measure(15, 290);
    const QString reasons[] = {
        QStringLiteral("孩子发烧，需要去医院看病，请假一天"),
        QStringLiteral("sick at home"),
        QStringLiteral("感冒 cough 两天"),
        QStringLiteral(
            "感冒咳嗽，在家休息两天，作业会按时完成，谢谢老师的关心和照顾，下周一返校上课"),
        QStringLiteral("第一行\n第二行"),
        QStringLiteral("😀 笑"),
        QStringLiteral("Waffles AVAVAV office"),
        QStringLiteral("无"),
    };
    for (int round = 0; round < 2; ++round) { // the second round uses what the first shaped
        for (const QString& reason : reasons) {
            const QSize quick = measure.size(reason);
            const QSize full = measure.laidOut(reason);
            EXPECT_EQ(quick.height(), full.height()) << reason.toStdString();
            EXPECT_GE(quick.width(), full.width()) << reason.toStdString();
            EXPECT_LE(quick.width(), 290) << reason.toStdString();
        }
    }
}

// Reasons that wrap, at many widths: the quick wrap breaks where a full layout does, also where
// a line's last piece only just fits or just does not.
TEST(LeaveReasonMeasure, WrapsWhereAFullLayoutDoes)
{
    const QString reasons[] = {
        QStringLiteral("孩子发烧，需要去医院看病，请假一天（第1234次）"),
        QStringLiteral("参加市里的钢琴比赛，请假半天（第56次）"),
        QStringLiteral(
            "感冒咳嗽，在家休息。“医生说要静养”，作业会按时完成！谢谢老师（附：病历2页）"),
        QStringLiteral("发烧38.5度，去ABC医院复查CT，预计下午3点返校"),
        QStringLiteral("家里有事WiFi断了AVAVAV请假"),
        QStringLiteral("「比赛」『决赛』【通知】〈附件〉《作文》，。、；：？！…—～"),
    };
    for (int width = 60; width <= 340; ++width) {
        LeaveReasonMeasure measure(15, width);
        for (const QString& reason : reasons) {
            const QSize quick = measure.size(reason);
            const QSize full = measure.laidOut(reason);
            EXPECT_EQ(quick.height(), full.height()) << width << " " << reason.toStdString();
            // A label as wide as the line wraps as the full layout did, even where that reaches
            // a pixel past it; a piece wider than a line overflows it, in both.
            EXPECT_GE(quick.width(), std::min(width, full.width()))
                << width << " " << reason.toStdString();
            EXPECT_LE(quick.width(), std::max(width, full.width()))
                << width << " " << reason.toStdString();
        }
    }
}

// A leave note's reason measured the quick way must take the lines a full layout gives it, and
// at least its width, or the reason would be cut in its note.
#include "attendance/leave/LeaveReasonMeasure.h"

#include <gtest/gtest.h>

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

// A leave note's reason measured the quick way must take the lines a full layout gives it, and
// at least its width, or the reason would be cut in its note.
#include "attendance/leave/LeaveReasonMeasure.h"
#include "attendance/leave/LeaveNoteHeaderView.h"
#include "attendance/leave/ParentLeaveRowFrame.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{
// The quick size against the full layout: the same lines, never narrower, and no wider than the
// line unless the full layout is.
void expectAsLaidOut(LeaveReasonMeasure& measure, const QString& reason, int width)
{
    const QSize quick = measure.size(reason);
    const QSize full = measure.laidOut(reason);
    EXPECT_EQ(quick.height(), full.height()) << width << " " << reason.toStdString();
    EXPECT_GE(quick.width(), full.width()) << width << " " << reason.toStdString();
    EXPECT_LE(quick.width(), std::max(width, full.width())) << width << " " << reason.toStdString();
}
} // namespace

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
            expectAsLaidOut(measure, reason, 290);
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
            expectAsLaidOut(measure, reason, width);
        }
    }
}

// Reasons a full layout draws differently from their characters alone, at widths where that
// decides a line or the width.
TEST(LeaveReasonMeasure, MeasuresCharactersAsTheirRunDrawsThem)
{
    const struct {
        int width;
        const char* reason;
    } cases[] = {
        // Digits and punctuation take the script of the letters before them: after kana they
        // are drawn in the CJK font, narrower than alone.
        {102, "〈Z！a》っ）k》孩？a。。ぁ『0ァ〉9发ぁa《院：Z？？烧〈ak"},
        {203, "っaあ院（カ9あ0，Z病发ン（"},
        {72, "あ12345ア678"},
        {40, "\"っ"},
        // Katakana kerns with the full-width comma and the long vowel mark.
        {133, "アー，アー，アー，"},
        // The line's width takes in the bearing of its last glyph.
        {38, "国/"},
        // At a break between runs, the bearing is of a glyph of the next run.
        {45, "W院カfカ9〈%次あ"},
        // Narrower than a sample line, whose height still is one line's.
        {20, "子i"},
    };
    for (const auto& c : cases) {
        LeaveReasonMeasure measure(15, c.width);
        expectAsLaidOut(measure, QString::fromUtf8(c.reason), c.width);
    }
}

// Reasons drawn at random from letters, digits, ideographs, kana, full- and half-width
// punctuation, brackets and spaces, at several widths; the seed is fixed so a failure repeats.
TEST(LeaveReasonMeasure, MatchesAFullLayoutForRandomReasons)
{
    const QString pool = QStringLiteral("aAfgikVWZ0159ＡＢ１２"
                                        "孩子发烧院病国第次"
                                        "ぁあっカァンーｱ々"
                                        "，。、：；！？（）《》〈〉『』「」【】…—～“”％＃"
                                        ",.!?()[]:;-/%\"' ");
    std::mt19937 random(20261213);
    std::uniform_int_distribution<qsizetype> pick(0, pool.size() - 1);
    std::uniform_int_distribution<int> length(1, 40);
    for (const int width : {20, 45, 102, 150, 203, 290}) {
        LeaveReasonMeasure measure(15, width);
        for (int i = 0; i < 600; ++i) {
            QString reason;
            for (int n = length(random); n > 0; --n) {
                reason.append(pool.at(pick(random)));
            }
            expectAsLaidOut(measure, reason, width);
        }
    }
}

// A word wider than the line is broken inside: the reason keeps to its column, left of the
// status, in as many lines as its note is tall, and the header draws it in those lines.
TEST(LeaveReasonMeasure, BreaksAWordWiderThanTheLine)
{
    const QString reasons[] = {
        QStringLiteral("ABC") + QString(97, QLatin1Char('x')),
        QStringLiteral(
            "病历见 https://hospital.example/records/2024/0001234567890abcdefghijklmnop"),
        QStringLiteral("请假Pneumonoultramicroscopicsilicovolcanoconiosis两天"),
    };
    for (const int screenWidth : {320, 375}) {
        LeaveReasonMeasure measure(ParentLeaveRowFrame::reasonFontPixels(), screenWidth - 85);
        for (const QString& reason : reasons) {
            SCOPED_TRACE(screenWidth);
            SCOPED_TRACE(reason.toStdString());
            LeaveNoteModel note;
            note.remark = reason;
            const ParentLeaveRowFrame row(std::make_shared<LeaveNoteModel>(note), screenWidth,
                                          measure);
            EXPECT_LE(row.contextF().right(), screenWidth - 85 + 15 - 1);
            EXPECT_LT(row.contextF().right(), row.stateF().left());
            EXPECT_GE(row.contextF().height(), 2 * 18) << "on more than one line";

            LeaveNoteHeaderView header;
            header.resize(screenWidth, row.viewHeight());
            header.setStatusFrame(row);
            QLabel* drawn = header.contextDetailLabel();
            EXPECT_EQ(drawn->geometry(), row.contextF());
            EXPECT_LE(drawn->heightForWidth(drawn->width()), row.contextF().height())
                << "drawn in the lines measured";
        }
    }
}

// What one row costs when a page of 10,000 arrives: a parent's leave note (its model and the
// layout of its header, whose reason wraps) against a notice (its model; its row height is
// fixed). The two kinds are measured in turns; the figures are medians per row with their
// spread. The full layout of every reason, as each note used to get, is shown for reference.
#include "Samples.h"
#include "attendance/leave/ParentLeaveRowFrame.h"
#include "session/NotificationListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <cstdio>
#include <malloc.h>

namespace
{
constexpr int kRows = 10000;
constexpr int kWidth = 375;

const char* const kReasons[] = {"孩子发烧，需要去医院看病，请假一天", "家里有事",
                                "感冒咳嗽，在家休息", "参加市里的钢琴比赛，请假半天", "看牙医"};

QVariantList noteRows()
{
    QVariantList rows;
    for (int i = 0; i < kRows; ++i) {
        rows.append(QVariantMap{{"student_name", QStringLiteral("学生%1").arg(i)},
                                {"remark", QString::fromUtf8(kReasons[i % std::size(kReasons)]) +
                                               QStringLiteral("（第%1次）").arg(i)},
                                {"auditer_name", QStringLiteral("王老师")},
                                {"start_time", QStringLiteral("2026-12-01T08:00:00")},
                                {"end_time", QStringLiteral("2026-12-01T17:00:00")},
                                {"leave_date", QStringLiteral("2026-11-30T20:15:00")},
                                {"status", i % 3},
                                {"tel", QStringLiteral("13800000000")}});
    }
    return rows;
}

QVariantList noticeRows()
{
    QVariantList rows;
    for (int i = 0; i < kRows; ++i) {
        rows.append(QVariantMap{{"id", 1000 + i},
                                {"send_name", QStringLiteral("李老师")},
                                {"message_type_name", QStringLiteral("期末考试安排第%1号").arg(i)},
                                {"status", i % 2},
                                {"get_date", QStringLiteral("2026-12-01T08:00:00")},
                                {"hasimage", i % 4 == 0 ? 1 : 0}});
    }
    return rows;
}

double usPerRow(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1000.0 / kRows;
}

double notes(const QVariantList& rows)
{
    QElapsedTimer timer;
    timer.start();
    QList<ParentLeaveRowFrame> frames;
    LeaveReasonMeasure measure(ParentLeaveRowFrame::reasonFontPixels(), kWidth - 85);
    for (const QVariant& row : rows) {
        frames.append(ParentLeaveRowFrame(
            std::make_shared<LeaveNoteModel>(LeaveNoteModel::fromDictionary(row.toMap())), kWidth,
            measure));
    }
    return usPerRow(timer);
}

double notices(const QVariantList& rows)
{
    QElapsedTimer timer;
    timer.start();
    QList<NotificationListModel> models;
    for (const QVariant& row : rows) {
        models.append(NotificationListModel::fromDictionary(row.toMap()));
    }
    return usPerRow(timer);
}

double fullLayouts(const QVariantList& rows)
{
    QElapsedTimer timer;
    timer.start();
    int height = 0;
    for (const QVariant& row : rows) {
        LeaveReasonMeasure measure(ParentLeaveRowFrame::reasonFontPixels(), kWidth - 85);
        height += measure.laidOut(row.toMap().value("remark").toString()).height();
    }
    return height > 0 ? usPerRow(timer) : 0;
}
} // namespace

int main(int argc, char** argv)
{
    // The allocator keeps what a round frees: otherwise each kind pays to fault in again the
    // pages the other kind's round gave back, and which one pays depends on the order.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    QApplication app(argc, argv);
    const QVariantList noteData = noteRows();
    const QVariantList noticeData = noticeRows();
    notes(noteData); // warm-up
    notices(noticeData);
    Samples note;
    Samples notice;
    Samples full;
    for (int round = 0; round < 9; ++round) {
        note.add(notes(noteData));
        notice.add(notices(noticeData));
        if (round < 3) {
            full.add(fullLayouts(noteData));
        }
    }
    std::printf("notice, per row:     %s us\n", notice.describe("%.1f").c_str());
    std::printf("leave note, per row: %s us\n", note.describe("%.1f").c_str());
    std::printf("(a full layout of every reason alone: %s us a row)\n",
                full.describe("%.1f").c_str());
    std::printf("note / notice: %.2fx (goal: a notice's cost, <= 1.5x)\n",
                note.median() / notice.median());
    return 0;
}

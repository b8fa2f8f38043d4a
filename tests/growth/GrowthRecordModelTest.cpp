// The growth-record models: a reply row's id, count changes, pictures and the archive; the
// likers built from the record's three lists (also when their lengths differ); how the
// builder judges the growth writes' bare-number answers.
#include "growth/record/GrowthRecordModel.h"
#include "growth/record/GrowthLikerModel.h"
#include "growth/record/GrowthLikersView.h"
#include "growth/record/GrowthRecordRequests.h"
#include "growth/record/GrowthUnreadModel.h"
#include "ui/DataButton.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

namespace
{

TEST(GrowthRecordModelTest, ReplyRowsKeepTheirIdAndChangeCountsOnCopies)
{
    // The values mix numbers, text and a count that is no number, because the model hands all of
    // them out as text.
    const GrowthRecordModel record = GrowthRecordModel::fromReply({{"id", 12},
                                                                   {"details_id", "99"},
                                                                   {"commentCount", 3},
                                                                   {"amazeCount", "x"},
                                                                   {"is_amaze", 0},
                                                                   {"pic_thumbnail", "a,b,"},
                                                                   {"pic_url", ""}});
    // The row's "id" wins over its "details_id": 12 is kept, not 99.
    EXPECT_EQ(record.details_id(), "12");
    EXPECT_EQ(record.commentCount(), "3");
    // The comma that ends the list adds no empty third picture, and an empty address text gives an
    // empty list, not one empty entry.
    EXPECT_EQ(record.thumbnails(), QStringList({"a", "b"}));
    EXPECT_TRUE(record.pictures().isEmpty());
    EXPECT_FALSE(record.isLiked());

    // liked() answers a changed copy. The count "x" is taken as 0, so liking gives 1, and unliking
    // that copy gives 0 again.
    const GrowthRecordModel liked = record.liked(true);
    EXPECT_EQ(liked.amazeCount(), "1"); // a count that is no number counts as 0
    EXPECT_TRUE(liked.isLiked());
    EXPECT_EQ(liked.liked(false).amazeCount(), "0");
    // The copy has 3 + 1 = 4 comments while the record it was made from still has 3.
    EXPECT_EQ(record.withCommentsChangedBy(1).commentCount(), "4");
    EXPECT_EQ(record.commentCount(), "3");
    // Without an "id" the record's id is null, not an empty text or "0".
    EXPECT_TRUE(GrowthRecordModel::fromReply({{"context", "t"}}).details_id().isNull());
}

TEST(GrowthRecordModelTest, ArchiveLeavesUnsetFieldsOut)
{
    GrowthRecordModel record;
    record.set_details_id("7");
    record.set_context("text");
    QVariantMap coder;
    record.encodeWithCoder(coder);
    // The keys of a QVariantMap come sorted, so comparing the whole list also proves that no unset
    // field was written.
    EXPECT_EQ(coder.keys(), QStringList({"_context", "_details_id"}));
    const GrowthRecordModel back = GrowthRecordModel::initWithCoder(coder);
    EXPECT_EQ(back.details_id(), "7");
    EXPECT_EQ(back.context(), "text");
    // A field missing from the archive reads back as null, so unset stays distinct from empty.
    EXPECT_TRUE(back.status().isNull());
}

TEST(GrowthRecordModelTest, UnreadEntryArchivesUnderItsNamesAndReadsBack)
{
    // The entry's "id" becomes noRead_id and is archived under that name; the other two keep the
    // names they had in the list. Numbers come back as text.
    const auto entry =
        GrowthUnreadModel::fromListEntry({{"id", 5}, {"grow_up_id", "12"}, {"no_read", 3}});
    QVariantMap coder;
    entry.encodeWithCoder(coder);
    // Sorted by character code, where "R" comes before "_"; hence noRead_id stands before no_read.
    EXPECT_EQ(coder.keys(), QStringList({"grow_up_id", "noRead_id", "no_read"}));
    const auto back = GrowthUnreadModel::initWithCoder(coder);
    EXPECT_EQ(back.noRead_id(), "5");
    EXPECT_EQ(back.grow_up_id(), "12");
    EXPECT_EQ(back.no_read(), "3");
    EXPECT_TRUE(back.img().isNull());
}

TEST(GrowthRecordModelTest, UnreadEntryShowsItsFirstPicture)
{
    // Of two addresses ended by a comma the first is taken whole. A message_type_id of 0 marks the
    // entry as a like.
    const auto entry = GrowthUnreadModel::fromListEntry(
        {{"id", 5}, {"pic_thumbnail", "http://h/1.png,http://h/2.png,"}, {"message_type_id", 0}});
    EXPECT_EQ(entry.noRead_id(), "5");
    EXPECT_EQ(entry.firstPicture(), "http://h/1.png");
    EXPECT_TRUE(entry.isLike());
}

// Makes a record with only the three parallel liker lists set, each a text with commas between its
// entries; position ties a name to its two addresses.
GrowthRecordModel withLikers(const QString& names, const QString& thumbs, const QString& imgs)
{
    GrowthRecordModel record;
    record.set_amzing_name(names);
    record.set_amazing_img_thumbnail(thumbs);
    record.set_amazing_img(imgs);
    return record;
}

TEST(GrowthLikerModelTest, ListsOfDifferentLengthsGiveEmptyAddresses)
{
    struct Case {
        const char* names;
        const char* thumbs;
        const char* imgs;
        QStringList expectedThumbs;
        QStringList expectedImgs;
    };
    // The name list decides how many likers there are. With three names and "t1," the second and
    // third get empty thumbnails. With two names and "t1,,t3," the gap keeps its place, so the
    // second liker gets an empty address and not t3, and everything past the second entry is
    // dropped.
    const Case cases[] = {
        {"甲,乙,丙,", "t1,t2,t3,", "i1,i2,i3,", {"t1", "t2", "t3"}, {"i1", "i2", "i3"}},
        {"甲,乙,丙,", "t1,", "", {"t1", "", ""}, {"", "", ""}},
        {"甲,乙,", "t1,,t3,", "i1,i2,i3,i4,", {"t1", ""}, {"i1", "i2"}},
        // A name list without its final comma loses no letter of the last name.
        {"甲,乙", "t1,t2", "i1,i2", {"t1", "t2"}, {"i1", "i2"}},
    };
    for (const Case& c : cases) {
        const auto likers =
            GrowthLikerModel::likersOf(withLikers(QString::fromUtf8(c.names), c.thumbs, c.imgs));
        QStringList thumbs, imgs;
        for (const auto& liker : likers) {
            thumbs << liker.img_thumbnail;
            imgs << liker.img;
        }
        EXPECT_EQ(thumbs, c.expectedThumbs) << c.names << " / " << c.thumbs;
        EXPECT_EQ(imgs, c.expectedImgs) << c.names << " / " << c.imgs;
    }
    EXPECT_EQ(GrowthLikerModel::likersOf(withLikers("甲,乙", "", "")).last().name, "乙");
}

TEST(GrowthLikersViewTest, StripStopsAtFiftyWithMoreButton)
{
    auto names = [](int n) {
        QString text;
        for (int i = 0; i < n; ++i) {
            text += QStringLiteral("家长%1,").arg(i);
        }
        return text;
    };
    // The height one further row of likers adds: a picture and the gap that goes with it.
    const double row = GrowthLikersView::side() + GrowthLikersView::gap();
    // A record without likers still takes a height of 1, not 0.
    EXPECT_EQ(GrowthLikersView::returnSelf_H_With_W(0, withLikers("", "", "")), 1.0f);
    // The seventh name starts a new row, so six fit in one. The tolerance allows for rounding in
    // the height.
    EXPECT_NEAR(GrowthLikersView::returnSelf_H_With_W(0, withLikers(names(7), "", "")),
                GrowthLikersView::returnSelf_H_With_W(0, withLikers(names(6), "", "")) + row, 0.01);
    // Past fifty likers the height stops growing, as the rest are reached through the more button.
    EXPECT_EQ(GrowthLikersView::returnSelf_H_With_W(0, withLikers(names(51), "", "")),
              GrowthLikersView::returnSelf_H_With_W(0, withLikers(names(80), "", "")));

    // 50 is the largest count shown in full; 63 is past the limit.
    for (int n : {50, 63}) {
        GrowthLikersView strip;
        strip.setModel(withLikers(names(n), "", ""));
        QList<DataButton*> buttons = strip.findChildren<DataButton*>();
        // The more button is a DataButton too, so it is counted: 50 likers give 50 buttons, 63
        // give 50 likers and the more button, 51 in all.
        EXPECT_EQ(buttons.size(), std::min(n, 51)) << n;
        DataButton* more = strip.findChild<DataButton*>(QStringLiteral("moreButton"));
        EXPECT_EQ(more != nullptr, n > 50) << n;
        bool sawMore = false;
        // One callback serves all the buttons, and its second argument tells the more button from
        // a liker.
        strip.pressButton([&sawMore](DataButton*, bool isMore) { sawMore = isMore; });
        if (more) {
            more->click();
            EXPECT_TRUE(sawMore);
        }
        // For 63 likers sawMore is still true from the click before, so a liker's press has to set
        // it back to false.
        strip.findChild<DataButton*>(QStringLiteral("liker0"))->click();
        EXPECT_FALSE(sawMore);
    }
}

TEST(GrowthRecordRequestsTest, BareNumberAnswersAreJudged)
{
    struct Case {
        QVariant context;
        WriteOutcome outcome;
        QString message;
    };
    // "0" is success and another number a refusal with the first message. An empty map is a
    // refusal too, but with the second message. A list or a text that is no number does not tell
    // whether the write took place, so it is uncertain and carries no message.
    const Case cases[] = {
        {QStringLiteral("0"), WriteOutcome::Done, {}},
        {QStringLiteral("3"), WriteOutcome::Refused, QStringLiteral("亲，出错了")},
        {QVariantMap(), WriteOutcome::Refused, QStringLiteral("网络错误")},
        {QVariantList{1}, WriteOutcome::Uncertain, {}},
        {QStringLiteral("ok"), WriteOutcome::Uncertain, {}},
    };
    for (const Case& c : cases) {
        Reply reply;
        reply.reply = QVariantMap{{"context", c.context}};
        const WriteResult result = GrowthRecordRequests::judgeNumberText(
            reply, QStringLiteral("亲，出错了"), QStringLiteral("网络错误"));
        EXPECT_EQ(result.outcome, c.outcome) << c.context.toString().toStdString();
        EXPECT_EQ(result.message, c.message);
    }
    // A Reply with nothing filled in is uncertain as well, not refused: without an answer the
    // write may still have been done.
    Reply none;
    EXPECT_EQ(GrowthRecordRequests::judgeNumberText(none, "a", "b").outcome,
              WriteOutcome::Uncertain);
}

} // namespace

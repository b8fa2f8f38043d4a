// How the activity writes judge their replies, what the publish and change requests carry, and
// the content limit's cut.
#include "growth/activity/ActivityRequests.h"
#include "growth/activity/ActivityText.h"
#include "support/Lookup.h"

#include <gtest/gtest.h>

namespace
{

// Builds a reply that arrived without an error and carries the given context, which may be a value
// of any kind.
Reply replyWith(const QVariant& context)
{
    return Reply{QVariantMap{{QStringLiteral("context"), context}}, std::nullopt};
}

TEST(ActivityRequestsTest, BareNumberRepliesAreJudgedAndAnythingElseIsNoSuccess)
{
    // What counts as success is handed in by the caller: here 0 is done, while publishing further
    // down takes any number but 0.
    const auto zeroIsDone = [](qlonglong code) { return code == 0; };
    struct Case {
        Reply reply;
        WriteOutcome outcome;
    };
    // A number may come as text or as a number, so "0" and 0 are both done. "1" is a number the
    // rule turns down, hence refused. Where no number can be read, the outcome stays uncertain,
    // because the write may have happened.
    const QList<Case> cases = {
        {replyWith(QStringLiteral("0")), WriteOutcome::Done},
        {replyWith(0), WriteOutcome::Done},
        {replyWith(QStringLiteral("1")), WriteOutcome::Refused},
        // A JSON null arrives as an empty dictionary; a list or no reply say nothing either.
        {replyWith(QVariantMap()), WriteOutcome::Uncertain},
        {replyWith(QVariantList{0}), WriteOutcome::Uncertain},
        {replyWith(QStringLiteral("ok")), WriteOutcome::Uncertain},
        {Reply{std::nullopt, Error{QStringLiteral("x"), -1, {}, {}}}, WriteOutcome::Uncertain},
    };
    for (const Case& c : cases) {
        const WriteResult result = ActivityRequests::judgeNumber(
            c.reply, zeroIsDone, QStringLiteral("评论成功"), QStringLiteral("评论失败"));
        EXPECT_EQ(int(result.outcome), int(c.outcome))
            << c.reply.context().toString().toStdString();
        // The failure text is expected only where a reply came; the last case has an error instead
        // of one.
        if (c.outcome != WriteOutcome::Done && c.reply.reply) {
            EXPECT_EQ(result.message, QStringLiteral("评论失败"));
        }
    }
    // Publishing counts any number but 0 as done.
    const WriteResult published = ActivityRequests::judgeNumber(
        replyWith(QStringLiteral("57")), [](qlonglong code) { return code != 0; }, {}, {});
    EXPECT_EQ(int(published.outcome), int(WriteOutcome::Done));
}

TEST(ActivityRequestsTest, PublishAndChangeContexts)
{
    ActivityDraft draft;
    draft.title = QStringLiteral("t");
    draft.context = QStringLiteral("c");
    draft.classIds = QStringLiteral("11,12,");
    // Takes precedence over classIds: the ids go out empty although two classes are listed.
    draft.allClassesChosen = true;
    draft.getterType = 0;
    draft.groupIds = QStringLiteral("3,");
    const QVariantMap publish = ActivityRequests::publishContext(draft);
    EXPECT_EQ(testsupport::entry(publish, "ids").toString(), QString());
    // When publishing, a getterType of 0 goes out as -1. The change below sends its 3 as it is.
    EXPECT_EQ(publish.value("getter_type").toInt(), -1);
    EXPECT_EQ(testsupport::entry(publish, "has_pic").toInt(), 0);
    EXPECT_EQ(testsupport::entry(publish, "original_pic_str").toString(), QString());
    EXPECT_EQ(publish.value("group_ids").toString(), QStringLiteral("3,"));
    // The count catches an entry that is dropped or added without being named here.
    EXPECT_EQ(publish.size(), 12);

    draft.getterType = 3;
    // has_pic follows from the addresses: 0 while there were none, 1 now that there is one.
    draft.pictureUrls = QStringLiteral("http://a/1.png,");
    const QVariantMap change = ActivityRequests::changeContext(57, draft);
    EXPECT_EQ(change.value("id").toInt(), 57);
    // A change to every class names none, as a new activity does; otherwise its classes.
    EXPECT_EQ(testsupport::entry(change, "ids").toString(), QString());
    EXPECT_EQ(change.value("getter_type").toInt(), 3);
    EXPECT_EQ(change.value("has_pic").toInt(), 1);
    EXPECT_EQ(change.size(), 13);
    // The same draft with only the flag turned off sends its classes again, trailing comma
    // included.
    draft.allClassesChosen = false;
    EXPECT_EQ(ActivityRequests::changeContext(57, draft).value("ids").toString(), "11,12,");
}

TEST(ActivityRequestsTest, ContentIsCutAtACharacterBoundary)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    // 399 letters and the two units of the emoji make 401. Cutting between those two units would
    // leave half a character, so the whole emoji goes and 399 remain.
    const QString text = QString(399, QLatin1Char('a')) + emoji;
    const QString cut = ActivityText::cut(text, ActivityText::kContentLimit);
    EXPECT_EQ(cut.size(), 399);
    EXPECT_FALSE(cut.back().isHighSurrogate());
    // 398 and 2 make exactly 400, so the emoji fits and nothing is cut.
    EXPECT_EQ(ActivityText::cut(QString(398, QLatin1Char('a')) + emoji, 400).size(), 400);
    EXPECT_EQ(ActivityText::cut(QStringLiteral("abc"), 400), QStringLiteral("abc"));
}

} // namespace

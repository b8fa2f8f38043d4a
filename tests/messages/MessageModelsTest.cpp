// The message models' derived values and the request contexts they make: paging bounds from
// server times, what counts as a picture message, terminal rows without an IMEI, and which
// keys a send or list context leaves out; an activity's texts as its detail reply gives them.
#include "messages/ConversationListModel.h"
#include "messages/ConversationListParamModel.h"
#include "messages/DetailActivityModel.h"
#include "messages/MessageDetailModel.h"
#include "messages/SendMessageParamModel.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "support/Lookup.h"

#include <gtest/gtest.h>

// Each raw time goes through fromDictionary, and the four derived values are compared. The bound
// adds one unit at the last written digit: .120 becomes .121, a time without a fraction gains .1,
// and .999 carries over, so second 30 becomes 31.000.
TEST(MessageDetailModel, PagingBoundIsOneUnitOfTheLastDigitLater)
{
    struct Case {
        const char* raw;
        const char* bound;
        // What rawSendtime() should return when read after getRealSendTime(). It equals raw in the
        // four cases with a fraction; the one without comes back with a dot at its end.
        const char* rawAfter;
    };
    const Case cases[] = {
        {"2026-12-01T08:30:30.120", "2026-12-01T08:30:30.121", "2026-12-01T08:30:30.120"},
        {"2026-12-01T08:30:30", "2026-12-01T08:30:30.1", "2026-12-01T08:30:30."},
        // The leading zeros stay: not half a second later.
        {"2026-12-01T08:30:30.050", "2026-12-01T08:30:30.051", "2026-12-01T08:30:30.050"},
        {"2026-12-01T08:30:30.061", "2026-12-01T08:30:30.062", "2026-12-01T08:30:30.061"},
        {"2026-12-01T08:30:30.999", "2026-12-01T08:30:31.000", "2026-12-01T08:30:30.999"},
    };
    for (const Case& c : cases) {
        MessageDetailModel m = MessageDetailModel::fromDictionary({{"sendtime", c.raw}});
        // Keep this check ahead of the rawSendtime() one, since rawAfter holds the value expected
        // once the bound has been asked for.
        EXPECT_EQ(m.getRealSendTime(), QString(c.bound)) << c.raw;
        EXPECT_EQ(m.rawSendtime(), QString(c.rawAfter)) << c.raw;
        // The cases differ only in their fraction, so one text fits them all: sendtime() stops at
        // the seconds and compareTime() at the minutes.
        EXPECT_EQ(m.sendtime(), "2026-12-01 08:30:30") << c.raw;
        EXPECT_EQ(m.compareTime(), "2026-12-01 08:30") << c.raw;
    }
}

TEST(MessageDetailModel, AnyPicurlsValueMakesAPictureMessage)
{
    EXPECT_FALSE(MessageDetailModel::fromDictionary({{"context", "hi"}}).isPicture());
    // The key is present but its text is empty, and that still counts; the dictionary above has no
    // such key and gives no picture.
    const MessageDetailModel empty = MessageDetailModel::fromDictionary({{"picurls", ""}});
    EXPECT_TRUE(empty.isPicture());
    // The first address is taken up to the comma, and the comma that ends the list does no harm.
    const MessageDetailModel one =
        MessageDetailModel::fromDictionary({{"picurls", "http://h/a.jpg,http://h/b.jpg,"}});
    EXPECT_EQ(one.realPicURL(), QUrl("http://h/a.jpg"));
}

// Two of the four terminal rows stay, in their order: the row with an empty imei and the row
// without the key both go. The message row has no imei either and is kept, so the filter applies
// to the terminal list alone.
TEST(ConversationListModel, DropsTerminalRowsWithoutImei)
{
    const QVariantMap context{
        {"voiceGetListEntity",
         QVariantList{QVariantMap{{"imei", "861"}, {"bind_child_name", "甲"}},
                      QVariantMap{{"imei", ""}}, QVariantMap{{"bind_child_name", "乙"}},
                      QVariantMap{{"imei", "862"}}}},
        {"messageGetListEntity", QVariantList{QVariantMap{{"to_uid_name", "王丽"}}}}};
    const auto model = ConversationListModel::fromDictionary(context);
    // Fatal on purpose: the next two lines index the list and would run past its end if fewer rows
    // were left.
    ASSERT_EQ(model.voiceGetListEntity().size(), 2);
    EXPECT_EQ(model.voiceGetListEntity()[0].imei, "861");
    EXPECT_EQ(model.voiceGetListEntity()[1].imei, "862");
    EXPECT_EQ(model.messageGetListEntity.size(), 1);
}

TEST(MessageParams, UnsetFieldsStayOutOfTheContext)
{
    // The whole map is compared, so a key added to the defaults fails here as surely as a missing
    // one.
    const QVariantMap send = SendMessageParamModel().toDictionary();
    EXPECT_EQ(send,
              (QVariantMap{{"receiver_child_id", 1}, {"uids_teacher", ""}, {"uids_student", ""}}));
    EXPECT_EQ(SendMessageParamModel::joinedIds({"1", "2", "3"}), "1,2,3");
    EXPECT_EQ(SendMessageParamModel::joinedIds({}), "");

    // The session is shared by the whole process. It is reset before use and again at the end, so
    // that no identity leaks between tests.
    BaseUser::resetForTesting();
    BaseUser& session = BaseUser::shareInstance();
    session.setUserIndentityArr(BaseUser::IdentityList{
        UserIdentity::fromDictionary({{"uid", "1001"}, {"user_type", 0}, {"school_id", 1}})});
    // The parameter model is given no arguments; the uid it reports below is that of the identity
    // selected here.
    session.setSelectedIndexPath(IndexPath{0, 0});
    const QVariantMap list = ConversationListParamModel().toDictionary();
    EXPECT_EQ(list.value("begintime"), "2000-01-01");
    EXPECT_EQ(list.value("uid"), "1001");
    // A plain value() on a missing key would also convert to 0, so the lookup goes through
    // entry().
    EXPECT_EQ(testsupport::entry(list, "uid_child").toLongLong(), 0);
    EXPECT_FALSE(list.contains("is_imei"));
    EXPECT_FALSE(list.contains("status"));
    BaseUser::resetForTesting();
}

TEST(DetailActivityModel, TextsTakeNumbersAndNullsAndTheFlagsTakeNumberTexts)
{
    // A number becomes text for class_ids, and the text "1" becomes a number for mes. An explicit
    // null and a key left out, title and plan_time here, both read as empty.
    const auto m = DetailActivityModel::fromDictionary({{"class_ids", 12},
                                                        {"title", QVariant::fromValue(nullptr)},
                                                        {"context", "正文"},
                                                        {"mes", "1"},
                                                        {"obj_type", 2}});
    EXPECT_EQ(m->class_ids(), "12");
    EXPECT_TRUE(m->title().isEmpty());
    EXPECT_EQ(m->context(), QStringLiteral("正文"));
    EXPECT_TRUE(m->plan_time().isEmpty());
    EXPECT_EQ(m->mes(), 1);
    EXPECT_EQ(m->obj_type(), 2);
}

// Identity, profile and rights records: unset values, the reply mapper's conversions.
#include "session/FeatureRightsModel.h"
#include "session/LeaveNoteModel.h"
#include "session/ReplyValue.h"
#include "session/UserBaseInfo.h"
#include "session/UserIdentity.h"

#include <QJsonDocument>
#include <functional>
#include <gtest/gtest.h>

namespace
{
// Parses a literal as a reply would be, so whole numbers arrive as qint64 and fractions as double.
// Malformed JSON gives an empty map, so a typo in a literal would look like a record with no
// fields.
QVariantMap reply(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).toVariant().toMap();
}
} // namespace

TEST(UserIdentity, UnsetGettersReturnTheirUnsetValue)
{
    UserIdentity identity;
    // The four numbers and four texts that read as 0 / the empty text when the reply lacked them.
    for (auto get : {&UserIdentity::school_id, &UserIdentity::uid_child, &UserIdentity::grade_id,
                     &UserIdentity::grade_type_id}) {
        const QVariant v = (identity.*get)();
        // The type is checked as well as the value, because toLongLong() also gives 0 for an
        // invalid variant.
        EXPECT_EQ(v.typeId(), QMetaType::LongLong);
        EXPECT_EQ(v.toLongLong(), 0);
    }
    for (auto get : {&UserIdentity::user_name, &UserIdentity::child_name, &UserIdentity::real_name,
                     &UserIdentity::real_name_child}) {
        const QString v = (identity.*get)();
        // Qt tells a null text from an empty one, and isEmpty() is true for both; isNull() is what
        // shows that the getter replaced the unset value.
        EXPECT_FALSE(v.isNull());
        EXPECT_TRUE(v.isEmpty());
    }
    // These stay invalid rather than reading as 0, since 0 can be a real value: the teacher
    // identity in PermissionTest has user_type 0.
    for (auto get : {&UserIdentity::radius, &UserIdentity::lat, &UserIdentity::user_type,
                     &UserIdentity::class_id}) {
        EXPECT_FALSE((identity.*get)().isValid());
    }
    for (auto get : {&UserIdentity::uid, &UserIdentity::class_name, &UserIdentity::imei}) {
        EXPECT_TRUE((identity.*get)().isNull());
    }

    UserBaseInfo info;
    for (auto get : {&UserBaseInfo::user_name, &UserBaseInfo::mail, &UserBaseInfo::real_name,
                     &UserBaseInfo::tel}) {
        EXPECT_FALSE((info.*get)().isNull());
        EXPECT_TRUE((info.*get)().isEmpty());
    }
    // The two image fields get no empty-text default, so unset remains distinguishable from empty.
    EXPECT_TRUE(info.img().isNull());
    EXPECT_TRUE(info.img_thumbnail().isNull());
}

TEST(UserIdentity, MapperConvertsNumbersTextsAndNulls)
{
    using Get = std::function<QVariant(const UserIdentity&)>;
    // Wraps a text getter so that a null text becomes an invalid variant. A QVariant made from a
    // null QString is itself valid, so without this step a null uid could not be told from an
    // empty class_name.
    const auto text = [](QString (UserIdentity::*g)() const) {
        return Get([g](const UserIdentity& i) {
            const QString s = (i.*g)();
            return s.isNull() ? QVariant() : QVariant(s);
        });
    };
    const auto number = [](QVariant (UserIdentity::*g)() const) {
        return Get([g](const UserIdentity& i) { return (i.*g)(); });
    };
    struct Case {
        const char* json;
        Get get;
        QVariant expected; // invalid = none
    };
    // Numbers become texts without exponent or trailing zero: 1001.0 gives "1001", and 5e20, too
    // large for 64 bits, is written out in full. Text that is no number counts as none, which
    // school_id then shows as 0 ("x42") and radius as invalid ("far"). The last row holds only a
    // key that user_type does not come from, so user_type stays unset.
    const Case cases[] = {
        {R"({"uid": 1001})", text(&UserIdentity::uid), QString("1001")},
        {R"({"uid": 1001.0})", text(&UserIdentity::uid), QString("1001")},
        {R"({"uid": 12.5})", text(&UserIdentity::uid), QString("12.5")},
        {R"({"uid": 5e20})", text(&UserIdentity::uid), QString("500000000000000000000")},
        {R"({"uid": "u7"})", text(&UserIdentity::uid), QString("u7")},
        {R"({"uid": null})", text(&UserIdentity::uid), QVariant()},
        {R"({"class_name": ""})", text(&UserIdentity::class_name), QString("")},
        {R"({"imei": 860000000000001})", text(&UserIdentity::imei), QString("860000000000001")},
        {R"({"school_id": "42"})", number(&UserIdentity::school_id), qint64(42)},
        {R"({"school_id": 42})", number(&UserIdentity::school_id), qint64(42)},
        {R"({"school_id": "x42"})", number(&UserIdentity::school_id), qint64(0)},
        {R"({"school_id": null})", number(&UserIdentity::school_id), qint64(0)},
        {R"({"grade_id": "5"})", number(&UserIdentity::grade_id), qint64(5)},
        {R"({"lat": "22.54"})", number(&UserIdentity::lat), 22.54},
        {R"({"lat": 22.54})", number(&UserIdentity::lat), 22.54},
        {R"({"radius": "far"})", number(&UserIdentity::radius), QVariant()},
        {R"({"radius": null})", number(&UserIdentity::radius), QVariant()},
        {R"({"user_name": null})", text(&UserIdentity::user_name), QString("")},
        {R"({"id": 9})", number(&UserIdentity::user_type), QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto identity = UserIdentity::fromDictionary(reply(c.json));
        const QVariant got = c.get(*identity);
        EXPECT_EQ(got.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            // QVariant's equality converts between number types, so 42 as a double would equal 42
            // as a qint64; the stored type needs its own check.
            EXPECT_EQ(got.typeId(), c.expected.typeId());
            EXPECT_EQ(got, c.expected);
        }
    }
}

TEST(UserBaseInfo, MapperTakesTextsAndNumbers)
{
    const auto info =
        UserBaseInfo::fromDictionary(reply(R"({"tel": 13800000000, "img": null, "mail": "a@b"})"));
    // 13800000000 is beyond the 32-bit range, so its digits survive only if the number is not
    // narrowed on its way to text.
    EXPECT_EQ(info->tel(), "13800000000");
    EXPECT_EQ(info->mail(), "a@b");
    EXPECT_TRUE(info->img().isNull());
}

TEST(UserIdentity, NumberSetterTreatsJsonNullAsNone)
{
    UserIdentity identity;
    identity.setLat(22.5);
    // This variant is valid yet holds a null pointer, the form a JSON null takes after conversion.
    // The setter has to recognise it, because a check of isValid() alone would keep it as a value.
    // Setting 22.5 first shows that null also clears an earlier value.
    identity.setLat(QVariant::fromValue(nullptr));
    EXPECT_FALSE(identity.lat().isValid());
    identity.setSchool_id(QVariant::fromValue(nullptr));
    EXPECT_EQ(identity.school_id().toLongLong(), 0);
}

TEST(FeatureRightsModel, ContextComesFromTheReplyListOnly)
{
    EXPECT_EQ(FeatureRightsModel::fromDictionary(reply(R"({"context": [3, 17]})"))->context(),
              (QVariantList{qint64(3), qint64(17)}));
    // A missing or null list leaves the context unset rather than empty. The difference matters
    // because an empty list counts as loaded rights that grant nothing.
    EXPECT_FALSE(FeatureRightsModel::fromDictionary({})->context());
    EXPECT_FALSE(FeatureRightsModel::fromDictionary(reply(R"({"context": null})"))->context());
}

// A 32-bit id is read at full width: one that does not fit is none, never its low bits (which
// would name another record) nor a negative number.
TEST(ReplyValue, IdsThatDoNotFitThirtyTwoBitsAreNone)
{
    // 4294967297 is 2^32 + 1, whose low 32 bits would name record 1, and 2147483648 is 2^31, which
    // would wrap to a negative id. 2147483647 is the largest that fits, while 9223372036854775808
    // does not even fit 64 signed bits. None is returned as 0, so an id of 0 cannot be told from a
    // missing one; negative ids that fit, such as -3, are kept.
    const struct {
        QVariant value;
        qint32 id;
    } cases[] = {
        {QVariant(qint64(7)), 7},
        {QVariant("2147483647"), 2147483647},
        {QVariant(qint64(4294967297)), 0},
        {QVariant("4294967297"), 0},
        {QVariant(qint64(2147483648)), 0},
        {QVariant("9223372036854775808"), 0},
        {QVariant(1e300), 0},
        {QVariant(12.0), 12},
        {QVariant(qint64(-3)), -3},
        {QVariant("abc"), 0},
        {QVariant(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplyValue::int32From(c.value), c.id) << c.value.toString().toStdString();
    }
    // The same rule seen through a record: each oversized id falls to 0 by itself, and status
    // beside them is still read.
    const auto note = LeaveNoteModel::fromDictionary(
        {{"id", qint64(4294967297)}, {"class_id", "2147483648"}, {"status", 1}});
    EXPECT_EQ(note.id, 0);
    EXPECT_EQ(note.class_id, 0);
    EXPECT_EQ(note.status, 1);
}

// A note reads every field it knows among keys it does not (sorting before, between and after
// its own), and a missing key leaves its field empty.
TEST(Records, LeaveNoteReadsItsFieldsAmongOthers)
{
    // The map keeps its keys sorted, so "a" comes before the known keys, "idx" right after "id",
    // and "zz" at the end. The types are crossed on purpose: id arrives as the text "12" and is
    // read as a number, and tel arrives as the number 138 and is read as text.
    const auto note = LeaveNoteModel::fromDictionary({{"a", 1},
                                                      {"auditer_name", "王老师"},
                                                      {"class_id", 7},
                                                      {"end_time", "e"},
                                                      {"id", "12"},
                                                      {"idx", 9},
                                                      {"leave_date", "l"},
                                                      {"remark", "发烧"},
                                                      {"start_time", "s"},
                                                      {"status", 2},
                                                      {"student_name", "小明"},
                                                      {"tel", 138},
                                                      {"uid_auditing", 5},
                                                      {"uid_student", 6},
                                                      {"zz", "x"}});
    EXPECT_EQ(note.student_name, QStringLiteral("小明"));
    EXPECT_EQ(note.auditer_name, QStringLiteral("王老师"));
    EXPECT_EQ(note.remark, QStringLiteral("发烧"));
    EXPECT_EQ(note.start_time, "s");
    EXPECT_EQ(note.end_time, "e");
    EXPECT_EQ(note.leave_date, "l");
    EXPECT_EQ(note.tel, "138");
    EXPECT_EQ(note.class_id, 7);
    EXPECT_EQ(note.id, 12);
    EXPECT_EQ(note.status, 2);
    EXPECT_EQ(note.uid_auditing, 5);
    EXPECT_EQ(note.uid_student, 6);
    // With just one key present, absent texts stay null and absent numbers read as 0.
    const auto sparse = LeaveNoteModel::fromDictionary({{"tel", "1"}});
    EXPECT_EQ(sparse.tel, "1");
    EXPECT_TRUE(sparse.remark.isNull());
    EXPECT_EQ(sparse.id, 0);
}

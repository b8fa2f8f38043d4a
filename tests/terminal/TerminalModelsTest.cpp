// The terminal models' one set of mapping rules: replies read into models whatever they hold,
// contexts leave out what holds nothing, key tables, nested models and lists, and the archives.
#include "support/Lookup.h"
#include "terminal/model/FenceModels.h"
#include "terminal/model/PeriodModels.h"
#include "terminal/model/PhoneSettingModels.h"
#include "terminal/model/TerminalRows.h"

#include <gtest/gtest.h>

namespace
{
// Builds the replies and expected contexts. A key given twice keeps its last value, since insert
// replaces, and the map orders its own keys, so the order of the pairs never affects a comparison.
QVariantMap map(std::initializer_list<std::pair<QString, QVariant>> pairs)
{
    QVariantMap m;
    for (const auto& [k, v] : pairs) {
        m.insert(k, v);
    }
    return m;
}
} // namespace

TEST(TerminalModelsTest, ReplyValuesConvertToTheFieldsType)
{
    struct Case {
        const char* what;
        QVariantMap reply;
        std::function<bool(const MyTerminalModel&)> holds;
    };
    // Each reply holds just the keys its row is about, so a check can also read a field the reply
    // did not name: with only imei sent, product_type_id is 0 and bat is null, not merely empty.
    const Case cases[] = {
        {"a number for a text field becomes its decimal text", map({{"bat", 55}}),
         [](const MyTerminalModel& m) { return m.bat == QLatin1String("55"); }},
        {"a text for an int field becomes its value", map({{"product_type_id", "3"}}),
         [](const MyTerminalModel& m) { return m.product_type_id == 3; }},
        {"a missing int field stays 0", map({{"imei", "1"}}),
         [](const MyTerminalModel& m) { return m.product_type_id == 0 && m.bat.isNull(); }},
        {"a JSON null leaves the field alone", map({{"tel", QVariant::fromValue(nullptr)}}),
         [](const MyTerminalModel& m) { return m.tel.isNull(); }},
        {"unknown keys are ignored", map({{"nonsense", 1}, {"imei", "86"}}),
         [](const MyTerminalModel& m) { return m.imei == QLatin1String("86"); }},
    };
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT lets the remaining rows run after one fails.
        EXPECT_TRUE(c.holds(MyTerminalModel::fromReply(c.reply))) << c.what;
    }

    // Here type and bat are compared through toLongLong, so the check holds for the text "2" as
    // well as for the number 2.
    const TerminalRowModel row = TerminalRowModel::fromReply(map({{"type", "2"}, {"bat", "77"}}));
    EXPECT_EQ(row.type.toLongLong(), 2);
    EXPECT_EQ(row.bat.toLongLong(), 77);
    EXPECT_EQ(row.product_type_id, 0) << "no profile: no settings pages";
    // A kind without a picture gives an empty name, not that of another kind.
    EXPECT_TRUE(TerminalKind::iconName(3).isEmpty());
    EXPECT_EQ(TerminalKind::iconName(1), QStringLiteral("setting_shoes"));
}

TEST(TerminalModelsTest, ReadingSomethingThatIsNoDictionaryGivesInitialValues)
{
    // An invalid value, a number, a text and a list: none can be read as a dictionary, so the 1s
    // expected below are the model's own starting values.
    for (const QVariant& nothing :
         {QVariant(), QVariant(5), QVariant(QStringLiteral("x")), QVariant(QVariantList{1, 2})}) {
        const SilentModel silent = SilentModel::fromReply(nothing);
        EXPECT_EQ(silent.identity.toLongLong(), 1);
        EXPECT_EQ(silent.limiter.toLongLong(), 1);
        const AlarmModel alarm = AlarmModel::fromReply(nothing);
        EXPECT_EQ(alarm.ring, QStringLiteral(""));
        // A null QString also equals "", so the comparison above cannot tell the two apart; this
        // line can.
        EXPECT_FALSE(alarm.ring.isNull());
    }
    // A list from a non-array stays unset; a non-dictionary element is an empty model.
    const auto result = SilentSettingResultModel::fromReply(
        map({{"mt_silence", QVariantList{map({{"id", 9}}), 7}}, {"mt_status", "no"}}));
    // Both ASSERTs guard the at() calls below. The stray 7 is not dropped: it keeps its place as
    // the second element, with the initial identity 1, while the first takes 9 from its id.
    ASSERT_TRUE(result.mt_silence);
    ASSERT_EQ(result.mt_silence->size(), 2);
    EXPECT_EQ(result.mt_silence->at(0).identity.toLongLong(), 9);
    EXPECT_EQ(result.mt_silence->at(1).identity.toLongLong(), 1);
    EXPECT_FALSE(result.mt_status);
    // Unset is not the same as an empty list: the text "x" leaves mt_alarm without any list.
    EXPECT_FALSE(AlarmSettingResultModel::fromReply(map({{"mt_alarm", "x"}})).mt_alarm);
}

TEST(TerminalModelsTest, KeyTablesMapIdentityToIdOnlyWhereNamed)
{
    // The ids 4, 5 and 6 differ from the initial 1, so a model that ignored the key would fail.
    EXPECT_EQ(SilentModel::fromReply(map({{"id", 4}})).identity.toLongLong(), 4);
    EXPECT_EQ(AlarmModel::fromReply(map({{"id", 5}})).identity.toLongLong(), 5);
    EXPECT_EQ(WatchReminderModel::fromReply(map({{"id", 6}})).identity.toLongLong(), 6);
    // PhoneModel has no such mapping: an id in the reply leaves identity invalid, and below
    // identity goes out under its own name.
    EXPECT_FALSE(PhoneModel::fromReply(map({{"id", 7}})).identity.isValid());

    const QVariantMap phone = PhoneModel::phoneModelWithImei("86", 2, true).context();
    EXPECT_EQ(phone.value("identity").toLongLong(), 1);
    EXPECT_EQ(phone.value("sort").toLongLong(), 2);
    EXPECT_FALSE(phone.contains("id"));
    EXPECT_EQ(testsupport::entry(phone, "tel").toString(), QString(""))
        << "an initial empty text is a value";

    const QVariantMap silent = SilentModel().context();
    // The whole map is compared, so one extra key would fail: identity leaves as id, and fields
    // that hold nothing add no key.
    EXPECT_EQ(silent, map({{"id", qint64(1)}, {"limiter", qint64(1)}, {"sort", qint64(1)}}));
}

TEST(TerminalModelsTest, ContextsCarryNestedModelsAndLeaveOutUnsetFields)
{
    PhoneSettingUploadModel upload;
    // The two status models exist from the start and go out as empty maps, which is why hf can be
    // set through mt_status_hf below without creating it first. Lists that are unset, such as
    // mt_white, give no key.
    EXPECT_EQ(upload.context(),
              map({{"mt_status_callin", QVariantMap()}, {"mt_status_hf", QVariantMap()}}));
    upload.imei = "86";
    upload.mt_family = QList<PhoneModel>{PhoneModel::phoneModelWithImei("86", 1, false)};
    upload.mt_status_hf->hf = 1;
    const QVariantMap context = upload.context();
    EXPECT_EQ(context.value("imei").toString(), QString("86"));
    EXPECT_EQ(context.value("mt_family").toList().size(), 1);
    EXPECT_EQ(context.value("mt_status_hf").toMap().value("hf").toInt(), 1);
    EXPECT_FALSE(context.contains("mt_white"));

    SilentSettingUploadModel silent;
    silent.type = 2;
    silent.mt_silence = SilentModel();
    EXPECT_EQ(silent.context().value("mt_silence").toMap().value("id").toInt(), 1);
    // A missing key would yield an invalid QVariant, which is not equal to an empty map, so this
    // also proves that status is present.
    EXPECT_EQ(silent.context().value("status"), QVariant(QVariantMap()));

    FenceSettingParamModel fence;
    fence.type = 0;
    // The mapping works in both directions: id 3 is read in and written out again as id, and the
    // fields the reply did not name stay out of the context.
    fence.mt_fence = FenceModel::fromReply(map({{"id", 3}, {"lat", 30.5}, {"name", "家"}}));
    EXPECT_EQ(fence.context().value("mt_fence").toMap(),
              map({{"id", qint64(3)}, {"lat", 30.5}, {"name", QString("家")}}));
}

TEST(TerminalModelsTest, ReminderTimesKeepASpaceForTheT)
{
    // The T is replaced on both ways in, when a reply is read and when the setter is called, so
    // the context needs no conversion of its own.
    EXPECT_EQ(
        WatchReminderModel::fromReply(map({{"remind_time", "2024-05-01T08:30:00"}})).remind_time(),
        QStringLiteral("2024-05-01 08:30:00"));
    WatchReminderModel alert;
    alert.setRemind_time("2024-05-01T09:00:00");
    // The field has a trailing underscore because context() is already a method; its key in the
    // map is plain "context".
    alert.context_ = "喝水";
    EXPECT_EQ(alert.context().value("remind_time").toString(), QString("2024-05-01 09:00:00"));
    EXPECT_EQ(alert.context().value("context").toString(), QString("喝水"));
}

TEST(TerminalModelsTest, ArchivedPhoneModelsComeBackWhole)
{
    PhoneSettingResultModel result = PhoneSettingResultModel::fromReply(
        map({{"imei", "86"},
             {"mt_family", QVariantList{map({{"tel", "13800000000"}, {"sort", 1}})}},
             {"mt_status", map({{"hf", 1}, {"ring", "a"}})}}));
    const PhoneSettingResultModel back = PhoneSettingResultModel::fromArchive(result.archive());
    // Contexts leave out what is unset, so equal contexts cover only what was written; the tel
    // check after it reads a restored list element directly.
    EXPECT_EQ(back.context(), result.context());
    EXPECT_EQ(back.mt_family->at(0).tel, QStringLiteral("13800000000"));
    // Bytes that are no archive give a model with its initial values instead of a failure.
    EXPECT_EQ(PhoneModel::fromArchive(QByteArray("damaged")).tel, QStringLiteral(""));
}

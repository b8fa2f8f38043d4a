// The settings request builder against the in-process sandbox: each of its kinds of answer,
// with a reply and without one, and the contexts it builds.
#include "terminal/net/TerminalSettingsRequests.h"
#include "TerminalTestSupport.h"
#include "support/Lookup.h"

#include <QMap>
#include <QThread>
#include <optional>

using testsupport::waitUntil;

namespace
{
using sandbox::SandboxServer;

class TerminalSettingsRequestsTest : public TerminalFixture
{
public:
    // Runs a builder call and waits for its one answer.
    template <class R>
    std::optional<R> answer(const std::function<void(std::function<void(R)>)>& call)
    {
        std::optional<R> got;
        int calls = 0;
        call([&](R r) {
            got = r;
            ++calls;
        });
        // The answer, or the end of a request that never calls back.
        waitUntil([&] { return calls > 0 || requestsIdle(); });
        waitForRequests();
        QCoreApplication::processEvents();
        EXPECT_LE(calls, 1);
        return got;
    }
};

QVariantMap noReply(const QVariantMap&)
{
    return SandboxServer::noReply();
}

TEST_F(TerminalSettingsRequestsTest, EveryKindOfAnswerWithAndWithoutAReply)
{
    logIn("parent", 1);
    struct Case {
        const char* kind;
        int command2;
        SandboxServer::Handler replying;
        // Runs the builder and checks its answer; `replied` tells which handler ran.
        std::function<void(TerminalSettingsRequestsTest&, bool replied)> check;
    };
    const QVariantMap phone{{"tel", "13800000000"}, {"sort", 1}, {"id", 9}};
    const Case cases[] = {
        {"reply", 5,
         [](const QVariantMap&) {
             return QVariantMap{{"imei", "86"}, {"mt_family", QVariantList{}}};
         },
         [](TerminalSettingsRequestsTest& t, bool replied) {
             const auto r = t.answer<Result<PhoneSettingResultModel>>([&](auto done) {
                 TerminalSettingsRequests::requestFamilyPhoneNumberWithImei(nullptr, "86", done);
             });
             ASSERT_TRUE(r);
             EXPECT_EQ(r->value.has_value(), replied);
             EXPECT_EQ(r->failed(), !replied);
             if (replied) {
                 EXPECT_EQ(r->value->imei, QStringLiteral("86"));
                 EXPECT_TRUE(r->value->mt_family && r->value->mt_family->isEmpty());
             }
         }},
        {"model", 49,
         [](const QVariantMap&) {
             return QVariantMap{{"family_count", "3"}};
         },
         [](TerminalSettingsRequestsTest& t, bool replied) {
             const auto r = t.answer<Result<PhoneListSettingModel>>([&](auto done) {
                 TerminalSettingsRequests::getFamilyCommunicateInfoCountWith(nullptr, "86", done);
             });
             ASSERT_TRUE(r && r->value) << "a model is always given";
             EXPECT_EQ(r->value->family_count.toLongLong(), replied ? 3 : 0);
         }},
        {"list", 55,
         [](const QVariantMap&) {
             return QVariantMap{{"detachs", QVariantList{QVariantMap{{"detach_id", 5}}}}};
         },
         [](TerminalSettingsRequestsTest& t, bool replied) {
             const auto r = t.answer<Result<QList<DropAlertPeriodModel>>>([&](auto done) {
                 TerminalSettingsRequests::requestDropConfigInfoWithImei(nullptr, "86", done);
             });
             ASSERT_TRUE(r);
             ASSERT_EQ(r->value.has_value(), replied) << "no list without an array";
             if (replied) {
                 EXPECT_EQ(r->value->at(0).detach_id, QStringLiteral("5"));
             }
         }},
        {"phone list", 6,
         [phone](const QVariantMap&) {
             return SandboxServer::listContext({phone, phone});
         },
         [](TerminalSettingsRequestsTest& t, bool replied) {
             const auto r = t.answer<Result<QList<PhoneModel>>>([&](auto done) {
                 TerminalSettingsRequests::getWhiteTelWithIMEI(nullptr, "86", done);
             });
             ASSERT_TRUE(r && r->value) << "a phone list is always given";
             EXPECT_EQ(r->value->size(), replied ? 2 : 0);
             EXPECT_EQ(r->failed(), !replied);
         }},
        // A drop-alert period's service answers 0 when it took the change.
        {"context", 54, [](const QVariantMap&) { return SandboxServer::textContext("0"); },
         [](TerminalSettingsRequestsTest& t, bool replied) {
             const auto r = t.answer<WriteResult>([&](auto done) {
                 TerminalSettingsRequests::addDropSettingWithDetachModel(
                     nullptr, DropAlertPeriodModel(), done);
             });
             // Answered with a reply or without: a lost answer leaves the outcome unknown, told
             // as such by the flow, which is then free again.
             ASSERT_TRUE(r);
             EXPECT_EQ(r->outcome, replied ? WriteOutcome::Done : WriteOutcome::Uncertain);
             if (replied) {
                 EXPECT_EQ(r->value.toString(), QStringLiteral("0"));
             }
         }},
        {"partners", 50,
         [](const QVariantMap&) {
             return QVariantMap{{"friends", QVariantList{QVariantMap{{"phone", "139"}}}}};
         },
         [](TerminalSettingsRequestsTest& t, bool replied) {
             const auto r = t.answer<Result<QList<WatchPartnerModel>>>([&](auto done) {
                 TerminalSettingsRequests::getFriendsTelWithIMEI(nullptr, "86", done);
             });
             ASSERT_TRUE(r);
             ASSERT_EQ(r->value.has_value(), replied);
             if (replied) {
                 EXPECT_EQ(r->value->at(0).phone, QStringLiteral("139"));
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        server.setHandler(7, c.command2, c.replying);
        c.check(*this, true);
        server.setHandler(7, c.command2, noReply);
        c.check(*this, false);
        AlertPresenter::shareInstance().removeAllObject();
    }
}

// Only 7/5 also answers with all lists in one dictionary; another list answered that way is
// no list, never the family list in its place.
TEST_F(TerminalSettingsRequestsTest, OnlyTheFamilyLoaderReadsTheAllListsDictionary)
{
    logIn("parent", 1);
    const QVariantMap phone{{"tel", "13800000000"}, {"sort", 1}};
    const QVariantMap all{{"mt_family", QVariantList{phone}},
                          {"mt_white", QVariantList{}},
                          {"mt_exigent", QVariantList{}},
                          {"mt_stmonitor", QVariantList{}}};
    using Load = void (*)(QObject*, const QString&, TerminalSettingsRequests::PhoneListBlock);
    const std::pair<int, Load> loaders[] = {{5, &TerminalSettingsRequests::getFamilyTelWithIMEI},
                                            {6, &TerminalSettingsRequests::getWhiteTelWithIMEI},
                                            {7, &TerminalSettingsRequests::getSOSTelWithIMEI},
                                            {8, &TerminalSettingsRequests::getCareTelWithIMEI}};
    for (const auto& [command2, load] : loaders) {
        server.setHandler(7, command2, [all](const QVariantMap&) { return all; });
        const auto r = answer<Result<QList<PhoneModel>>>(
            [&, load = load](auto done) { load(nullptr, "86", done); });
        ASSERT_TRUE(r && r->value) << command2;
        EXPECT_EQ(r->value->size(), command2 == 5 ? 1 : 0) << command2;
    }
}

TEST_F(TerminalSettingsRequestsTest, PartnersNeedATopLevelResOfZero)
{
    logIn("parent", 1);
    // The service puts "res" beside "context"; only a queued reply text can place it there.
    server.queueReplyText(R"({"command":7,"command2":50,"res":1,"context":"{\"friends\":[{}]}"})");
    const auto refused = answer<Result<QList<WatchPartnerModel>>>(
        [&](auto done) { TerminalSettingsRequests::getFriendsTelWithIMEI(nullptr, "86", done); });
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->value);
    server.queueReplyText(
        R"({"command":7,"command2":50,"res":0,"context":"{\"friends\":[{},{}]}"})");
    const auto listed = answer<Result<QList<WatchPartnerModel>>>(
        [&](auto done) { TerminalSettingsRequests::getFriendsTelWithIMEI(nullptr, "86", done); });
    ASSERT_TRUE(listed && listed->value);
    EXPECT_EQ(listed->value->size(), 2);
}

TEST_F(TerminalSettingsRequestsTest, ContextsOfTheIdentityAndTheTypedNumber)
{
    logIn("parent", 1);
    server.setHandler(7, 63, [](const QVariantMap&) { return QVariantMap{{"res", 1}}; });
    const auto saved = answer<WriteResult>([&](auto done) {
        TerminalSettingsRequests::editImeiTelWithImei(nullptr, "86", "+8613912345678", done);
    });
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->outcome, WriteOutcome::Done);
    ASSERT_EQ(contextsOf(7, 63).size(), 1);
    EXPECT_EQ(contextsOf(7, 63).at(0).value("tel").toLongLong(), 8613912345678LL)
        << "beyond 32 bits, sent whole with 86 in front";

    const auto mine = answer<Result<ChildTerminalsModel>>(
        [&](auto done) { TerminalSettingsRequests::parentGetChildImeiWithBlock(nullptr, done); });
    ASSERT_TRUE(mine && mine->value && mine->value->allTerminalSelResult);
    EXPECT_FALSE(mine->value->allTerminalSelResult->isEmpty());
    EXPECT_EQ(testsupport::entry(contextsOf(7, 45).at(0), "class_id").toInt(), 0);

    const auto pupils = answer<Result<ChildTerminalsModel>>([&](auto done) {
        TerminalSettingsRequests::teacherGetIMEIListWithSchoolID(nullptr, 1, 101, done);
    });
    ASSERT_TRUE(pupils && pupils->value && pupils->value->strudentInfoByClassIDResultReturn);
    EXPECT_FALSE(pupils->value->allTerminalSelResult) << "a reply fills the list it returns";
    EXPECT_EQ(pupils->value->strudentInfoByClassIDResultReturn->at(0).real_name,
              QStringLiteral("张小明"));
}

TEST_F(TerminalSettingsRequestsTest, FenceRepliesReturnToTheirOwnIndex)
{
    logIn("parent", 1);
    server.setHandler(7, 29, [](const QVariantMap& request) {
        const QString imei = request.value("context").toMap().value("imei").toString();
        // The first terminal's reply is the slow one.
        if (imei == QLatin1String("first")) {
            QThread::msleep(200);
        }
        return QVariantMap{{"imei", imei}, {"mt_fence", QVariantList{}}};
    });
    QMap<int, QString> byIndex;
    for (const auto& [imei, index] : {std::pair{"first", 0}, std::pair{"second", 1}}) {
        TerminalSettingsRequests::requestFenceConfigInfoWithImei(
            nullptr, imei, index, [&byIndex](const Result<FenceSettingResultModel>& r, int i) {
                byIndex.insert(i, r.value ? r.value->imei : QString());
            });
    }
    ASSERT_TRUE(waitUntil([&] { return byIndex.size() == 2; }));
    EXPECT_EQ(byIndex.value(0), QStringLiteral("first"));
    EXPECT_EQ(byIndex.value(1), QStringLiteral("second"));
}

} // namespace

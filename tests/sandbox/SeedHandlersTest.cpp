// The seed handlers answer as the service does, over a real request exchange.
#include "sandbox/SeedHandlers.h"
#include "RawClient.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"
#include "support/Lookup.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <optional>

using namespace sandboxtest;

namespace
{

// MD5("123456") is e10adc3949ba59abbe56e057f20f883e; clients drop its first four characters.
const QString kSeedDigest = QStringLiteral("dc3949ba59abbe56e057f20f883e");

class SeedHandlersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        sandbox::registerSeedHandlers(server);
    }

    // The reply's context, parsed (a map or a list).
    QVariant call(int command, int command2, const QVariantMap& context)
    {
        const QVariantMap request{
            {"command", command}, {"command2", command2}, {"context", context}};
        const QByteArray text = replyText(exchange(
            server.workPort(),
            QJsonDocument(QJsonObject::fromVariantMap(request)).toJson(QJsonDocument::Compact)));
        const QString inner = QJsonDocument::fromJson(text).object().value("context").toString();
        return QJsonDocument::fromJson(inner.toUtf8()).toVariant();
    }
    QVariantMap login(const QString& user, const QString& pwd)
    {
        return call(3, 1, {{"user", user}, {"pwd", pwd}, {"login_type", 1}, {"online", 2}}).toMap();
    }

    sandbox::SandboxServer server;
};

TEST_F(SeedHandlersTest, LoginAcceptsSeedAccountsOnlyWithTheCutDigest)
{
    const QVariantMap refused{{"res", -1}, {"message", QStringLiteral("用户名或密码错误")}};
    struct Case {
        const char* user;
        QString pwd;
        QVariant res;
    };
    const QList<Case> cases = {
        {"teacher", kSeedDigest, 1001},
        {"multi", kSeedDigest, 1003},
        {"9999999", kSeedDigest, 1005},
        {"13800000002", kSeedDigest, 1002},  // by phone number
        {"13700050001", kSeedDigest, 50001}, // a parent of the generated roster
        {"teacher", "e10adc3949ba59abbe56e057f20f883e", -1},
        {"teacher", "123456", -1},
        {"nobody", kSeedDigest, -1},
        {"", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.pwd.toStdString());
        const QVariantMap reply = login(c.user, c.pwd);
        if (c.res.toInt() < 0) {
            EXPECT_EQ(reply, refused);
        } else {
            EXPECT_EQ(reply.value("res"), c.res);
            EXPECT_EQ(reply.value("token").toString(), "sandbox-token-" + c.res.toString());
            EXPECT_EQ(reply.value("url").toString(), "http://127.0.0.1/");
        }
    }
}

TEST_F(SeedHandlersTest, BaseInformationAndIdentitiesOfTheSeedAccounts)
{
    const QVariantMap info = call(3, 2, {{"uid", 1002}}).toMap();
    EXPECT_EQ(info.value("user_name").toString(), "parent");
    EXPECT_EQ(info.value("tel").toString(), "13800000002");
    EXPECT_TRUE(info.contains("img"));

    // The context of 3/3 is a list, one element per identity.
    const QVariantList multi = call(3, 3, {{"uid", 1003}}).toList();
    ASSERT_EQ(multi.size(), 2);
    const QVariantMap teacher = multi[0].toMap();
    const QVariantMap parent = multi[1].toMap();
    EXPECT_EQ(testsupport::entry(teacher, "user_type").toInt(), 0);
    EXPECT_EQ(teacher.value("uid").toString(), "1003");
    EXPECT_EQ(teacher.value("school_id").toInt(), 1);
    EXPECT_EQ(teacher.value("class_id").toInt(), 102);
    EXPECT_EQ(parent.value("user_type").toInt(), 1);
    EXPECT_EQ(parent.value("uid_child").toInt(), 2003);
    EXPECT_EQ(parent.value("imei").toString(), "860000000000003");
    EXPECT_EQ(parent.value("child_name").toString(), QStringLiteral("李小华"));

    const QVariantList user = call(3, 3, {{"uid", 1004}}).toList();
    ASSERT_EQ(user.size(), 1);
    EXPECT_EQ(user[0].toMap().value("user_type").toInt(), 4);
    EXPECT_EQ(testsupport::entry(user[0].toMap(), "school_id").toInt(), 0);
    EXPECT_TRUE(call(3, 3, {{"uid", 4242}}).toList().isEmpty());
}

TEST_F(SeedHandlersTest, SmsCodeResultsForRegistrationAndReset)
{
    struct Case {
        const char* tel;
        int type;
        const char* code;
        int sendRes;
        int checkRes;
    };
    const QList<Case> cases = {
        {"13912345678", 0, "1234", 0, 0},   // new number, registration
        {"13800000001", 0, "1234", -6, -6}, // taken number, registration
        {"13912345678", 1, "1234", -2, -2}, // unknown number, reset
        {"13800000001", 1, "4321", 0, -9},  // wrong code
        {"1380000", 0, "1234", -7, -7},     // not a phone number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tel) + " type " + std::to_string(c.type));
        EXPECT_EQ(call(3, 5, {{"uid", 0}, {"tel", c.tel}, {"type", c.type}}).toMap(),
                  QVariantMap({{"res", c.sendRes}}));
        EXPECT_EQ(
            call(3, 6, {{"uid", 0}, {"tel", c.tel}, {"type", c.type}, {"validate_code", c.code}})
                .toMap()
                .value("res"),
            c.checkRes);
    }
    // A reset's code check names the account.
    EXPECT_EQ(
        call(3, 6, {{"uid", 0}, {"tel", "13800000001"}, {"type", 1}, {"validate_code", "123456"}})
            .toMap(),
        QVariantMap({{"res", 0}, {"uid", 1001}}));
}

TEST_F(SeedHandlersTest, RegistrationAndResetChangeWhoCanLogIn)
{
    const QString newDigest = sandbox::SeedData::digest("abc123");
    EXPECT_EQ(call(3, 30, {{"pwd", newDigest}, {"tel", 13912345678LL}}).toMap(),
              QVariantMap({{"_code", 0}, {"_message", QStringLiteral("注册成功")}}));
    EXPECT_EQ(call(3, 30, {{"pwd", newDigest}, {"tel", 13912345678LL}}).toMap().value("_code"), 2);
    EXPECT_GE(login("13912345678", newDigest).value("res").toInt(), 1);

    EXPECT_EQ(call(3, 7, {{"uid", 1002}, {"pwd_new", newDigest}, {"type", 1}}).toMap(),
              QVariantMap({{"res", 0}}));
    EXPECT_EQ(login("parent", kSeedDigest).value("res"), -1);
    EXPECT_EQ(login("parent", newDigest).value("res"), 1002);
    EXPECT_EQ(call(3, 7, {{"uid", 4242}, {"pwd_new", newDigest}, {"type", 1}}).toMap(),
              QVariantMap({{"res", -1}}));
}

TEST_F(SeedHandlersTest, AConversationIsReadOnceItsMessagesAreFetchedUntilANewOneComes)
{
    const auto conversations = [this] {
        return call(12, 1,
                    {{"uid", "1001"},
                     {"user_type", 0},
                     {"school_id", 1},
                     {"pageindex", 0},
                     {"pagesize", 1000}})
            .toMap()
            .value("messageGetListEntity")
            .toList();
    };
    const auto unreadOf = [&](qint64 other) -> std::optional<bool> {
        for (const QVariant& row : conversations()) {
            if (row.toMap().value("uid_get").toLongLong() == other) {
                return row.toMap().value("status").toBool();
            }
        }
        return std::nullopt;
    };
    // The teacher's first conversation starts unread.
    const QVariantList rows = conversations();
    ASSERT_FALSE(rows.isEmpty());
    const qint64 other = rows.first().toMap().value("uid_get").toLongLong();
    ASSERT_EQ(unreadOf(other), true);

    call(12, 2,
         {{"uid_get", 1001},
          {"uid_send", other},
          {"pagesize", 20},
          {"pageindex", 0},
          {"isforward", 1},
          {"begintime", "2020-08-31 12:11:22"}});
    EXPECT_EQ(unreadOf(other), false);

    const QVariantMap sent = call(12, 5,
                                  {{"uid", other},
                                   {"school_id", 1},
                                   {"sender_type", 1},
                                   {"uids_teacher", "1001"},
                                   {"uids_genearch", ""},
                                   {"context", "老师好"}})
                                 .toMap();
    ASSERT_GT(sent.value("res").toLongLong(), 0);
    EXPECT_EQ(unreadOf(other), true);
}

} // namespace

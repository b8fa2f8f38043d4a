// The seed handlers answer as the service does, over a real request exchange.
#include "sandbox/SeedHandlers.h"
#include "RawClient.h"
#include "sandbox/SandboxClock.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"
#include "support/Lookup.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <functional>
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

    // The reply's context, parsed (a map or a list); with a token, as that session sends it.
    QVariant call(int command, int command2, const QVariantMap& context,
                  const QString& token = QString())
    {
        QVariantMap request{{"command", command}, {"command2", command2}, {"context", context}};
        if (!token.isEmpty()) {
            request.insert("token", token);
        }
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

    // A parent of two children is a parent of each: one identity per child, each with the
    // child's class named apart from its grade.
    const QVariantList parentOfTwo = call(3, 3, {{"uid", 1002}}).toList();
    ASSERT_EQ(parentOfTwo.size(), 2);
    const struct {
        qint64 child;
        const char* grade;
    } children[] = {{2001, "一年级"}, {2002, "二年级"}};
    for (int i = 0; i < 2; ++i) {
        const QVariantMap identity = parentOfTwo[i].toMap();
        EXPECT_EQ(identity.value("user_type").toInt(), 1);
        EXPECT_EQ(identity.value("uid_child").toLongLong(), children[i].child);
        EXPECT_EQ(identity.value("grade_name").toString(), QString::fromUtf8(children[i].grade));
        EXPECT_EQ(identity.value("class_name").toString(), QStringLiteral("(1)班"));
    }

    const QVariantList user = call(3, 3, {{"uid", 1004}}).toList();
    ASSERT_EQ(user.size(), 1);
    EXPECT_EQ(user[0].toMap().value("user_type").toInt(), 4);
    EXPECT_EQ(testsupport::entry(user[0].toMap(), "school_id").toInt(), 0);
    EXPECT_TRUE(call(3, 3, {{"uid", 4242}}).toList().isEmpty());
}

TEST_F(SeedHandlersTest, ACrashReportIsTakenIn)
{
    EXPECT_EQ(call(1, 4,
                   {{"model", "desktop"},
                    {"version", "Debian 12"},
                    {"app_version", "1.0.0.0"},
                    {"context", "Signal 11 was raised.-(\"frame\")"}})
                  .toMap(),
              (QVariantMap{{"res", 1}}));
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

// The home's message badge names as many conversations with news as the conversation list
// shows, for each kind of identity: an ordinary user with no conversation has no badge.
TEST_F(SeedHandlersTest, TheMessageBadgeCountsTheUnreadConversationsOfEveryIdentity)
{
    const struct {
        const char* uid;
        int type;
        qint64 child;
    } identities[] = {{"1001", 0, 0}, {"1002", 1, 2001}, {"1004", 4, 0}};
    for (const auto& who : identities) {
        SCOPED_TRACE(who.uid);
        int badge = 0;
        for (const QVariant& row : call(7, 48,
                                        {{"uid", who.uid},
                                         {"uid_child", who.child},
                                         {"identity_type", who.type},
                                         {"school_id", 1}})
                                       .toList()) {
            if (row.toMap().value("message_type_id").toInt() == 1) {
                badge = row.toMap().value("count").toInt();
            }
        }
        int unread = 0;
        for (const QVariant& row : call(12, 1,
                                        {{"uid", who.uid},
                                         {"uid_child", who.child},
                                         {"user_type", who.type},
                                         {"school_id", 1},
                                         {"pageindex", 0},
                                         {"pagesize", 1000}})
                                       .toMap()
                                       .value("messageGetListEntity")
                                       .toList()) {
            unread += row.toMap().value("status").toInt() != 0 ? 1 : 0;
        }
        EXPECT_EQ(badge, unread);
    }
}

// The home's counts name only kinds the identity can open: a parent whose rights lack the
// school-family section (newparent) is counted none of that section's items, which it could
// never read, while the other parents are.
TEST_F(SeedHandlersTest, AParentWithoutTheSchoolFamilySectionIsCountedNoneOfItsItems)
{
    const QSet<int> schoolFamily{0, 2, 3, 4, 6, 8, 12, 13, 17};
    const auto countedKinds = [&](const char* uid, qint64 child) {
        QSet<int> kinds;
        for (const QVariant& row :
             call(7, 48,
                  {{"uid", uid}, {"uid_child", child}, {"identity_type", 1}, {"school_id", 1}})
                 .toList()) {
            if (row.toMap().value("count").toInt() > 0) {
                kinds.insert(row.toMap().value("message_type_id").toInt());
            }
        }
        return kinds;
    };
    EXPECT_TRUE(countedKinds("1002", 2001).intersects(schoolFamily));
    EXPECT_FALSE(countedKinds("1006", 2005).intersects(schoolFamily));
}

// A parent's terminal rows in the conversation list are dated by their voice chat's newest
// message the clock has reached: recent, never ahead of the service's clock (they carried a
// fixed date of an earlier year), and a message sent now moves the date to now (it stayed on
// the seed's latest, yesterday's).
TEST_F(SeedHandlersTest, TerminalRowsAreDatedByTheirNewestVoiceMessage)
{
    const auto terminalRows = [this] {
        return call(12, 1,
                    {{"uid", "1002"},
                     {"uid_child", 2001},
                     {"user_type", 1},
                     {"school_id", 1},
                     {"is_imei", 1},
                     {"pageindex", 0},
                     {"pagesize", 20}})
            .toMap()
            .value("voiceGetListEntity")
            .toList();
    };
    const QVariantList terminals = terminalRows();
    ASSERT_FALSE(terminals.isEmpty());
    const QDateTime now = server.clock()->now();
    for (const QVariant& row : terminals) {
        const QDateTime last =
            QDateTime::fromString(row.toMap().value("last_voice_date").toString(), Qt::ISODate);
        ASSERT_TRUE(last.isValid())
            << row.toMap().value("last_voice_date").toString().toStdString();
        EXPECT_LE(last, now);
        EXPECT_GE(last, now.addDays(-2));
    }

    QDateTime sentAt = QDateTime::currentDateTime();
    sentAt.setTime(QTime(sentAt.time().hour(), sentAt.time().minute(), sentAt.time().second()));
    server.clock()->pin(sentAt);
    const QString imei = terminals.first().toMap().value("imei").toString();
    ASSERT_EQ(call(19, 1, {{"imei", imei}, {"url", "http://h/files/voice/1.amr"}, {"uid", "1002"}})
                  .toMap()
                  .value("res")
                  .toInt(),
              1);
    for (const QVariant& row : terminalRows()) {
        if (row.toMap().value("imei") == imei) {
            EXPECT_EQ(row.toMap().value("last_voice_date").toString(),
                      sentAt.toString("yyyy-MM-ddTHH:mm:ss"));
        }
    }
}

// A parent's terminals in the conversation list are those its terminal list gives: `multi`'s
// child 李小华 has a card not yet handed over, so neither names it (消息 listed a voice chat with
// it while 定位 said no terminal was bound).
TEST_F(SeedHandlersTest, TheConversationListNamesTheTerminalsTheTerminalListGives)
{
    for (const QString parent : {"1002", "1003"}) {
        SCOPED_TRACE(parent.toStdString());
        const auto imeis = [](const QVariantList& rows) {
            QStringList list;
            for (const QVariant& row : rows) {
                list.append(row.toMap().value("imei").toString());
            }
            list.sort();
            return list;
        };
        const QStringList listed =
            imeis(call(7, 45, {{"uid", parent}, {"user_type", 1}, {"school_id", 1}})
                      .toMap()
                      .value("allTerminalSelResult")
                      .toList());
        const QStringList chats = imeis(call(12, 1,
                                             {{"uid", parent},
                                              {"uid_child", 0},
                                              {"user_type", 1},
                                              {"school_id", 1},
                                              {"is_imei", 1},
                                              {"pageindex", 0},
                                              {"pagesize", 20}})
                                            .toMap()
                                            .value("voiceGetListEntity")
                                            .toList());
        EXPECT_EQ(chats, listed);
        EXPECT_EQ(listed.isEmpty(), parent == "1003");
    }
}

// Every terminal bound to a child has its voice history and takes messages: the parent's
// terminals as its list gives them (张小红's 终端2011 among them, which 消息, 定位 and 我的终端
// listed while its chat refused every message), and a terminal bound since. An unknown one
// takes none.
TEST_F(SeedHandlersTest, EveryBoundTerminalHasAVoiceHistoryAndTakesMessages)
{
    const auto held = [this] {
        QStringList imeis;
        for (const QVariant& row :
             call(7, 45, {{"uid", "1002"}, {"user_type", 1}, {"school_id", 1}})
                 .toMap()
                 .value("allTerminalSelResult")
                 .toList()) {
            imeis.append(row.toMap().value("imei").toString());
        }
        return imeis;
    };
    ASSERT_TRUE(held().contains("861000000002011"));
    ASSERT_FALSE(call(12, 7, {{"imei", "861000000002011"}}).toList().isEmpty());
    // A terminal in stock, bound to a cared-for child after the histories were made.
    call(7, 39, {{"imei", "861000000000001"}, {"uid", "1002"}, {"uid_child", "5102"}});
    const QStringList imeis = held();
    ASSERT_TRUE(imeis.contains("861000000000001"));
    for (const QString& imei : imeis) {
        SCOPED_TRACE(imei.toStdString());
        const qsizetype before = call(12, 7, {{"imei", imei}}).toList().size();
        EXPECT_GT(before, 0);
        const QVariantMap sent =
            call(19, 1, {{"imei", imei}, {"url", "http://h/files/voice/1.amr"}, {"uid", "1002"}})
                .toMap();
        EXPECT_EQ(sent.value("res").toInt(), 1);
        const QVariantList after = call(12, 7, {{"imei", imei}}).toList();
        ASSERT_EQ(after.size(), before + 1);
        EXPECT_EQ(after.last().toMap().value("url"), "http://h/files/voice/1.amr");
    }
    const QVariant refused =
        call(19, 1, {{"imei", "869999999999999"}, {"url", "http://h/1.amr"}, {"uid", "1002"}});
    EXPECT_FALSE(refused.toMap().contains("res"));
    // The students' terminals keep their numbers: a push's first message is the first child's.
    EXPECT_EQ(call(19, 2, {{"original_id", 1}}).toMap().value("imei"), "860000000000001");
}

// The home screens' counts follow what the parent reads: a notice opened, the day's homework
// opened, an unread like seen, the child's exam results seen.
TEST_F(SeedHandlersTest, AParentsUnreadCountsFallAsTheItemsAreRead)
{
    const QString token = login("parent", kSeedDigest).value("token").toString();
    const auto counts = [&] {
        QMap<int, int> byType;
        const QVariantList rows =
            call(7, 48,
                 {{"uid", "1002"}, {"uid_child", 2001}, {"identity_type", 1}, {"school_id", 1}},
                 token)
                .toList();
        for (const QVariant& row : rows) {
            byType.insert(row.toMap().value("message_type_id").toInt(),
                          row.toMap().value("count").toInt());
        }
        return byType;
    };
    const QMap<int, int> before = counts();
    ASSERT_GT(before.value(2), 0);
    ASSERT_GT(before.value(3), 0);
    ASSERT_GT(before.value(4), 0);
    ASSERT_GT(before.value(14) + before.value(16), 0);

    // A notice from the unread page.
    const QVariantList unreadNotices =
        call(10, 1, {{"uid", "1002"}, {"status", 0}, {"sortid", 0}, {"pagesize", 10}}, token)
            .toList();
    ASSERT_EQ(unreadNotices.size(), before.value(2));
    call(10, 2, {{"id", unreadNotices.first().toMap().value("id").toString()}}, token);
    EXPECT_EQ(counts().value(2), before.value(2) - 1);

    // Every unread homework of the child, from the day's list.
    const QVariantList homework = call(5, 1,
                                       {{"uid", "1002"},
                                        {"uid_child", 2001},
                                        {"user_type", 1},
                                        {"school_id", 1},
                                        {"get_date", QDate::currentDate().toString("yyyy-MM-dd")},
                                        {"pageindex", 0},
                                        {"pagesize", 10},
                                        {"study_ids", ""}})
                                      .toMap()
                                      .value("homeworkParentGetEntityResult")
                                      .toList();
    ASSERT_EQ(homework.size(), before.value(3));
    for (const QVariant& row : homework) {
        // The list names each homework as the detail is asked for it.
        EXPECT_EQ(row.toMap().value("mes_send_id"), row.toMap().value("mes_get_id"));
        call(5, 7,
             {{"mes_send_id", 0},
              {"for_modify", 1},
              {"school_id", 1},
              {"mes_get_id", row.toMap().value("mes_get_id")}},
             token);
    }
    EXPECT_EQ(counts().value(3), 0);

    // One unread like or comment.
    const QVariantList entries =
        call(18, 12, {{"uid", "1002"}}, token).toMap().value("GrowUpNoreadListResult").toList();
    ASSERT_FALSE(entries.isEmpty());
    call(18, 13, {{"id", entries.first().toMap().value("id").toString()}}, token);
    EXPECT_EQ(counts().value(14) + counts().value(16), before.value(14) + before.value(16) - 1);

    // The child's results of an exam.
    call(6, 2, {{"uid", 2001}, {"exam_id", 1}}, token);
    EXPECT_EQ(counts().value(4), 0);
    // Every request went as the client sends it, with keys of the types the service reads.
    EXPECT_EQ(server.keyTypeFaults(), QStringList());
}

// The unread counts hold the counters of the features that count their own items, and so
// their stores: a store that held the counts in turn would keep both, and the seed, alive after
// the server is gone (a leak the sanitizer build reports at the program's end).
TEST(SeedHandlersLifetimeTest, AServerThatIsGoneLetsItsSeedAndStoresGo)
{
    std::weak_ptr<sandbox::SandboxClock> clock;
    {
        sandbox::SandboxServer server;
        clock = server.clock();
        ASSERT_TRUE(server.start());
        sandbox::registerSeedHandlers(server);
        // The home counts ask every counting feature, which makes its store.
        const QByteArray counts = replyText(
            exchange(server.workPort(), R"({"command":7,"command2":48,"context":{"uid":"1002",)"
                                        R"("uid_child":2001,"identity_type":1,"school_id":1}})"));
        ASSERT_TRUE(counts.contains("message_type_id")) << counts.toStdString();
    }
    EXPECT_TRUE(clock.expired());
}

TEST_F(SeedHandlersTest, ReadersOfANoticeThatIsNotThereAreNone)
{
    EXPECT_FALSE(
        call(10, 8, {{"id", 5001}, {"status", 1}}).toMap().value("list").toList().isEmpty());
    EXPECT_TRUE(
        call(10, 8, {{"id", 999999}, {"status", 1}}).toMap().value("list").toList().isEmpty());
    EXPECT_TRUE(
        call(10, 8, {{"id", 999999}, {"status", 0}}).toMap().value("list").toList().isEmpty());
}

// A notice's read status answers from its own recipients: the parents of its classes (their
// teachers too when it went to them), never its sender. Nobody has read a notice that still
// waits for review; of a released one a parent's own copy tells.
TEST_F(SeedHandlersTest, ReadStatusListsTheNoticesRecipientsAndNobodyReadsItBeforeRelease)
{
    const sandbox::SeedData seed;
    const auto recipients = [&seed](const QString& classIds, bool teachers, qint64 sender) {
        QSet<qint64> uids;
        for (const QString& id : classIds.split(',', Qt::SkipEmptyParts)) {
            for (const sandbox::SeedStudent& student : seed.studentsOfClass(id.toLongLong())) {
                for (const sandbox::SeedParent& parent : seed.parentsOf(student.uid)) {
                    uids.insert(parent.uid);
                }
            }
            for (const sandbox::SeedTeacher& teacher : seed.teachers()) {
                if (teachers && teacher.classIds.contains(id.toLongLong())) {
                    uids.insert(teacher.uid);
                }
            }
        }
        uids.remove(sender);
        return uids;
    };
    const auto readers = [this](qint64 id, int status) {
        QSet<qint64> uids;
        const QVariantList list =
            call(10, 8, {{"id", id}, {"status", status}}).toMap().value("list").toList();
        for (const QVariant& row : list) {
            uids.insert(row.toMap().value("uid").toLongLong());
        }
        return uids;
    };
    const auto classesOf = [this](qint64 id) {
        return call(10, 3, {{"id", QString::number(id)}}).toMap().value("class_ids").toString();
    };

    // The teacher's own notices, approved ones and some still waiting for review.
    qint64 pending = 0;
    qint64 released = 0;
    for (const QVariant& row : call(10, 9, {{"uid", "1001"}, {"pagesize", 14}}).toList()) {
        const QString state = row.toMap().value("status_name").toString();
        const qint64 id = row.toMap().value("id").toLongLong();
        if (state == "0" && pending == 0) {
            pending = id;
        } else if (state == "1" && released == 0) {
            released = id;
        }
    }
    ASSERT_NE(pending, 0);
    ASSERT_NE(released, 0);
    const QSet<qint64> ofPending = recipients(classesOf(pending), false, 1001);
    ASSERT_FALSE(ofPending.isEmpty());
    EXPECT_EQ(readers(pending, 0), ofPending);
    EXPECT_TRUE(readers(pending, 1).isEmpty());
    const QSet<qint64> read = readers(released, 1);
    EXPECT_EQ(read + readers(released, 0), recipients(classesOf(released), false, 1001));
    EXPECT_FALSE(read.intersects(readers(released, 0)));

    // The parent of 张小明 (class 101) opens a notice of that class: now among its readers.
    qint64 ofClass101 = 0;
    const QVariantList received =
        call(10, 1, {{"uid", "1002"}, {"status", 2}, {"pagesize", 100}}).toList();
    for (const QVariant& row : received) {
        const qint64 id = row.toMap().value("id").toLongLong();
        if (classesOf(id).split(',').contains("101")) {
            ofClass101 = id;
            break;
        }
    }
    ASSERT_NE(ofClass101, 0);
    call(10, 2, {{"id", QString::number(ofClass101)}}, "sandbox-token-1002");
    EXPECT_TRUE(readers(ofClass101, 1).contains(1002));
    EXPECT_FALSE(readers(ofClass101, 0).contains(1002));

    // A new notice of 李明 to the parents and teachers of classes 101 and 102 waits for
    // review: all of them unread, 王丽 (who teaches 101) among them, never its sender, who
    // teaches 102 and is a parent there.
    call(10, 4,
         {{"context", "明天停课"},
          {"uid_send", "1003"},
          {"grade_ids", ""},
          {"class_ids", "101,102,"},
          {"school_id", 1},
          {"string_sender", "genearch,teacher"},
          {"group_ids", ""},
          {"mes", 0},
          {"send_type", 0},
          {"title", "停课通知"},
          {"pic_mes", 0},
          {"mes_pic", ""},
          {"plan_time", "2024-09-02 08:00:00"},
          {"source", 1}});
    const QVariantList newest = call(10, 9, {{"uid", "1003"}, {"pagesize", 1}}).toList();
    ASSERT_EQ(newest.size(), 1);
    const qint64 written = newest.first().toMap().value("id").toLongLong();
    const QSet<qint64> ofWritten = recipients("101,102,", true, 1003);
    EXPECT_TRUE(ofWritten.contains(1001));
    EXPECT_EQ(readers(written, 0), ofWritten);
    EXPECT_TRUE(readers(written, 1).isEmpty());
}

// A footprint names the pupil its terminal is bound to, as the terminal's position on the map
// does: a pupil's own card, and a spare watch bound to a pupil.
TEST_F(SeedHandlersTest, FootprintsNameTheirTerminalAsItsPositionDoes)
{
    const QDateTime now = server.clock()->now();
    for (const char* imei : {"860000000000001", "860000000000002", "861000000002011"}) {
        const QVariantList position =
            call(15, 1, {{"imei", imei}, {"position_type", 0}}).toMap().value("position").toList();
        ASSERT_EQ(position.size(), 1) << imei;
        const QString name = position.first().toMap().value("real_name").toString();
        EXPECT_FALSE(name.isEmpty()) << imei;
        const QVariantList footprints =
            call(15, 2,
                 {{"imei", imei},
                  {"time_begin", now.addSecs(-3600).toString("yyyy-MM-dd HH:mm:00")},
                  {"time_end", now.toString("yyyy-MM-dd HH:mm:00")},
                  {"position_type", 0}})
                .toMap()
                .value("mTPositionRepotLogRouteEntityResult")
                .toList();
        ASSERT_FALSE(footprints.isEmpty()) << imei;
        for (const QVariant& row : footprints) {
            ASSERT_EQ(row.toMap().value("real_name").toString(), name) << imei;
        }
    }
}

// The conversation list is the service's: one row per person the identity has exchanged
// messages with, a group message's receivers included, the latest first.
TEST_F(SeedHandlersTest, AParentsGroupMessageListsItsReceiversFirst)
{
    const auto conversations = [this] {
        return call(12, 1,
                    {{"uid", "1002"},
                     {"uid_child", 2001},
                     {"user_type", 1},
                     {"school_id", 1},
                     {"pageindex", 0},
                     {"pagesize", 20},
                     {"status", 2}})
            .toMap()
            .value("messageGetListEntity")
            .toList();
    };
    const QVariantMap sent = call(12, 5,
                                  {{"uid", 1002},
                                   {"school_id", 1},
                                   {"sender_type", 1},
                                   {"sender_child_id", 2001},
                                   {"uids_teacher", "12001,12003,"},
                                   {"uids_genearch", ""},
                                   {"context", "老师们好"}})
                                 .toMap();
    ASSERT_GT(sent.value("res").toLongLong(), 0);
    const QVariantList rows = conversations();
    QSet<qint64> others;
    QStringList times;
    for (const QVariant& row : rows) {
        const qint64 other = row.toMap().value("uid_get").toLongLong();
        others.insert(other);
        times.append(row.toMap().value("last_mes_time").toString());
        if (other == 12001 || other == 12003) {
            EXPECT_EQ(row.toMap().value("status").toInt(), 0) << "the sender has read it";
        }
    }
    EXPECT_TRUE(others.contains(12001) && others.contains(12003) && others.contains(1001));
    QStringList newestFirst = times;
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater<>());
    EXPECT_EQ(times, newestFirst);
    EXPECT_EQ(rows.first().toMap().value("to_uid_name").toString().isEmpty(), false);
}

// An avatar uploaded from the Me tab is the account's from then on: the next login's base
// information names it, and so do the user's growth records (they showed the stock picture).
TEST_F(SeedHandlersTest, AnUploadedAvatarIsNamedAtTheNextLoginAndOnTheGrowthRecords)
{
    const auto ownRecords = [this] {
        return call(18, 5,
                    {{"uid", "1002"},
                     {"uid_send", 1002},
                     {"identity_type", 1},
                     {"pageIndex", 0},
                     {"pageSize", 10}})
            .toMap()
            .value("growUpSelResult")
            .toList();
    };
    ASSERT_FALSE(ownRecords().isEmpty());
    EXPECT_TRUE(call(3, 2, {{"uid", 1002}}).toMap().value("img").toString().isEmpty());
    const QByteArray boundary = "----lumapost";
    const QByteArray body = "--" + boundary +
                            "\r\nContent-Disposition: form-data; name=\"temp\"; "
                            "filename=\"temp.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n"
                            "jpeg\r\n--" +
                            boundary + "--\r\n";
    RawClient client(server.httpPort());
    ASSERT_TRUE(client.isConnected());
    client.send("POST /api/Avatar/FileUploadAvatar?uid=1002 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                "Content-Type: multipart/form-data; boundary=" +
                boundary + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
                body);
    const QByteArray response = client.readUntilClosed();
    const QString name = QJsonDocument::fromJson(response.mid(response.indexOf("\r\n\r\n") + 4))
                             .object()
                             .value("Message")
                             .toString();
    ASSERT_FALSE(name.isEmpty());

    const QVariantMap info = call(3, 2, {{"uid", 1002}}).toMap();
    const QString img = info.value("img").toString();
    EXPECT_TRUE(img.endsWith("/images/Avatar/1002/" + name)) << img.toStdString();
    EXPECT_EQ(info.value("img_thumbnail").toString(), img + "_100x100.jpg");
    EXPECT_TRUE(call(3, 2, {{"uid", 1001}}).toMap().value("img").toString().isEmpty());
    for (const QVariant& row : ownRecords()) {
        EXPECT_EQ(row.toMap().value("img").toString(), img);
        EXPECT_EQ(row.toMap().value("img_thumbnail").toString(), img + "_100x100.jpg");
    }
    EXPECT_EQ(server.keyTypeFaults(), QStringList());
}

// The school releases a homework to parents only once approved: one waiting for review or
// refused stays in its teacher's list, and the parent's list and detail do not name it (the
// parent's list held them, unread and counted).
TEST_F(SeedHandlersTest, AParentSeesOnlyTheHomeworkTheSchoolHasReleased)
{
    const QString token = login("parent", kSeedDigest).value("token").toString();
    const auto teacherRows = [this] {
        return call(5, 2,
                    {{"uid", "1001"},
                     {"school_id", 1},
                     {"user_type", 0},
                     {"time_begin", ""},
                     {"index", 1},
                     {"size", 100000},
                     {"class_ids", "101"},
                     {"study_ids", ""}})
            .toMap()
            .value("homeworkTeacherGetEntityResult")
            .toList();
    };
    const auto parentIds = [this] {
        QList<qint64> ids;
        for (const QVariant& row : call(5, 1,
                                        {{"uid", "1002"},
                                         {"uid_child", 2001},
                                         {"user_type", 1},
                                         {"school_id", 1},
                                         {"get_date", ""},
                                         {"pageindex", 0},
                                         {"pagesize", 100000},
                                         {"study_ids", ""}})
                                       .toMap()
                                       .value("homeworkParentGetEntityResult")
                                       .toList()) {
            ids.append(row.toMap().value("mes_get_id").toLongLong());
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    const auto split = [&teacherRows] {
        QList<qint64> approved, held;
        for (const QVariant& row : teacherRows()) {
            const qint64 id = row.toMap().value("id").toLongLong();
            (row.toMap().value("status_name") == QStringLiteral("审核通过") ? approved : held)
                .append(id);
        }
        std::sort(approved.begin(), approved.end());
        return std::pair{approved, held};
    };
    const auto [approved, held] = split();
    ASSERT_FALSE(approved.isEmpty());
    ASSERT_FALSE(held.isEmpty());
    EXPECT_EQ(parentIds(), approved);
    const QVariantMap detail =
        call(5, 7, {{"for_modify", 1}, {"school_id", 1}, {"mes_get_id", held.first()}}, token)
            .toMap();
    EXPECT_EQ(detail.value("res").toInt(), 0);

    // A homework published now waits for review: its teacher lists it, the parent does not.
    ASSERT_EQ(call(5, 5,
                   {{"context", "新作业"},
                    {"uid_send", "1001"},
                    {"school_id", 1},
                    {"class_ids", "101"},
                    {"study_ids", "1"},
                    {"mes", 0},
                    {"plan_time", server.clock()->now().toString("yyyy-MM-dd HH:mm:ss")},
                    {"pic_mes", 0},
                    {"mes_pic", ""},
                    {"source", 0},
                    {"tempid", 0},
                    {"audit_mes", 0},
                    {"user_type", 0}})
                  .toMap()
                  .value("res")
                  .toInt(),
              1);
    EXPECT_EQ(split().second.size(), held.size() + 1);
    EXPECT_EQ(parentIds(), approved);
    EXPECT_EQ(server.keyTypeFaults(), QStringList());
}

// The account new to the service: its login answers -203 with the authorization page until
// the user has agreed there; then it logs in as the parent of one child, without the
// school-family section every other parent has, so that the client offers it the service
// application.
TEST_F(SeedHandlersTest, TheNewParentAuthorizesFirstAndLacksTheSchoolFamilySection)
{
    const auto get = [this](const QString& path) {
        RawClient client(server.httpPort());
        client.send("GET " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        return client.readUntilClosed();
    };
    const QVariantMap first = login("newparent", kSeedDigest);
    ASSERT_EQ(first.value("res").toInt(), -203);
    const QUrl page(first.value("url").toString());
    EXPECT_EQ(page.port(), server.httpPort());
    EXPECT_EQ(login("newparent", "wrong").value("res").toInt(), -1);

    // Seeing the page is no agreement; reaching its blank.html, where its link leads, is.
    const QByteArray grant = get(page.path());
    ASSERT_TRUE(grant.startsWith("HTTP/1.1 200")) << grant.toStdString();
    ASSERT_TRUE(grant.contains("href=\"blank.html\""));
    EXPECT_EQ(login("newparent", kSeedDigest).value("res").toInt(), -203);
    ASSERT_TRUE(get(page.resolved(QUrl("blank.html")).path()).startsWith("HTTP/1.1 200"));
    const QVariantMap after = login("newparent", kSeedDigest);
    EXPECT_EQ(after.value("res").toInt(), 1006);
    EXPECT_EQ(login("parent", kSeedDigest).value("res").toInt(), 1002);

    const QVariantList identities = call(3, 3, {{"uid", 1006}}).toList();
    ASSERT_EQ(identities.size(), 1);
    EXPECT_EQ(identities.first().toMap().value("user_type").toInt(), 1);
    EXPECT_EQ(identities.first().toMap().value("uid_child").toLongLong(), 2005);
    const auto rights = [this](const char* uid, qint64 child) {
        return call(7, 44, {{"uid", uid}, {"uid_child", child}, {"school_id", 1}}).toList();
    };
    EXPECT_FALSE(rights("1006", 2005).contains(3));
    EXPECT_FALSE(rights("1006", 2005).isEmpty());
    EXPECT_TRUE(rights("1002", 2001).contains(3));
}

TEST_F(SeedHandlersTest, AFeaturesRecordsAreDatedByTheClockOfItsFirstRequest)
{
    // A test pins the clock after the service has started; the notices, read on their first
    // request, are dated back from that moment, not from when the service started.
    const QDateTime pinned(QDate(2023, 3, 15), QTime(9, 0));
    server.clock()->pin(pinned);
    const QVariantList rows =
        call(10, 1, {{"uid", "1001"}, {"status", 2}, {"sortid", 0}, {"pagesize", 20}}).toList();
    ASSERT_FALSE(rows.isEmpty());
    const QDateTime newest =
        QDateTime::fromString(rows.first().toMap().value("get_date").toString(), Qt::ISODate);
    ASSERT_TRUE(newest.isValid());
    EXPECT_LE(newest, pinned);
    EXPECT_GT(newest, pinned.addDays(-1));
}

} // namespace

// The teacher summary's attendance cards count what the attendance screens list for the same
// day: the latest bucket that has opened, summed over the teacher's classes (day school, 4/7)
// or over the rooms where their students live (dormitory, 4/11).
TEST_F(SeedHandlersTest, TheSummarysAttendanceCountsAreTheAttendanceScreensOfTheSameBucket)
{
    struct Case {
        QTime now;
        int type;
        const char* bucket;
        int countsPair; // 4/7 or 4/11
    };
    const Case cases[] = {
        {QTime(6, 0), 0, "早到校", 7}, // before the first window: the first bucket
        {QTime(9, 0), 0, "早到校", 7}, {QTime(13, 30), 0, "午到校", 7},
        {QTime(18, 0), 0, "放学", 7},  {QTime(7, 0), 2, "晨起", 11},
        {QTime(22, 0), 2, "晚归", 11},
    };
    const QDate day(2023, 3, 15); // a Wednesday
    const char* keys[] = {"normal", "be_late", "leave_early", "ask_for_leave", "missing_card"};
    int counted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 type %2")
                         .arg(c.now.toString(), QString::number(c.type))
                         .toStdString());
        server.clock()->pin(QDateTime(day, c.now));
        const QVariantMap card =
            call(4, 17, {{"school_id", 1}, {"uid", "1001"}, {"attendance_type", c.type}}).toMap();
        EXPECT_EQ(card.value("att_name").toString(), QString::fromUtf8(c.bucket));
        const QVariantList list = card.value("list").toList();
        ASSERT_EQ(list.size(), 1);
        const QVariantMap counts = list.first().toMap();
        const QVariantList rows = call(4, c.countsPair,
                                       {{"class_ids", "101,201,"},
                                        {"date", day.toString("yyyy-MM-dd")},
                                        {"attendance_id", card.value("normal_attendance_id")}})
                                      .toList();
        ASSERT_FALSE(rows.isEmpty());
        for (const char* key : keys) {
            int listed = 0;
            for (const QVariant& row : rows) {
                listed += row.toMap().value(key).toInt();
            }
            EXPECT_EQ(counts.value(key).toInt(), listed) << key;
            counted += listed;
        }
    }
    EXPECT_GT(counted, 0); // the cards are not all empty
}

// The notice request builder against a scripted sandbox: what publish, change and the edit
// fetch send, and how their replies are read.
#include "messages/NoticeRequests.h"
#include "messages/NoticeSession.h"
#include "messages/NotificationListView.h"
#include "sandbox/SeedData.h"
#include "support/Lookup.h"
#include "support/SandboxScreenFixture.h"
#include "support/TestSupport.h"
#include "uicore/AlertPresenter.h"

#include <gtest/gtest.h>
#include <optional>

using testsupport::waitUntil;

namespace
{

// Starts each test with a running sandbox and a teacher signed in. A test scripts the server's
// answer to a command pair, calls a builder, waits until the callback has filled an optional, then
// reads back through sentContext() what went over the wire. A test that sets no handler works
// against the sandbox's own notices.
class NoticeRequestsTest : public SandboxScreenFixture
{
protected:
    // A fatal assertion inside startSandbox() would return only from that function. The wrapper
    // makes it end SetUp() too, so no login is tried against a server that did not start.
    void SetUp() override
    {
        // Long enough that a test sees the builder's own notice before it closes.
        ASSERT_NO_FATAL_FAILURE(startSandbox(5000));
        ASSERT_TRUE(noticesession::logInAs(seed, QStringLiteral("teacher"), 0));
    }

    // The context of the only request of command pair 10/command2 the server received.
    QVariantMap sentContext(int command2)
    {
        // Expects exactly one match. With none the map stays empty, and with several the last one
        // is returned, both with a failure recorded. Call it before a test sends the same command
        // pair a second time.
        QVariantMap found;
        int count = 0;
        for (const sandbox::RecordedRequest& r : server.receivedRequests()) {
            if (r.json.value("command").toInt() == 10 && r.json.value("command2") == command2) {
                found = r.json.value("context").toMap();
                ++count;
            }
        }
        EXPECT_EQ(count, 1);
        return found;
    }

    static QStringList alertNames()
    {
        QStringList names;
        for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
            names << item->name();
        }
        return names;
    }

    sandbox::SeedData seed;
};

TEST_F(NoticeRequestsTest, PublishSendsEveryKeyAndReadsACountAsDone)
{
    // The publish reply is a bare text holding a number. "12" is above zero, so it is read as
    // done.
    server.setHandler(10, 4, [](const QVariantMap&) {
        return sandbox::SandboxServer::textContext(QStringLiteral("12"));
    });
    // Stays empty until the callback runs, which is how the wait knows that the reply came. The
    // callback holds a reference to it, so the test must not leave this scope with the request
    // still open.
    std::optional<WriteResult> done;
    NoticeRequests::notification_networkByPublishWith_isModifyNotification(
        nullptr, false, QString(), QStringLiteral("正文"), QStringLiteral("3,4"), QString(), true,
        QStringLiteral("2026-12-01 08:00:00"), QStringLiteral("http://a/1.jpg,http://a/2.jpg,"),
        true, QStringLiteral("标题"), [&](const WriteResult& r) { done = r; });
    // Fatal, because the lines below dereference the optional.
    ASSERT_TRUE(waitUntil([&] { return done.has_value(); }));
    EXPECT_TRUE(done->isDone());
    EXPECT_EQ(done->message, QStringLiteral("发布成功"));

    const QVariantMap c = sentContext(4);
    const auto identity = BaseUser::shareInstance().userIdentity();
    // The 14 keys are the ones checked below. The exact size catches a key that was added without
    // a check of its own.
    EXPECT_EQ(c.size(), 14);
    EXPECT_EQ(c.value("context").toString(), QStringLiteral("正文"));
    EXPECT_EQ(c.value("uid_send").toString(), identity->uid());
    // No argument supplies grade_ids. It is still sent, as an empty text, so its presence is
    // checked apart from its value.
    EXPECT_EQ(testsupport::entry(c, "grade_ids").toString(), QString(""));
    EXPECT_TRUE(c.contains("grade_ids"));
    EXPECT_EQ(c.value("class_ids").toString(), QStringLiteral("3,4"));
    EXPECT_EQ(c.value("school_id").toLongLong(), identity->school_id().toLongLong());
    // Both flags of the call are true here, giving this text and a mes of 1. The change test
    // passes both as false and expects an empty text and 0.
    EXPECT_EQ(c.value("string_sender").toString(), QStringLiteral("genearch"));
    EXPECT_EQ(testsupport::entry(c, "group_ids").toString(), QString(""));
    EXPECT_EQ(c.value("mes").toInt(), 1);
    EXPECT_EQ(testsupport::entry(c, "send_type").toInt(), 0);
    EXPECT_EQ(c.value("title").toString(), QStringLiteral("标题"));
    // Counts the addresses in the picture text. "1.jpg,2.jpg," gives 2, as the closing comma
    // starts no third one; the text itself goes out unchanged in mes_pic.
    EXPECT_EQ(c.value("pic_mes").toInt(), 2);
    EXPECT_EQ(c.value("mes_pic").toString(), QStringLiteral("http://a/1.jpg,http://a/2.jpg,"));
    EXPECT_EQ(c.value("source").toInt(), 1);
    EXPECT_FALSE(c.contains("id"));
    EXPECT_EQ(c.value("plan_time").toString(), QStringLiteral("2026-12-01 08:00:00"));
}

TEST_F(NoticeRequestsTest, ChangeSendsTheIdInsteadOfTheSource)
{
    // A change goes out as 10/5 instead of 10/4, and its reply is read by the same rule, with a
    // success message of its own.
    server.setHandler(10, 5, [](const QVariantMap&) {
        return sandbox::SandboxServer::textContext(QStringLiteral("1"));
    });
    std::optional<WriteResult> done;
    NoticeRequests::notification_networkByPublishWith_isModifyNotification(
        nullptr, true, QStringLiteral("55"), QStringLiteral("正文"), QStringLiteral(" "),
        QStringLiteral("7,"), false, QStringLiteral("2026-12-01 08:00:00"), QString(), false,
        QStringLiteral("标题"), [&](const WriteResult& r) { done = r; });
    ASSERT_TRUE(waitUntil([&] { return done.has_value(); }));
    EXPECT_TRUE(done->isDone());
    EXPECT_EQ(done->message, QStringLiteral("修改成功"));

    const QVariantMap c = sentContext(5);
    // Still 14 keys: id comes in and source drops out.
    EXPECT_EQ(c.size(), 14);
    EXPECT_EQ(c.value("id").toString(), QStringLiteral("55"));
    EXPECT_FALSE(c.contains("source"));
    // The single space passed for the classes must arrive as it is, neither trimmed nor turned
    // into an empty text.
    EXPECT_EQ(c.value("class_ids").toString(), QStringLiteral(" "));
    EXPECT_EQ(c.value("group_ids").toString(), QStringLiteral("7,"));
    EXPECT_EQ(testsupport::entry(c, "string_sender").toString(), QString(""));
    EXPECT_EQ(testsupport::entry(c, "mes").toInt(), 0);
    // An empty picture text counts as 0 pictures, not as one empty address.
    EXPECT_EQ(testsupport::entry(c, "pic_mes").toInt(), 0);
    EXPECT_EQ(testsupport::entry(c, "mes_pic").toString(), QString(""));
}

TEST_F(NoticeRequestsTest, OnlyATextAboveZeroCountsAsDone)
{
    struct Case {
        const char* name;
        std::optional<QString> text; // none: a dictionary context
        // When set, it overrides the scripted answer: the connection is closed instead.
        std::optional<sandbox::Misbehaviour> failure;
    };
    // The last case scripts "5", which would count as done if it arrived, so its failure can only
    // come from the closed connection.
    const Case cases[] = {
        {"zero", QStringLiteral("0"), std::nullopt},
        {"negative", QStringLiteral("-1"), std::nullopt},
        {"dictionary", std::nullopt, std::nullopt},
        {"no reply", QStringLiteral("5"), sandbox::Misbehaviour::CloseEarly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is copied into the handler, so the handler does not depend on the loop's case.
        server.setHandler(10, 4, [text = c.text](const QVariantMap&) {
            return text ? sandbox::SandboxServer::textContext(*text)
                        : QVariantMap{{QStringLiteral("res"), 1}};
        });
        // Queued just before the call so that it strikes this publish and not another request.
        if (c.failure) {
            server.queueMisbehaviour(*c.failure);
        }
        std::optional<WriteResult> done;
        NoticeRequests::notification_networkByPublishWith_isModifyNotification(
            nullptr, false, QString(), QStringLiteral("t"), QStringLiteral("3"), QString(), false,
            QStringLiteral("2026-12-01 08:00:00"), QString(), false, QStringLiteral("t"),
            [&](const WriteResult& r) { done = r; });
        // A failure must still call back. Without that the screen would never learn that its write
        // ended, and this wait would run out.
        ASSERT_TRUE(waitUntil([&] { return done.has_value(); }, 15000));
        EXPECT_FALSE(done->isDone());
        // The success texts belong to finished writes only; a failed one carries no message of its
        // own.
        EXPECT_TRUE(done->message.isEmpty());
        // Clears the alerts of this case so that none is still up when the next one starts.
        AlertPresenter::shareInstance().removeAllObject();
    }
}

TEST_F(NoticeRequestsTest, EditFetchMapsTheNoticeWithItsId)
{
    // The reply mixes types on purpose: id and mes are numbers that the model must hold as text,
    // and group_ids is null and must stay a null string.
    server.setHandler(10, 3, [](const QVariantMap&) {
        return QVariantMap{{QStringLiteral("id"), 77},
                           {QStringLiteral("title"), QStringLiteral("秋游")},
                           {QStringLiteral("class_ids"), QStringLiteral("3,4,")},
                           {QStringLiteral("mes"), 1},
                           {QStringLiteral("group_ids"), QVariant::fromValue(nullptr)}};
    });
    // Holds the success flag with the model, so a reported failure also ends the wait and can be
    // told from no callback at all.
    std::optional<std::pair<bool, NotificationDetailsModel>> result;
    NoticeRequests::notification_networkWithEdit(
        nullptr, QStringLiteral("77"),
        [&](bool ok, const NotificationDetailsModel& model) { result.emplace(ok, model); });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->first);
    EXPECT_EQ(result->second.notiID, QStringLiteral("77"));
    EXPECT_EQ(result->second.title, QStringLiteral("秋游"));
    EXPECT_EQ(result->second.class_ids, QStringLiteral("3,4,"));
    EXPECT_EQ(result->second.mes, QStringLiteral("1"));
    EXPECT_TRUE(result->second.group_ids.isNull());

    // Read here, before the second fetch, because sentContext() expects a single 10/3 request.
    const QVariantMap c = sentContext(3);
    EXPECT_EQ(c.value("id").toString(), QStringLiteral("77"));
    EXPECT_EQ(c.value("school_id").toLongLong(),
              BaseUser::shareInstance().userIdentity()->school_id().toLongLong());

    // No reply: a failure, and a missing block is allowed.
    server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly);
    // Without the reset the next wait would end at once on the first fetch's result.
    result.reset();
    NoticeRequests::notification_networkWithEdit(
        nullptr, QStringLiteral("77"),
        [&](bool ok, const NotificationDetailsModel& model) { result.emplace(ok, model); });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 15000));
    EXPECT_FALSE(result->first);
    // An empty callback is passed. Waiting for the request keeps the test running until its end
    // has been handled, which is when a missing check would show.
    NoticeRequests::notification_networkWithEdit(nullptr, QStringLiteral("77"), {});
    waitForRequests();
}

// No handler is scripted, so the sandbox has to keep what is written. The notice is published,
// found at the top of the list, fetched by the id found there, changed under that id and read from
// the list again.
TEST_F(NoticeRequestsTest, APublishedNoticeHeadsTheSentByMePageAndCanBeChanged)
{
    std::optional<WriteResult> done;
    NoticeRequests::notification_networkByPublishWith_isModifyNotification(
        nullptr, false, QString(), QStringLiteral("明天停水一天。"), QStringLiteral(" "), QString(),
        false, QStringLiteral("2026-12-01 08:00:00"), QString(), true, QStringLiteral("停水通知"),
        [&](const WriteResult& r) { done = r; });
    ASSERT_TRUE(waitUntil([&] { return done.has_value(); }));
    ASSERT_TRUE(done->isDone());

    NotificationListView mine(QRect(0, 0, 375, 600), NotificationListView::Mine);
    // Rows alone are not enough: the list must also have no request open before its first row is
    // taken.
    ASSERT_TRUE(waitUntil([&] { return !mine.listData().isEmpty() && requestsIdle(); }));
    const NotificationListModel top = mine.listData().first();
    // The title sent by the publish comes back as message_type_name, and a new notice has the
    // status "0".
    EXPECT_EQ(top.message_type_name, QStringLiteral("停水通知"));
    EXPECT_EQ(top.status_name, QStringLiteral("0"));

    // Filled only on success, so a failed fetch shows up as a wait that runs out.
    std::optional<NotificationDetailsModel> fetched;
    NoticeRequests::notification_networkWithEdit(
        nullptr, top.notiID, [&](bool ok, const NotificationDetailsModel& model) {
            if (ok) {
                fetched = model;
            }
        });
    ASSERT_TRUE(waitUntil([&] { return fetched.has_value(); }));
    EXPECT_EQ(fetched->notiID, top.notiID);
    EXPECT_EQ(fetched->context, QStringLiteral("明天停水一天。"));

    // Cleared so that the wait below is for the change and not for the earlier publish.
    done.reset();
    NoticeRequests::notification_networkByPublishWith_isModifyNotification(
        nullptr, true, top.notiID, fetched->context, QStringLiteral(" "), QString(), false,
        QStringLiteral("2026-12-01 08:00:00"), QString(), true, QStringLiteral("停水通知（更正）"),
        [&](const WriteResult& r) { done = r; });
    ASSERT_TRUE(waitUntil([&] { return done.has_value(); }));
    EXPECT_TRUE(done->isDone());
    // The view does not learn of the change by itself, as the builder was called directly; it has
    // to load its first page again.
    mine.reloadData();
    ASSERT_TRUE(waitUntil([&] {
        // value(0) gives a default row while the list is empty, where first() would not be
        // allowed.
        return requestsIdle() &&
               mine.listData().value(0).message_type_name == QStringLiteral("停水通知（更正）");
    }));
}

} // namespace

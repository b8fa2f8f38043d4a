#include "platform/Archive.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

#include <QThread>
#include <gtest/gtest.h>
#include <thread>

TEST(Dispatch, MainQueueRunsLaterEvenFromMainThreadAndFromWorkers)
{
    bool ranFromMain = false;
    dispatchMain([&] { ranFromMain = true; });
    EXPECT_FALSE(ranFromMain);  // queued, not run inline

    std::atomic<bool> onMain{false};
    std::thread worker([&] { dispatchMain([&] { onMain = isMainThread(); }); });
    worker.join();
    EXPECT_TRUE(testsupport::waitUntil([&] { return ranFromMain && onMain.load(); }));

    std::atomic<bool> delayed{false};
    std::thread worker2([&] { dispatchAfter(20, [&] { delayed = isMainThread(); }); });
    worker2.join();
    EXPECT_TRUE(testsupport::waitUntil([&] { return delayed.load(); }));
}

TEST(NotificationCenter, ObserverGoesAwayWithItsReceiver)
{
    int calls = 0;
    auto* receiver = new QObject;
    NotificationCenter::defaultCenter().addObserver("n.test", receiver, [&](const Notification& n) {
        EXPECT_EQ(n.object.toInt(), 7);
        ++calls;
    });
    NotificationCenter::defaultCenter().postNotification("n.test", 7);
    NotificationCenter::defaultCenter().postNotification("other", 7);
    delete receiver;
    NotificationCenter::defaultCenter().postNotification("n.test", 7);
    EXPECT_EQ(calls, 1);
}

TEST(UserDefaults, ValuesSurviveAReopenOfTheStore)
{
    auto& d = UserDefaults::standardUserDefaults();
    d.setBool(true, "com.isReachabilityKey");
    d.setObject(QByteArray("\x00\x01\xff", 3), "com.BaseUser");
    d.synchronize();
    d.reload();
    EXPECT_TRUE(d.boolForKey("com.isReachabilityKey"));
    EXPECT_EQ(d.dataForKey("com.BaseUser"), QByteArray("\x00\x01\xff", 3));
    d.removeObjectForKey("com.BaseUser");
    EXPECT_FALSE(d.objectForKey("com.BaseUser").isValid());
}

TEST(Archive, RoundTripsNestedMapsAndRefusesDamagedData)
{
    QVariantMap inner{{"_uid", "12"}, {"_school_id", 3}};
    QVariantMap root{{"tokenText", "abc"}, {"_userIndentityArr", QVariantList{inner}}};
    const QByteArray bytes = Archive::encode(root);
    auto back = Archive::decode(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, root);
    EXPECT_FALSE(Archive::decode(bytes.left(5)).has_value());
    EXPECT_FALSE(Archive::decode(QByteArray("garbage")).has_value());
    EXPECT_FALSE(Archive::decode({}).has_value());
}

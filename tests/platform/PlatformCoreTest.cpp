/*
 * Checks the services the rest of the program builds on: work handed to the main thread,
 * notifications, stored settings, the binary archive, file replacement and the form of logged
 * values. The settings store and the notification centre are shared by the whole process, so a
 * setting one test leaves behind is still there for the next. Settings go through synchronize()
 * before reload(), so that what is read back has passed through the file. The archive tests feed
 * decode both its own output and bytes built by hand, and damaged input must come back as no
 * value.
 */
#include "platform/AppPaths.h"
#include "platform/Archive.h"
#include "platform/Dispatch.h"
#include "platform/DurableFile.h"
#include "platform/LogForm.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <gtest/gtest.h>
#include <thread>

TEST(Dispatch, MainQueueRunsLaterEvenFromMainThreadAndFromWorkers)
{
    bool ranFromMain = false;
    dispatchMain([&] { ranFromMain = true; });
    EXPECT_FALSE(ranFromMain); // queued, not run inline

    std::atomic<bool> onMain{false};
    std::thread worker([&] { dispatchMain([&] { onMain = isMainThread(); }); });
    // The worker is gone before the main thread starts to wait, so the queued block cannot depend
    // on the thread that posted it.
    worker.join();
    EXPECT_TRUE(testsupport::waitUntil([&] { return ranFromMain && onMain.load(); }));

    std::atomic<bool> delayed{false};
    // A plain std::thread runs no event loop, so the 20 ms delay has to be kept by something other
    // than the worker, and the block must still end up on the main thread.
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
    // Of the three posts only the first counts: the second has another name, and the third comes
    // after the receiver was deleted.
    EXPECT_EQ(calls, 1);
}

TEST(UserDefaults, ValuesSurviveAReopenOfTheStore)
{
    auto& d = UserDefaults::standardUserDefaults();
    d.setBool(true, "com.isReachabilityKey");
    // The zero byte needs the explicit length of 3, and 0xff is not valid UTF-8, so the value
    // survives only if it is stored as bytes and not as plain text.
    d.setObject(QByteArray("\x00\x01\xff", 3), "com.BaseUser");
    d.synchronize();
    d.reload();
    EXPECT_TRUE(d.boolForKey("com.isReachabilityKey"));
    EXPECT_EQ(d.dataForKey("com.BaseUser"), QByteArray("\x00\x01\xff", 3));
    d.removeObjectForKey("com.BaseUser");
    EXPECT_FALSE(d.objectForKey("com.BaseUser").isValid());
}

// Launch sets flags that are nearly always set already; setting a value that is stored (as the
// file gives it back, text) must not write the file again.
TEST(UserDefaults, SettingWhatIsStoredWritesNothing)
{
    auto& d = UserDefaults::standardUserDefaults();
    d.setBool(true, "com.isReachabilityKey");
    d.setInteger(5, "com.count");
    d.setObject(QStringLiteral("1.0.2"), "com.version");
    d.synchronize();
    d.reload(); // what the file gives back: text
    const QString file = AppPaths::dataDir() + QStringLiteral("/userdefaults.ini");
    // Removing the file makes any write visible, since it would bring the file back. The values
    // already loaded stay in memory.
    ASSERT_TRUE(QFile::remove(file));

    d.setBool(true, "com.isReachabilityKey");
    d.setInteger(5, "com.count");
    d.setObject(QStringLiteral("1.0.2"), "com.version");
    // Removing a key that was never set is no change either.
    d.removeObjectForKey("com.neverSet");
    d.synchronize();
    EXPECT_FALSE(QFile::exists(file));

    // A real change must write again, which also shows that the missing file above was a valid
    // sign of no write.
    d.setBool(false, "com.isReachabilityKey");
    d.synchronize();
    ASSERT_TRUE(QFile::exists(file));
    d.reload();
    EXPECT_FALSE(d.boolForKey("com.isReachabilityKey"));
}

TEST(Archive, RoundTripsNestedMapsAndRefusesDamagedData)
{
    QVariantMap inner{{"_uid", "12"}, {"_school_id", 3}};
    QVariantMap root{{"tokenText", "abc"}, {"_userIndentityArr", QVariantList{inner}}};
    const QByteArray bytes = Archive::encode(root);
    auto back = Archive::decode(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, root);
    // Five bytes end inside the header, which is a 32-bit number followed by a 16-bit one.
    EXPECT_FALSE(Archive::decode(bytes.left(5)).has_value());
    EXPECT_FALSE(Archive::decode(QByteArray("garbage")).has_value());
    EXPECT_FALSE(Archive::decode({}).has_value());
}

namespace
{
// An archive written by hand, so that nesting far past what encode could write is cheap.
// levels maps (the root included) each hold one entry "k": the next map, and in the last one
// the innermost value, of which only the type and a count or length are written.
QByteArray nestedArchive(int levels, quint32 innermostType = QMetaType::QVariantMap,
                         quint32 innermostCount = 0)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_4);
    // The header has to be the one decode accepts; otherwise the cases below would be refused for
    // it and not for their nesting or sizes.
    s << quint32(0x4C504B41) << quint16(1);
    // Each pass writes a count of one, the key, the value's type and a flag byte, and stops where
    // the inner map begins. The count written by the next pass is that inner map's own.
    for (int i = 1; i < levels; ++i) {
        s << quint32(1) << QStringLiteral("k") << quint32(QMetaType::QVariantMap) << quint8(0);
    }
    // The last number is read according to innermostType: as a count of entries for maps and
    // lists, as a length in bytes for strings and byte arrays.
    s << quint32(1) << QStringLiteral("k") << innermostType << quint8(0) << innermostCount;
    return out;
}
} // namespace

TEST(Archive, EveryStoredValueKindRoundTrips)
{
    QVariantMap inner{{"list", QVariantList{1, "x", QVariant(), QVariant::fromValue(nullptr)}}};
    // The values sit where a narrower type would lose them: 1 << 40 does not fit 32 bits, and 1 <<
    // 63 does not fit a signed 64-bit number. 0.25 and 1.5 are exact in binary, so plain equality
    // holds for them.
    const QVariantMap root{
        {"bool", true},
        {"int", -7},
        {"uint", 7u},
        {"long", qint64(1) << 40},
        {"ulong", quint64(1) << 63},
        {"double", 0.25},
        {"float", 1.5f},
        {"nullString", QString()},
        {"text", QStringLiteral("王 text")},
        {"nullBytes", QByteArray()},
        {"bytes", QByteArray("\x00\xff", 2)},
        {"strings", QStringList{"a", QString(), "c"}},
        {"date", QDate(2024, 2, 29)},
        {"time", QTime(23, 59, 1)},
        {"utc", QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC)},
        {"local", QDateTime(QDate(2024, 1, 1), QTime(8, 0))},
        {"offset", QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::OffsetFromUTC, 3600)},
        {"url", QUrl("http://host/a?b=c")},
        {"uuid", QUuid::createUuid()},
        {"char", QChar(0x738b)},
        {"hash", QVariantHash{{"h", 1}}},
        {"null", QVariant::fromValue(nullptr)},
        {"invalid", QVariant()},
        {"nested", inner},
    };
    const auto back = Archive::decode(Archive::encode(root));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, root);
}

TEST(Archive, NestingAndDeclaredSizesBeyondTheBoundsAreUnreadable)
{
    // Depth counts the root map: kMaxDepth maps are read, one more is not.
    EXPECT_TRUE(Archive::decode(nestedArchive(Archive::kMaxDepth - 1)).has_value());
    // The innermost value is an empty map by default and counts as a level, so nestedArchive(n)
    // holds n + 1 maps. That is why kMaxDepth - 1 is still read and kMaxDepth is refused.
    EXPECT_FALSE(Archive::decode(nestedArchive(Archive::kMaxDepth)).has_value());

    QByteArray deepLists = nestedArchive(1, QMetaType::QVariantList, 1);
    for (int i = 0; i < 20000; ++i) {
        // One list header in the order nestedArchive uses: type, flag byte, and a count of one.
        // Each header is the single element of the list before it.
        deepLists += QByteArray::fromHex("00000009"
                                         "00"
                                         "00000001");
    }
    // The declared counts and lengths go far beyond the few bytes that follow, so decode has to
    // weigh them against the input before it reserves memory. The string of length 1 fails because
    // characters take two bytes each. In the last case the value alone fills kMaxBytes, so header
    // and key push the archive over the bound.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"maps 20,000 deep", nestedArchive(20000)},
        {"lists 20,000 deep", deepLists},
        {"map count past the input", nestedArchive(3, QMetaType::QVariantMap, 0xFFFFFFF0u)},
        {"list count past the input", nestedArchive(3, QMetaType::QVariantList, 0x7FFFFFFFu)},
        {"string list count", nestedArchive(1, QMetaType::QStringList, 0xFFFFFFFEu)},
        {"string length", nestedArchive(1, QMetaType::QString, 0x7FFFFFFEu)},
        {"odd string length", nestedArchive(1, QMetaType::QString, 1) + "x"},
        {"byte array length", nestedArchive(1, QMetaType::QByteArray, 0xFFFFFFFEu)},
        {"a type of unknown layout", nestedArchive(1, QMetaType::User, 4) + "Foo"},
        {"past the total bound", Archive::encode({{"b", QByteArray(Archive::kMaxBytes, 'x')}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Archive::decode(c.bytes).has_value());
    }
}

TEST(DurableFile, ReplacesWholeOrNotAtAllAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("session.dat");
    auto read = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    };
    EXPECT_TRUE(DurableFile::write(path, "first"));
    EXPECT_TRUE(DurableFile::write(path, "second"));
    EXPECT_EQ(read(path), "second");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"session.dat"});
    EXPECT_TRUE(DurableFile::syncFolderOf(path));

    EXPECT_FALSE(DurableFile::write(dir.filePath("missing/session.dat"), "x"));
    EXPECT_FALSE(DurableFile::write(QString(), "x"));
    EXPECT_FALSE(DurableFile::syncFolderOf(dir.filePath("missing/session.dat")));
    // The failed writes before this must leave the existing file as it was.
    EXPECT_EQ(read(path), "second");
}

// Lists and dictionaries are logged in their own form, Chinese text as characters, nested ones
// in the same form.
TEST(LogForm, ListsAndDictionariesPrintOneEntryALine)
{
    // A list starts with its count, and the separator follows the last entry too.
    EXPECT_EQ(platform::logForm(QVariantList{QStringLiteral("张小明"), 3}),
              QStringLiteral("2 (\n\t张小明, \n\t3, \n)"));
    // A map prints no count, and its entries come in key order, as QVariantMap keeps them.
    EXPECT_EQ(platform::logForm(QVariantMap{{"name", QStringLiteral("王丽")}, {"res", 1}}),
              QStringLiteral("{\t\n \t \"name\" = 王丽,\n\t \"res\" = 1,\n}"));
    // A map wrapped in a QVariant prints like a bare one. The nested list starts on its key's line
    // and gets no extra indent.
    EXPECT_EQ(platform::logForm(QVariant(QVariantMap{{"list", QVariantList{}}})),
              QStringLiteral("{\t\n \t \"list\" = 0 (\n),\n}"));
    EXPECT_EQ(platform::logForm(QVariantList{}), QStringLiteral("0 (\n)"));
}

// The session: setter rules, the current identity, the saved archive and thread safety.
#include "session/BaseUser.h"
#include "platform/Archive.h"
#include "platform/UserDefaults.h"
#include "support/Lookup.h"

#include <QFile>
#include <QJsonDocument>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace
{
// The tests clear, read and overwrite the stored session directly under this key, so it must equal
// the one BaseUser saves to.
const QString kKey = QStringLiteral("com.BaseUser");

// Builds an identity from JSON text, so its values have the types a parsed reply would give them.
// Text that doesn't parse becomes an empty map, so a typo here gives an identity without fields
// instead of an error.
std::shared_ptr<UserIdentity> identity(const char* json)
{
    return UserIdentity::fromDictionary(
        QJsonDocument::fromJson(QByteArray(json)).toVariant().toMap());
}

class BaseUserTest : public ::testing::Test
{
protected:
    // Both halves are needed: the singleton outlives each test in memory, and a session saved by
    // an earlier test or run would still be in the user defaults.
    void SetUp() override
    {
        BaseUser::resetForTesting();
        UserDefaults::standardUserDefaults().removeObjectForKey(kKey);
    }
    void TearDown() override { BaseUser::resetForTesting(); }

    // Tests go on using this reference after resetForTesting, so a reset has to clear the one
    // shared object in place and not replace it.
    BaseUser& user = BaseUser::shareInstance();
};
} // namespace

TEST_F(BaseUserTest, SessionTextSettersFollowTheirNoneRules)
{
    // Three forms of none: an invalid variant, a null pointer and a null string. The setters must
    // treat them alike.
    const QVariant none[] = {QVariant(), QVariant::fromValue(nullptr), QVariant(QString())};
    for (const QVariant& v : none) {
        SCOPED_TRACE(v.typeName() ? v.typeName() : "invalid");
        // A real value goes in before each none, so the check can tell a kept value from a cleared
        // one.
        user.setTokenText(QString("tok"));
        user.setTokenText(v);
        EXPECT_EQ(user.tokenText(), "tok"); // none never wipes the token

        user.setResText(qint64(5));
        user.setResText(v);
        // A null QString also compares equal to "", so only the isNull check shows that none was
        // turned into an empty string.
        EXPECT_FALSE(user.resText().isNull());
        EXPECT_EQ(user.resText(), "");

        user.setUrlText(QString("http://x"));
        user.setUrlText(v);
        EXPECT_FALSE(user.urlText().isNull());
        EXPECT_EQ(user.urlText(), "");
    }
    // An empty string that isn't null counts as a value and does replace the token, unlike none.
    user.setTokenText(QString(""));
    EXPECT_FALSE(user.tokenText().isNull());
    EXPECT_EQ(user.tokenText(), "");
}

TEST_F(BaseUserTest, ResTextKeepsTheReplyNumber)
{
    const auto res = QJsonDocument::fromJson(R"({"res": 123456})").toVariant().toMap().value("res");
    user.setResText(res);
    EXPECT_EQ(user.resText(), "123456");
    // Which of the two types a whole JSON number gets depends on the Qt version, so either is
    // accepted as long as the value is exact.
    EXPECT_TRUE(user.resValue().typeId() == QMetaType::LongLong ||
                user.resValue().typeId() == QMetaType::Double);
    EXPECT_EQ(user.resValue().toLongLong(), 123456);

    // The text of a double has no decimal part, while resValue keeps the type it was given.
    user.setResText(123456.0);
    EXPECT_EQ(user.resText(), "123456");
    EXPECT_EQ(user.resValue().typeId(), QMetaType::Double);
}

TEST_F(BaseUserTest, CurrentIdentityNeedsListAndSelectionInRange)
{
    EXPECT_EQ(user.userIdentity(), nullptr);
    user.setSelectedIndexPath(IndexPath{0, 0});
    EXPECT_EQ(user.userIdentity(), nullptr); // no list
    user.setUserIndentityArr(BaseUser::IdentityList{});
    EXPECT_EQ(user.userIdentity(), nullptr); // empty list

    const auto a = identity(R"({"uid": "a"})");
    const auto b = identity(R"({"uid": "b"})");
    user.setUserIndentityArr(BaseUser::IdentityList{a, b});
    user.setSelectedIndexPath(std::nullopt);
    EXPECT_EQ(user.userIdentity(), nullptr); // no selection
    // The row is the index into the list: with two identities, row 1 gives b, while row 2, equal
    // to the size, and row -1 give null and not the nearest entry.
    user.setSelectedIndexPath(IndexPath{0, 1});
    EXPECT_EQ(user.userIdentity(), b);
    user.setSelectedIndexPath(IndexPath{0, 2});
    EXPECT_EQ(user.userIdentity(), nullptr); // outside the list
    user.setSelectedIndexPath(IndexPath{0, -1});
    EXPECT_EQ(user.userIdentity(), nullptr);
}

TEST_F(BaseUserTest, FullSessionSurvivesSaveAndRestore)
{
    user.setTokenText(QString("tok-1"));
    user.setResText(qint64(1001));
    user.setUrlText(QString("http://files.example/"));
    // One uid is a string and the other a number; both must read back as text, "7" and "8". Row 1,
    // chosen below, makes the second one current.
    user.setUserIndentityArr(BaseUser::IdentityList{
        identity(R"({"uid": "7", "user_type": 0, "school_id": 12, "class_name": "一班",
                     "lat": 22.54, "real_name": "王老师"})"),
        identity(R"({"uid": 8, "user_type": 1, "uid_child": 99, "child_name": "小明"})")});
    user.setBaseInfo(UserBaseInfo::fromDictionary({{"user_name", "wang"}, {"img", "http://i/1"}}));
    user.setSelectedIndexPath(IndexPath{0, 1});
    auto rights = std::make_shared<FeatureRightsModel>();
    rights->setContext(QVariantList{qint64(3), qint64(17)});
    user.setPermissionModel(rights);
    user.setIsFreeExperience(true);
    BaseUser::saveBaseUser();

    // The stored archive: unset fields with a default are written with it, none fields are not.
    UserDefaults::standardUserDefaults().reload();
    // Decodes the stored bytes without going through BaseUser, so a change of key names or layout
    // fails here even if saving and restoring still agree with each other.
    const auto root = Archive::decode(UserDefaults::standardUserDefaults().dataForKey(kKey));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->value("tokenText").toString(), "tok-1");
    EXPECT_EQ(root->value("_isFreeExperience").toBool(), true);
    // The identities have a file of their own.
    EXPECT_FALSE(root->contains("_userIndentityArr"));
    QFile identitiesFile(BaseUser::identitiesPath());
    ASSERT_TRUE(identitiesFile.open(QIODevice::ReadOnly));
    const auto stored = Archive::decode(identitiesFile.readAll());
    ASSERT_TRUE(stored);
    // The file holds the field names once and each identity as a row of values in the same order.
    // The loop pairs the first row with the names again and skips invalid values, which stand for
    // fields that are none.
    QVariantMap first;
    const QVariantList names = stored->value("names").toList();
    const QVariantList row = stored->value("rows").toList().value(0).toList();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (row.value(i).isValid()) {
            first.insert(names.at(i).toString(), row.at(i));
        }
    }
    // This identity was made without grade_id, user_name, radius and imei. The first two have
    // defaults, 0 and an empty string, and so are stored; the other two have none and leave no
    // value.
    EXPECT_EQ(first.value("_uid").toString(), "7");
    EXPECT_EQ(testsupport::entry(first, "_grade_id").toLongLong(), 0);
    EXPECT_EQ(testsupport::entry(first, "_user_name").toString(), "");
    EXPECT_TRUE(first.contains("_user_name"));
    EXPECT_FALSE(first.contains("_radius"));
    EXPECT_FALSE(first.contains("_imei"));
    const QVariantMap info = root->value("_baseInfo").toMap();
    EXPECT_TRUE(info.contains("_mail"));
    EXPECT_FALSE(info.contains("_img_thumbnail"));
    EXPECT_EQ(root->value("_selectedIndexPath").toMap().value("row").toInt(), 1);
    EXPECT_EQ(root->value("_permissionModel").toMap().value("_context").toList().size(), 2);

    // The saved session is loaded as a separate object, then the singleton is emptied before
    // copying. What is checked below can therefore only have come from storage.
    const auto saved = BaseUser::unSaveBaseUser();
    ASSERT_TRUE(saved);
    BaseUser::resetForTesting();
    user.restoreFrom(*saved);

    EXPECT_EQ(user.tokenText(), "tok-1");
    EXPECT_EQ(user.resText(), "1001");
    EXPECT_EQ(user.resValue().toLongLong(), 1001);
    EXPECT_EQ(user.urlText(), "http://files.example/");
    ASSERT_TRUE(user.userIndentityArr());
    ASSERT_EQ(user.userIndentityArr()->size(), 2);
    const auto teacher = user.userIndentityArr()->at(0);
    EXPECT_EQ(teacher->uid(), "7");
    EXPECT_EQ(teacher->school_id().toLongLong(), 12);
    EXPECT_EQ(teacher->class_name(), "一班");
    EXPECT_DOUBLE_EQ(teacher->lat().toDouble(), 22.54);
    EXPECT_EQ(teacher->real_name(), "王老师");
    EXPECT_FALSE(teacher->radius().isValid());
    // The current identity isn't stored itself; it is found again from the restored list and the
    // restored row.
    const auto current = user.userIdentity();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->uid(), "8");
    EXPECT_EQ(current->user_type().toLongLong(), 1);
    EXPECT_EQ(current->uid_child().toLongLong(), 99);
    EXPECT_EQ(current->child_name(), "小明");
    ASSERT_TRUE(user.baseInfo());
    EXPECT_EQ(user.baseInfo()->user_name(), "wang");
    EXPECT_EQ(user.baseInfo()->img(), "http://i/1");
    // A field that was none comes back as null, not as an empty string.
    EXPECT_TRUE(user.baseInfo()->img_thumbnail().isNull());
    ASSERT_TRUE(user.permissionModel());
    EXPECT_EQ(user.permissionModel()->context(), (QVariantList{qint64(3), qint64(17)}));
    EXPECT_TRUE(user.isFreeExperience());
}

// A login of very many identities saves the session several times (token, profile, the
// identities, the choice, the rights): the identities are written once, when they change, and
// the user defaults stay small.
TEST_F(BaseUserTest, ManyIdentitiesAreWrittenOnlyWhenTheyChange)
{
    BaseUser::IdentityList many;
    for (int i = 0; i < 20000; ++i) {
        many.append(
            UserIdentity::fromDictionary({{"uid", QString::number(100000 + i)},
                                          {"user_type", i % 2},
                                          {"school_id", i % 40},
                                          {"school_name", QStringLiteral("第%1小学").arg(i)}}));
    }
    // Returns the inode number of the identities file, or -1 if there is no such file. Unlike
    // comparing contents, this also notices a rewrite with the same bytes.
    const auto written = [] {
        struct stat info {
        };
        // Each write replaces the file, so a new write is a new file.
        return ::stat(QFile::encodeName(BaseUser::identitiesPath()).constData(), &info) == 0
                   ? qint64(info.st_ino)
                   : qint64(-1);
    };
    user.setTokenText(QString("tok"));
    user.setUserIndentityArr(many);
    BaseUser::saveBaseUser();
    const qint64 first = written();
    ASSERT_GE(first, 0);
    // 20000 identities could not fit in 4096 bytes, so this shows that they went to their own
    // file.
    EXPECT_LT(UserDefaults::standardUserDefaults().dataForKey(kKey).size(), 4096);

    // The selection and the rights both change and are saved, but neither belongs to the
    // identities, so their file must stay the same.
    user.setSelectedIndexPath(IndexPath{0, 7});
    BaseUser::saveBaseUser();
    user.setPermissionModel(std::make_shared<FeatureRightsModel>());
    BaseUser::saveBaseUser();
    EXPECT_EQ(written(), first) << "unchanged identities were written again";

    // The session's list points to the same identity objects as this one, so the edit reaches the
    // session without any of its setters being called. Saving has to notice changes inside an
    // identity, not just a new list.
    many.at(5)->setLat(22.5); // the map stores a school's position on its identity
    BaseUser::saveBaseUser();
    const qint64 second = written();
    EXPECT_NE(second, first);
    user.setUserIndentityArr(many.mid(0, 3)); // another login
    BaseUser::saveBaseUser();
    EXPECT_NE(written(), second);

    const auto saved = BaseUser::unSaveBaseUser();
    ASSERT_TRUE(saved && saved->userIndentityArr());
    ASSERT_EQ(saved->userIndentityArr()->size(), 3);
    // Replacing the list leaves the selected row as it was, and a row out of range gives no
    // identity when it is read.
    EXPECT_EQ(saved->userIdentity(), nullptr); // row 7 is out of the new list
    EXPECT_EQ(saved->userIndentityArr()->at(2)->uid(), "100002");

    // A session saved whole under the one key, identities included, still restores them.
    QVariantMap whole;
    user.encodeWithCoder(whole);
    // Keeps only the second identity, uid 100001, under the key, while the identities file still
    // holds three. Getting back exactly one therefore proves that a list under the key is used in
    // preference to the file.
    whole.insert("_userIndentityArr",
                 QVariantList{whole.value("_userIndentityArr").toList().at(1)});
    UserDefaults::standardUserDefaults().setObject(Archive::encode(whole), kKey);
    const auto older = BaseUser::unSaveBaseUser();
    ASSERT_TRUE(older && older->userIndentityArr());
    ASSERT_EQ(older->userIndentityArr()->size(), 1);
    EXPECT_EQ(older->userIndentityArr()->at(0)->uid(), "100001");
}

TEST_F(BaseUserTest, ClearKeepsIdentitiesButEndsTheLogin)
{
    user.setTokenText(QString("tok"));
    user.setResText(qint64(1001));
    user.setUserIndentityArr(BaseUser::IdentityList{identity(R"({"uid": "7"})")});
    user.setBaseInfo(UserBaseInfo::fromDictionary({{"real_name", "王"}}));
    user.setSelectedIndexPath(IndexPath{0, 0});
    user.setPermissionModel(FeatureRightsModel::fromDictionary({{"context", QVariantList{1}}}));
    BaseUser::saveBaseUser();

    // No save follows the clear, so clearBaseUser has to store the ended login itself; otherwise
    // the old token would be back after the restart.
    BaseUser::clearBaseUser();
    BaseUser::resetForTesting(); // a restart
    const auto saved = BaseUser::unSaveBaseUser();
    ASSERT_TRUE(saved);
    user.restoreFrom(*saved);

    // A cleared login has an empty token, whereas a session that was never logged in has a null
    // one.
    EXPECT_FALSE(user.tokenText().isNull());
    EXPECT_EQ(user.tokenText(), "");
    // The list is still there, but without a selection there is no current identity.
    EXPECT_EQ(user.userIdentity(), nullptr);
    EXPECT_FALSE(user.selectedIndexPath());
    EXPECT_EQ(user.permissionModel(), nullptr);
    EXPECT_EQ(user.resText(), "1001");
    ASSERT_TRUE(user.userIndentityArr());
    EXPECT_EQ(user.userIndentityArr()->size(), 1);
    ASSERT_TRUE(user.baseInfo());
    EXPECT_EQ(user.baseInfo()->real_name(), "王");
}

TEST_F(BaseUserTest, NothingOrDamagedStoredGivesTheNeverLoggedInState)
{
    EXPECT_EQ(BaseUser::unSaveBaseUser(), nullptr);
    // Bytes that aren't an archive give the same result as nothing stored, so callers need just
    // one null check.
    UserDefaults::standardUserDefaults().setObject(QByteArray("garbage"), kKey);
    EXPECT_EQ(BaseUser::unSaveBaseUser(), nullptr);

    // Start-up copies from a fresh session when nothing is saved.
    user.restoreFrom(BaseUser());
    EXPECT_TRUE(user.tokenText().isNull());
    EXPECT_EQ(user.resText(), "");
    EXPECT_FALSE(user.resText().isNull());
    EXPECT_EQ(user.urlText(), "");
    // No list at all, which differs from a list that is empty.
    EXPECT_FALSE(user.userIndentityArr());
    EXPECT_FALSE(user.isFreeExperience());
}

TEST_F(BaseUserTest, SavedSessionNestedTooDeepStartsLoggedOut)
{
    // A saved session whose result text nests maps ten thousand deep: read at every start,
    // it must be refused as unreadable, not decoded.
    user.setTokenText(QString("tok"));
    BaseUser::saveBaseUser();
    // A real save supplies the opening bytes, so the crafted archive isn't turned down for its
    // header and the refusal must come from what follows.
    QByteArray archive = UserDefaults::standardUserDefaults().dataForKey(kKey);
    ASSERT_FALSE(archive.isEmpty());
    QByteArray deep = archive.left(6); // magic and version
    deep += QByteArray::fromHex("00000001");
    // Each round appends the start of one more map inside the previous one, so the depth grows by
    // one per round while the data stays small.
    for (int i = 0; i < 10000; ++i) {
        deep += QByteArray::fromHex("00000002"
                                    "006b"
                                    "00000008"
                                    "00"
                                    "00000001");
    }
    // Same bytes as in the loop except for the last field, which is zero, so the innermost map
    // holds nothing and the nesting ends properly.
    deep += QByteArray::fromHex("00000002"
                                "006b"
                                "00000008"
                                "00"
                                "00000000");
    // Writing out and reloading makes the session be read back from storage, as at a start.
    UserDefaults::standardUserDefaults().setObject(deep, kKey);
    UserDefaults::standardUserDefaults().synchronize();
    UserDefaults::standardUserDefaults().reload();

    EXPECT_EQ(BaseUser::unSaveBaseUser(), nullptr);
}

TEST_F(BaseUserTest, WorkerReadsWhileMainThreadReplacesTheSession)
{
    user.setTokenText(QString("tok-0"));
    user.setUserIndentityArr(BaseUser::IdentityList{identity(R"({"school_id": 1})")});
    user.setSelectedIndexPath(IndexPath{0, 0});

    // Both threads use these without a lock, so they have to be atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::atomic<bool> sawBadValue{false};
    // Nothing between here and the join may leave the test early, as an ASSERT would: destroying a
    // thread that can still be joined ends the whole program. The reader therefore records bad
    // values in a flag, which is checked after the join.
    std::thread reader([&] {
        while (!stop.load()) {
            const QString token = user.tokenText();
            if (!token.startsWith("tok-")) {
                sawBadValue = true;
            }
            // The shared pointer keeps this identity alive while it is read, even if the main
            // thread replaces the list meanwhile.
            if (const auto current = user.userIdentity()) {
                const qint64 school = current->school_id().toLongLong();
                // The writer stores i % 1000, so 0 to 999, and a missing school_id reads as 0.
                // Anything outside the range can't have been written.
                if (school < 0 || school > 1000) {
                    sawBadValue = true;
                }
            }
            ++reads;
        }
    });
    // Keep writing until the reader has overlapped with the writes for a while.
    int i = 1;
    // At least 1000 writes, and more until the reader has made 1000 reads, so a reader that starts
    // late still overlaps with them.
    for (; i <= 1000 || reads.load() < 1000; ++i) {
        user.setTokenText(QString("tok-%1").arg(i));
        // Every eighth round replaces the whole list: round 8 with school_id 8, round 16 with
        // none, round 24 with 24. The other rounds change the current identity in place, the very
        // object the reader may be reading.
        if (i % 8 == 0) {
            // Some identities lack school_id, so the reader's getter stores its 0 as well.
            const QVariantMap reply =
                i % 16 == 0 ? QVariantMap{} : QVariantMap{{"school_id", i % 1000}};
            user.setUserIndentityArr(BaseUser::IdentityList{UserIdentity::fromDictionary(reply)});
        } else if (const auto current = user.userIdentity()) {
            current->setSchool_id(i % 1000);
        }
    }
    // The reader loops until it sees this flag, so it must be set before the join, or the join
    // would never return.
    stop = true;
    reader.join();
    EXPECT_FALSE(sawBadValue.load());
    // The loop raises i once more after its last write: if it ends with i at 1001, the last token
    // written was tok-1000.
    EXPECT_EQ(user.tokenText(), QString("tok-%1").arg(i - 1));
}

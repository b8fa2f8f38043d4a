// The contact models without a window: class and teacher sorting, the letter sections, the
// cache files (round trip, damaged or foreign files), the search comparison and the moving
// action row.
#include "messages/ContactActionRows.h"
#include "messages/ContactCacheCleaner.h"
#include "messages/ContactSearchMatcher.h"
#include "messages/ContactsCache.h"
#include "messages/ContactsRequests.h"
#include "platform/Archive.h"
#include "platform/DurableFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

// grade_id follows from the stage alone, so "1年级" and "小2" both get 10. The sorting test can
// therefore tell them apart only through the grade name.
ContactsClassInfoModel classOf(int gradeType, const QString& grade, const QString& name, int id)
{
    ContactsClassInfoModel c;
    c.class_id = id;
    c.grade_id = gradeType * 10;
    c.grade_type_id = gradeType;
    c.setGrade_name(grade);
    c.setClass_name(name);
    return c;
}

// With the default uid and tel, teachers differ only by name, so the tests below identify them by
// real_name.
TeacherContactsInfo teacher(const QString& name, int uid = 1, const QString& tel = "138")
{
    TeacherContactsInfo t;
    t.real_name = name;
    t.uid = uid;
    t.tel = tel;
    return t;
}

// The child id is offset by 1000 (parent 1 has child 1001), so mixing up the two ids would show
// for the small numbers used here.
ParentContactsInfoModel parent(const QString& name, const QString& child, int id)
{
    ParentContactsInfoModel p;
    p.genearch_name = name;
    p.child_name = child;
    p.genearch_id = id;
    p.gen_id = id;
    p.child_id = id + 1000;
    p.tel = QStringLiteral("137");
    return p;
}

QStringList names(const QList<ContactsClassInfoModel>& classes)
{
    QStringList out;
    for (const auto& c : classes) {
        out.append(c.real_name());
    }
    return out;
}

// Stage comes first, then the grade number, then the class number, compared as numbers: "03班"
// counts as 3, and 3 precedes 12. Names without digits go last within their group, so "二班" follows
// "12班" and "初一" follows "初2".
TEST(ContactSortingTest, ClassesSortByStageGradeAndNumberWithUnnumberedLast)
{
    const QList<ContactsClassInfoModel> classes = {
        classOf(2, "初一", "1班", 1), classOf(1, "小2", "12班", 2),   classOf(1, "小2", "二班", 3),
        classOf(1, "小2", "3班", 4),  classOf(1, "1年级", "03班", 5), classOf(2, "初2", "1班", 6)};
    EXPECT_EQ(
        names(ContactsRequests::sortClassInfo(classes)),
        QStringList({"1年级 03班", "小2 3班", "小2 12班", "小2 二班", "初2 1班", "初一 1班"}));
    // The whole run of digits counts, whether it stands before or after the other text.
    EXPECT_EQ(ContactsClassInfoModel::gradeNumberFromName("2016级"), 2016);
    EXPECT_EQ(ContactsClassInfoModel::gradeNumberFromName("高2"), 2);
}

TEST(ContactSortingTest, TeachersFallIntoLetterSectionsByReading)
{
    const TeacherSections sections = ContactsRequests::sortTeacherInfoByPinYin(
        {teacher("王丽"), teacher("Kevin"), teacher("艾米"), teacher("1号校医"), teacher("安静"),
         teacher("kate"), teacher("吴磊")});
    // Sections 0 to 25 stand for A to Z and 26 for "#". This is an ASSERT because the lookups
    // below index up to 26.
    ASSERT_EQ(sections.size(), 27);
    const auto namesIn = [&](int i) {
        QStringList out;
        for (const auto& t : sections.at(i)) {
            out.append(t.real_name);
        }
        return out;
    };
    EXPECT_EQ(namesIn(0), QStringList({"艾米", "安静"})); // "ai" before "an"
    // Case is ignored: by plain character codes "Kevin" would come first, since "K" precedes "k".
    EXPECT_EQ(namesIn('K' - 'A'), QStringList({"kate", "Kevin"}));
    EXPECT_EQ(namesIn('W' - 'A'), QStringList({"王丽", "吴磊"}));
    EXPECT_EQ(namesIn(26), QStringList({"1号校医"}));
    // Only sections that hold someone yield a letter, while the section list itself keeps its 27
    // entries even for empty input.
    EXPECT_EQ(ContactsCache::lettersOf(sections), QStringList({"A", "K", "W", "#"}));
    EXPECT_EQ(ContactsRequests::sortTeacherInfoByPinYin({}).size(), 27);
}

// By reading, 李 (li) would come before 张 (zhang). The opposite order expected here pins the
// comparison to character codes, unlike the teachers' sections.
TEST(ContactSortingTest, ParentsSortByNameAsPlainText)
{
    const auto sorted = ContactsRequests::sortContactInfo(
        {parent("张伟", "a", 1), parent("Bob", "b", 2), parent("李明", "c", 3)});
    EXPECT_EQ(sorted.at(0).genearch_name, "Bob");
    EXPECT_EQ(sorted.at(1).genearch_name, "张伟"); // U+5F20 before U+674E
    EXPECT_EQ(sorted.at(2).genearch_name, "李明");
}

// The cache lives in files that outlast a test. Clearing before each test removes what an aborted
// run left behind, and clearing after keeps these lists from reaching other tests.
class ContactsCacheTest : public ::testing::Test
{
protected:
    void SetUp() override { ContactCacheCleaner::clearContacts(); }
    void TearDown() override { ContactCacheCleaner::clearContacts(); }
};

TEST_F(ContactsCacheTest, ListsRoundTripAndEmptyingMakesThemUnloaded)
{
    const QList<ContactsClassInfoModel> classes = {classOf(1, "小2", "3班", 7),
                                                   classOf(1, "小2", "二班", 8)};
    // The outer list runs parallel to the classes, one entry per class. The second class has no
    // parents, and its empty list must survive to keep the positions aligned.
    ParentLists parents = {{parent("张伟", "张小明", 1)}, {}};
    parents[0][0].setPinYin(QStringLiteral("zhangxiaoming"));
    ASSERT_TRUE(ContactsCache::writeClassBaseInfoList(classes));
    ASSERT_TRUE(ContactsCache::writeParentPhoneCallBaseDataSource(parents));
    ASSERT_TRUE(ContactsCache::writeErrorClassInfoList({1, 5}));

    const auto readClasses = ContactsCache::readClassBaseInfoList();
    ASSERT_TRUE(readClasses);
    EXPECT_EQ(names(*readClasses), QStringList({"小2 3班", "小2 二班"}));
    // "二班" holds no digits, so its number is 9999, which puts it behind classes such as 3 and 12.
    EXPECT_EQ(readClasses->at(1).class_number(), 9999);
    const auto readParents = ContactsCache::readParentPhoneCallBaseDataSource();
    ASSERT_TRUE(readParents);
    ASSERT_EQ(readParents->size(), 2);
    // Compared as a number, so the check does not depend on the type the id has after the round
    // trip.
    EXPECT_EQ(readParents->at(0).at(0).gen_id.toLongLong(), 1);
    EXPECT_EQ(readParents->at(0).at(0).pinYin(), "zhangxiaoming");
    // The counts-only read agrees with the full read, and decodes the same lists later.
    const auto counts = ContactsCache::readParentCounts(classes.size());
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->counts, QList<int>({1, 0}));
    const ParentLists decoded = counts->decode();
    ASSERT_EQ(decoded.size(), 2);
    EXPECT_EQ(decoded.at(0).at(0).pinYin(), "zhangxiaoming");
    // The argument is the number of classes the caller expects. Two lists were stored, so asking
    // for three gives no result.
    EXPECT_FALSE(ContactsCache::readParentCounts(3));
    // Position 5 names no class: it is dropped rather than retried against nothing.
    EXPECT_EQ(ContactsCache::readErrorClassInfoList(), QList<int>({1}));

    // Writing an empty list succeeds, but reading it back gives no result rather than an empty
    // list.
    ASSERT_TRUE(ContactsCache::writeErrorClassInfoList({}));
    EXPECT_FALSE(ContactsCache::readErrorClassInfoList());
    ContactCacheCleaner::clearTeacherGetParentContacts();
    EXPECT_FALSE(ContactsCache::readClassBaseInfoList());
    EXPECT_FALSE(ContactsCache::readParentPhoneCallBaseDataSource());
}

TEST_F(ContactsCacheTest, DamagedOrForeignFilesReadAsNotLoaded)
{
    const QString sections = ContactsCache::kTeacherPhoneCallBaseDataSource;
    // One section is enough for the reader, which does not insist on 27. The read that follows
    // proves the file valid before it is damaged.
    ASSERT_TRUE(ContactsCache::writeTeacherSections(sections, {{teacher("王丽")}}));
    ASSERT_TRUE(ContactsCache::readTeacherSections(sections));

    // The lambda closes the file before the loop below overwrites the same path. It uses EXPECT
    // because ASSERT returns without a value, which a lambda returning bytes cannot do.
    const QByteArray good = [&] {
        QFile f(ContactsCache::pathOf(sections));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    const QByteArray cases[] = {
        good.left(good.size() / 2),                                          // cut short
        QByteArray("not an archive at all"),                                 // garbage
        Archive::encode({{QStringLiteral("root"), QStringLiteral("text")}}), // another root
        Archive::encode({{QStringLiteral("root"), QVariantList{42}}}),       // rows not records
    };
    for (const QByteArray& bytes : cases) {
        ASSERT_TRUE(DurableFile::write(ContactsCache::pathOf(sections), bytes));
        EXPECT_FALSE(ContactsCache::readTeacherSections(sections)) << bytes.toHex().left(40).data();
    }
    // The parents' counts-only read refuses what the full read refuses.
    const QString parents = ContactsCache::pathOf(ContactsCache::kParentPhoneCallBaseDataSource);
    // One stored class matches the single entry in the cases rooted in a list, so those are
    // refused for their content and not for a wrong count. The last case hides the bad value one
    // level deeper, inside the first class's list.
    ASSERT_TRUE(ContactsCache::writeClassBaseInfoList({classOf(1, "小1", "1班", 1)}));
    for (const QByteArray& bytes :
         {cases[0], cases[1], cases[2], cases[3],
          Archive::encode({{QStringLiteral("root"), QVariantList{QVariantList{42}}}})}) {
        ASSERT_TRUE(DurableFile::write(parents, bytes));
        EXPECT_FALSE(ContactsCache::readParentPhoneCallBaseDataSource());
        EXPECT_FALSE(ContactsCache::readParentCounts(1)) << bytes.toHex().left(40).data();
    }
    // Parents that do not line up with the class list are not a loaded list either.
    ASSERT_TRUE(ContactsCache::writeParentPhoneCallBaseDataSource({{}, {}}));
    // Two lists face one class here. The full read has to take the class count from the stored
    // class list, while the counts-only read gets it as an argument.
    EXPECT_FALSE(ContactsCache::readParentPhoneCallBaseDataSource());
    EXPECT_FALSE(ContactsCache::readParentCounts(1));
}

TEST(ContactSearchMatcherTest, LettersSearchPinyinOtherTextTheName)
{
    // pinYin is whether the text should be searched against the reading, and value is what it is
    // compared with. "li" is found inside "wangli", but "wl" is not, as initials do not count.
    // "LI" is still a letters search, yet case matters. "*" and "?" are wildcards that need not
    // cover the whole value: "w?n" finds "wan". "." is an ordinary character.
    struct Case {
        const char* text;
        bool pinYin;
        const char* value;
        bool matches;
    } const cases[] = {
        {"wl", true, "wangli", false},  {"li", true, "wangli", true},
        {"LI", true, "wangli", false},  {"w*i", false, "wangli", true},
        {"w?n", false, "wangli", true}, {"王", false, "王丽", true},
        {"a1", false, "a1b", true},     {"丽a", false, "王丽", false},
        {".", false, "王丽", false},
    };
    for (const Case& c : cases) {
        const ContactSearchMatcher matcher(QString::fromUtf8(c.text));
        EXPECT_EQ(matcher.matchesPinYin(), c.pinYin) << c.text;
        EXPECT_EQ(matcher.matches(QString::fromUtf8(c.value)), c.matches) << c.text;
    }
}

TEST(ContactActionRowsTest, OneActionRowFollowsTheTappedContact)
{
    using Rows = ContactActionRows<TeacherContactsInfo>;
    QList<QList<TeacherContactsInfo>> lists = {
        {teacher("a"), teacher("b"), teacher("c"), teacher("d"), teacher("e")}, {teacher("f")}};
    // Scans every section, so a marker left behind at an old place would fail the comparison as
    // surely as a missing one.
    const auto markers = [&] {
        QList<IndexPath> at;
        for (int s = 0; s < lists.size(); ++s) {
            for (int r = 0; r < lists.at(s).size(); ++r) {
                if (Rows::isMarker(lists.at(s).at(r))) {
                    at.append({s, r});
                }
            }
        }
        return at;
    };
    Rows rows;
    // The marker goes directly below the tapped contact: a, marker, b, c, d, e.
    ASSERT_TRUE(rows.tap(lists, 0, 0));
    EXPECT_EQ(markers(), QList<IndexPath>({{0, 1}}));
    EXPECT_FALSE(rows.tap(lists, 0, 0)); // its own row is open already
    EXPECT_FALSE(rows.tap(lists, 0, 1)); // the action row itself
    // Row numbers count the open marker, so "d" is at 4 when tapped. Removing the old marker
    // shifts it to 3, and the new one lands at 4.
    ASSERT_TRUE(rows.tap(lists, 0, 4));  // "d", below: it moves up to 3
    EXPECT_EQ(markers(), QList<IndexPath>({{0, 4}}));
    EXPECT_EQ(lists.at(0).at(3).real_name, "d");
    // "b" lies above the open marker, so removing that one does not shift it and the new marker
    // goes to 2.
    ASSERT_TRUE(rows.tap(lists, 0, 1)); // "b", above
    EXPECT_EQ(markers(), QList<IndexPath>({{0, 2}}));
    ASSERT_TRUE(rows.tap(lists, 1, 0)); // another section
    EXPECT_EQ(markers(), QList<IndexPath>({{1, 1}}));
    // Back to five contacts: opening a row in the other section took the marker out of this one.
    EXPECT_EQ(lists.at(0).size(), 5);
    // A rebuilt list holds no marker: the remembered row is not used against it.
    lists = {{teacher("x"), teacher("y")}};
    // The remembered place is section 1, row 1, which the new single-section list does not have.
    // The tap must neither index it nor remove a contact for it.
    ASSERT_TRUE(rows.tap(lists, 0, 1));
    EXPECT_EQ(markers(), QList<IndexPath>({{0, 2}}));
    // Both contacts are still there, plus one marker.
    EXPECT_EQ(lists.at(0).size(), 3);
}

} // namespace

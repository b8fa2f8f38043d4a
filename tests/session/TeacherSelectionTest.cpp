// The teacher's shared selections: natural order, grouping by grade, the class list and the
// class loader's stored lists, the names-and-ids texts, the time buckets and the choice reset.
#include "IdentityServerFixture.h"

#include "session/AllClassesText.h"
#include "session/ClassListRequests.h"
#include "session/NaturalCompare.h"
#include "session/SelectionMarks.h"
#include "session/TeacherSelectionRequests.h"

#include <atomic>
#include <optional>

using testsupport::waitUntil;

namespace
{

// The uid is a text while school_id is a number. The request checks below read them back as "1003"
// and 5, and schoolClass puts the same school_id 5 in its rows.
const QVariantMap kSelectionTeacher{{"uid", "1003"}, {"user_type", 0}, {"school_id", 5}};

// grade_id is derived from the type, so type 1 gives 10 and type 9 gives 90. Two rows may
// therefore share a grade name and still belong to different grades, which the repeated-name case
// of GroupClasses needs.
QVariantMap schoolClass(int id, const QString& name, const QString& grade, int gradeType)
{
    return {{"class_id", id},      {"class_name", name},         {"grade_id", gradeType * 10},
            {"grade_name", grade}, {"grade_type_id", gradeType}, {"school_id", 5}};
}

// "grade: class class | grade: ..." for a grouped list, to compare whole results at once.
QString shape(const QVariantList& groups)
{
    // A group without classes leaves nothing after its colon, because joining an empty list gives
    // an empty text. That is why the all-grades group stands in the expected texts as "全部年级:"
    // followed directly by the separator.
    QStringList parts;
    for (const QVariant& group : groups) {
        QStringList names;
        for (const QVariant& item : group.toMap().value("group").toList()) {
            names << item.toMap().value("class_name").toString();
        }
        parts << group.toMap().value("group_name").toString() + ":" + names.join(' ');
    }
    return parts.join(" | ");
}

TEST(NaturalCompare, DigitRunsCompareByValue)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // A run of digits counts as one number: 9 comes before 10 although the character 9 is greater
    // than 1. A text that ends first comes first, as "班" before "班1". The two longest runs do not
    // fit a 64-bit integer, so a comparison that converted them to one would fail here.
    const QList<Case> cases = {
        {"二年级9班", "二年级10班", -1},
        {"2班", "10班", -1},
        {"10班", "9班", 1},
        {"一年级", "二年级", -1},
        {"1班", "1班", 0},
        {"01班", "1班", -1}, // equal numbers: only equal texts compare equal
        {"班", "班1", -1},
        {"a99999999999999999999", "a100000000000000000000", -1},
        {"", "a", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        // The result is compared exactly, so compare has to return -1, 0 or 1 and not just some
        // negative or positive number.
        EXPECT_EQ(NaturalCompare::compare(QString::fromUtf8(c.a), QString::fromUtf8(c.b)),
                  c.expected);
        // Swapping the arguments must flip the sign and leave 0 as it is. Sorting needs this,
        // since an order that contradicts itself gives no defined result.
        EXPECT_EQ(NaturalCompare::compare(QString::fromUtf8(c.b), QString::fromUtf8(c.a)),
                  -c.expected);
    }
}

TEST(GroupClasses, SortsGroupsAndKeepsRepeatedGradeNamesOfOtherTypes)
{
    struct Case {
        const char* name;
        QVariantList classes;
        QString expected;
    };
    // The all-grades group appears once there are two classes, even of one grade, and holds no
    // classes itself. Groups follow the grade type, not the order of arrival or the name: types 1,
    // 2 and 9 give 一年级, 二年级, 一年级, and merging by name alone would lose the last one. The row whose
    // type is the text "1" has no grade_id or school_id, so grouping has to work without them.
    const QList<Case> cases = {
        {"one class: no all-grades group", {schoolClass(11, "1班", "一年级", 1)}, "一年级:1班"},
        {"one grade, two classes",
         {schoolClass(12, "2班", "一年级", 1), schoolClass(11, "1班", "一年级", 1)},
         "全部年级: | 一年级:1班 2班"},
        {"grades by type",
         {schoolClass(31, "1班", "三年级", 3), schoolClass(11, "1班", "一年级", 1)},
         "全部年级: | 一年级:1班 | 三年级:1班"},
        {"10班 after 9班",
         {schoolClass(210, "二年级10班", "二年级", 2), schoolClass(209, "二年级9班", "二年级", 2)},
         "全部年级: | 二年级:二年级9班 二年级10班"},
        {"same name, other type: both groups stay",
         {schoolClass(11, "1班", "一年级", 1), schoolClass(91, "9班", "一年级", 9),
          schoolClass(21, "1班", "二年级", 2)},
         "全部年级: | 一年级:1班 | 二年级:1班 | 一年级:9班"},
        {"grade types given as texts",
         {schoolClass(21, "1班", "二年级", 2), QVariantMap{{"class_id", 11},
                                                           {"class_name", "1班"},
                                                           {"grade_name", "一年级"},
                                                           {"grade_type_id", "1"}}},
         "全部年级: | 一年级:1班 | 二年级:1班"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shape(TeacherSelectionRequests::groupClasses(c.classes)), c.expected);
    }
}

TEST(TimeBuckets, KeepTheTypeAskedForWithTheAllBucketsEntryInFront)
{
    const auto row = [](int id, int type, const char* end) {
        return QVariantMap{
            {"id", id}, {"name", QString("b%1").arg(id)}, {"type", type}, {"time_end", end}};
    };
    const QVariantList rows{row(1, 0, "1130"), row(2, 2, "2130"), row(3, 0, "0930"),
                            row(4, 0, "1730")};
    // The id is written beside the name because the all-buckets entry comes from no row; its id 0
    // shows up as "#0".
    const auto names = [](const TeacherSharedSelections::TimeList& buckets) {
        QStringList out;
        for (const auto& bucket : buckets) {
            out << QString("%1#%2").arg(bucket->name()).arg(bucket->id());
        }
        return out;
    };
    // Rows 1, 3 and 4 have type 0. By time_end they run 0930, 1130, 1730, so they come out as 3,
    // 1, 4 behind the added entry.
    EXPECT_EQ(names(TeacherSelectionRequests::bucketsFrom(rows, 0)),
              (QStringList{"全部时段#0", "b3#3", "b1#1", "b4#4"}));
    // A single bucket gets no all-buckets entry, just as a single class gets no all-grades group.
    // A type without rows gives an empty list, not the added entry alone.
    EXPECT_EQ(names(TeacherSelectionRequests::bucketsFrom(rows, 2)), (QStringList{"b2#2"}));
    EXPECT_TRUE(TeacherSelectionRequests::bucketsFrom(rows, 1).isEmpty());
}

class TeacherSelectionTest : public IdentityServerFixture
{
protected:
    void serveClasses(const QVariantList& classes)
    {
        // The handler is called after this method has returned, so it captures the classes by
        // value.
        server.setHandler(7, 2, [classes](const QVariantMap&) {
            return QVariantMap{{"gradeClassInfoResultList", classes}};
        });
        server.setHandler(7, 1, [](const QVariantMap&) {
            return QVariantMap{{"schoolClasses", 4}};
        });
    }
};

TEST_F(TeacherSelectionTest, ClassListGivesTheRowsAnEmptyListOrTheError)
{
    signIn({kSelectionTeacher});
    serveClasses({schoolClass(12, "2班", "一年级", 1), schoolClass(11, "1班", "一年级", 1)});
    std::optional<Result<QVariantList>> got;
    // Emptying got first matters: otherwise the answer of an earlier call would end the wait at
    // once and the checks would read a stale result. The wait also keeps got alive and in scope
    // until the callback has written to it.
    const auto ask = [&] {
        got.reset();
        ClassListRequests::send(nullptr, [&](const Result<QVariantList>& result) { got = result; });
        return waitUntil([&] { return got.has_value(); });
    };

    ASSERT_TRUE(ask());
    ASSERT_TRUE(got->value);
    ASSERT_EQ(got->value->size(), 2);
    EXPECT_EQ(got->value->at(0).toMap().value("class_id").toInt(), 12); // the reply's order
    EXPECT_EQ(contextsOf(7, 2).value(0).value("uid").toString(), "1003");
    EXPECT_EQ(contextsOf(7, 2).value(0).value("school_id").toInt(), 5);

    // A reply that names no classes is an empty list, not a failure.
    server.setHandler(7, 2, [](const QVariantMap&) { return QVariantMap(); });
    ASSERT_TRUE(ask());
    EXPECT_FALSE(got->failed());
    ASSERT_TRUE(got->value);
    EXPECT_TRUE(got->value->isEmpty());

    // No reply: no list, and the error.
    UserDefaults::standardUserDefaults().setBool(false, "com.isReachabilityKey");
    // ask still returns true, because the callback runs for a failed request too and carries the
    // error. A caller waiting for an answer is not left hanging.
    ASSERT_TRUE(ask());
    EXPECT_TRUE(got->failed());
    EXPECT_FALSE(got->value);
}

TEST_F(TeacherSelectionTest, ClassLoaderStoresIndependentGradeListsAndTheSchoolClasses)
{
    signIn({kSelectionTeacher});
    serveClasses({schoolClass(12, "2班", "一年级", 1), schoolClass(11, "1班", "一年级", 1)});

    std::atomic<int> calls{0};
    TeacherSharedSelections::GradeList delivered;
    TeacherSelectionRequests::requestPermissionInAllClassSuccess(
        [&](const TeacherSharedSelections::GradeList& grades) {
            // The list is stored before the counter goes up, so once the wait below sees 1,
            // delivered is complete.
            delivered = grades;
            ++calls;
        },
        {});
    ASSERT_TRUE(waitUntil([&] { return calls.load() == 1; }));

    TeacherSharedSelections& info = TeacherSharedSelections::shareInstance();
    ASSERT_TRUE(info.persionInGrade());
    // This is the flat list of classes as the reply gave them. Sorting and grouping show up only
    // in the grade lists checked further down.
    ASSERT_EQ(info.persionInGrade()->size(), 2);
    EXPECT_EQ(info.persionInGrade()->at(0)->class_name(), "2班"); // the reply's order
    // The row carries the number 12, but the model hands the id out as a text.
    EXPECT_EQ(info.persionInGrade()->at(0)->class_id(), "12");
    EXPECT_EQ(info.schoolAllClass().toMap().value("schoolClasses").toInt(), 4);
    EXPECT_EQ(contextsOf(7, 1).value(0).value("uid").toString(), "1003");
    EXPECT_EQ(contextsOf(7, 2).value(0).value("school_id").toInt(), 5);

    const auto original = info.TPermissionGradeOriginal().value();
    const auto backup = info.TPermissionGradeback().value();
    ASSERT_EQ(delivered.size(), 2);
    // The elements are pointers, so this compares addresses: the callback receives the very
    // objects that are stored. A mark set through the delivered list is therefore visible in the
    // stored one.
    EXPECT_EQ(delivered.at(1), original.at(1));
    ASSERT_EQ(original.size(), 2);
    EXPECT_EQ(original.at(0)->group_name(), "全部年级");
    ASSERT_EQ(original.at(1)->group().size(), 2);
    // Index 1 is the first real grade, since index 0 is the all-grades group. Marking the grade
    // and a class in the original and finding both unmarked in the backup shows that the backup is
    // a deep copy; a copied list of the same pointers would fail here.
    original.at(1)->setCheck(true);
    original.at(1)->group().at(0)->setChoose(true);
    EXPECT_FALSE(backup.at(1)->isCheck());
    EXPECT_FALSE(backup.at(1)->group().at(0)->isChoose());

    // The stored list answers at once, without a request.
    server.clearRecords();
    QString names;
    QString ids;
    AllClassesText::stringPermissionAllClassAndIdNameSuccess(
        [&](const QString& n, const QString& i) {
            names = n;
            ids = i;
        },
        {});
    // There is no wait before this check, so the callback must have run before the call returned.
    // The texts follow the sorted grade list (11, then 12) and not the reply's order, and the
    // all-grades group adds nothing to them.
    EXPECT_EQ(names, "一年级1班,一年级2班");
    EXPECT_EQ(ids, "11,12");
    EXPECT_TRUE(server.receivedRequests().isEmpty());
}

TEST_F(TeacherSelectionTest, TeacherWithoutClassesKeepsTheGradeListsAndHearsNothing)
{
    signIn({kSelectionTeacher});
    serveClasses({});
    // This group stands in for a list stored earlier. Finding the same object again at the end
    // proves that an empty reply did not overwrite it.
    auto kept = std::make_shared<GradeGroupModel>();
    TeacherSharedSelections::shareInstance().setTPermissionGradeOriginal(
        TeacherSharedSelections::GradeList{kept});

    std::atomic<int> calls{0};
    TeacherSelectionRequests::requestPermissionInAllClassSuccess(
        [&](const TeacherSharedSelections::GradeList&) { ++calls; }, {});
    // The callback is expected not to run, so it cannot serve as the signal. The class list
    // turning from unset to set, though empty, shows that the reply was handled.
    ASSERT_TRUE(waitUntil(
        [] { return TeacherSharedSelections::shareInstance().persionInGrade().has_value(); }));
    // A late callback or a follow-up request would need some time to appear. Without this pause
    // the two checks for nothing could pass too early.
    testsupport::processEventsFor(100);

    EXPECT_TRUE(TeacherSharedSelections::shareInstance().persionInGrade()->isEmpty());
    EXPECT_EQ(TeacherSharedSelections::shareInstance().TPermissionGradeOriginal()->value(0), kept);
    EXPECT_TRUE(contextsOf(7, 1).isEmpty());
    EXPECT_EQ(calls.load(), 0);
}

TEST_F(TeacherSelectionTest, NamesAndIdsStartAtTheOnlyGroup)
{
    // A list of one group has no all-grades entry in front, so its first group is already a real
    // grade. Skipping index 0 regardless would give empty texts here.
    const auto grade = GradeGroupModel::fromDictionary(
        {{"group", QVariantList{schoolClass(11, "1班", "一年级", 1)}}, {"group_name", "一年级"}});
    const auto [names, ids] = AllClassesText::namesAndIds({grade});
    EXPECT_EQ(names, "一年级1班");
    EXPECT_EQ(ids, "11");

    // A class named with its grade already shows the grade once.
    const auto named = GradeGroupModel::fromDictionary(
        {{"group", QVariantList{schoolClass(12, "一年级(2)班", "一年级", 1)}},
         {"group_name", "一年级"}});
    // The class name already contains "一年级", so the grade is not put in front again; otherwise the
    // text would read "一年级一年级(2)班".
    EXPECT_EQ(AllClassesText::namesAndIds({named}).first, "一年级(2)班");
}

TEST_F(TeacherSelectionTest, TimeBucketRequestStoresTheListOfItsType)
{
    signIn({kSelectionTeacher});
    server.setHandler(4, 6, [](const QVariantMap&) {
        return sandbox::SandboxServer::listContext(
            {QVariantMap{{"id", 7}, {"name", "晨起"}, {"type", 2}, {"time_end", "0730"}},
             QVariantMap{{"id", 8}, {"name", "晚归"}, {"type", 2}, {"time_end", "2130"}}});
    });
    std::atomic<int> calls{0};
    TeacherSelectionRequests::netWorkRequestTimeBucket(
        2, [&](const TeacherSharedSelections::TimeList&) { ++calls; }, {});
    ASSERT_TRUE(waitUntil([&] { return calls.load() == 1; }));

    const auto stored = TeacherSharedSelections::shareInstance().TPermissionDorTimeIV();
    ASSERT_TRUE(stored);
    // Two buckets of the type came back, and the all-buckets entry makes three.
    ASSERT_EQ(stored->size(), 3);
    EXPECT_EQ(stored->at(0)->name(), "全部时段");
    // Type 2 has a field of its own. The other list stays unset rather than becoming empty, so it
    // can still be told apart from a list that was loaded.
    EXPECT_FALSE(TeacherSharedSelections::shareInstance().TPermissionTimeIV().has_value());
    // "uid" is the login's user id, not the identity's.
    EXPECT_EQ(contextsOf(4, 6).value(0).value("uid").toLongLong(), 1003);
}

TEST_F(TeacherSelectionTest, ChoiceResetClearsEveryMarkAndTheIdentityResetEveryField)
{
    TeacherSharedSelections& info = TeacherSharedSelections::shareInstance();
    // Each call builds new objects. The original and the backup therefore share no marks, and the
    // reset has to walk both lists to clear them.
    const auto makeGrade = [] {
        auto grade = GradeGroupModel::fromDictionary(
            {{"group", QVariantList{schoolClass(11, "1班", "一年级", 1)}},
             {"group_name", "一年级"}});
        grade->setOpen(true);
        grade->setCheck(true);
        grade->group().at(0)->setChoose(true);
        return grade;
    };
    const auto original = makeGrade();
    const auto backup = makeGrade();
    auto bucket = std::make_shared<TimeBucketModel>();
    bucket->setChoose(true);
    auto dormBucket = std::make_shared<TimeBucketModel>();
    dormBucket->setChoose(true);
    info.setTPermissionGradeOriginal(TeacherSharedSelections::GradeList{original});
    info.setTPermissionGradeback(TeacherSharedSelections::GradeList{backup});
    info.setTPermissionTimeIV(TeacherSharedSelections::TimeList{bucket});
    info.setTPermissionDorTimeIV(TeacherSharedSelections::TimeList{dormBucket});

    SelectionMarks::recoverInitialState();
    for (const auto& grade : {original, backup}) {
        EXPECT_FALSE(grade->isOpen());
        EXPECT_FALSE(grade->isCheck());
        EXPECT_FALSE(grade->group().at(0)->isChoose());
    }
    EXPECT_FALSE(bucket->isChoose());
    EXPECT_FALSE(dormBucket->isChoose());

    // These two fields are filled so that the key loop has something to clear besides the four
    // lists set above.
    info.setDailyCurrentDate(QDateTime::currentDateTime());
    info.setSchoolAllClass(QVariantList{1});
    // setNilValueForKey reports whether it knows the key, so a name listed in propertyKeys without
    // a matching branch fails here and is named in the output.
    for (const QString& key : TeacherSharedSelections::propertyKeys()) {
        EXPECT_TRUE(info.setNilValueForKey(key)) << key.toStdString();
    }
    // A property added to or removed from propertyKeys changes this count, so the number has to be
    // updated together with the list.
    EXPECT_EQ(TeacherSharedSelections::propertyKeys().size(), 11);
    EXPECT_FALSE(info.TPermissionGradeOriginal() || info.TPermissionGradeback() ||
                 info.TPermissionTimeIV() || info.TPermissionDorTimeIV() ||
                 info.dailyCurrentDate() || info.schoolAllClass().isValid());
}

} // namespace

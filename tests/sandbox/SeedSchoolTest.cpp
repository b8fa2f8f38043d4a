// The seed school is big enough for paging and its generated rows are sound: every student has
// a class, a parent who can log in and a card with a month of swipes, every class a teacher;
// the rows are the same on every load; and the listed accounts keep their records.
#include "sandbox/SeedData.h"
#include "sandbox/handlers/RequestHelpers.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using sandbox::SeedAttendanceResult;
using sandbox::SeedData;
using sandbox::SeedSwipe;

namespace
{

// A Wednesday, so the month before it holds a known number of school days.
const QDate kToday(2024, 11, 20);

class SeedSchoolTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { seed = new SeedData(kToday); }
    static void TearDownTestSuite()
    {
        delete seed;
        seed = nullptr;
    }
    static inline SeedData* seed = nullptr;
};

TEST_F(SeedSchoolTest, TheSchoolHasGradesClassesStudentsParentsAndTeachers)
{
    EXPECT_GE(seed->grades().size(), 6);
    const auto classes = seed->classes();
    EXPECT_GE(classes.size(), 24);
    const auto students = seed->students();
    EXPECT_GE(students.size(), 900);

    QSet<qint64> classIds;
    for (const auto& c : classes) {
        classIds.insert(c.id);
        EXPECT_TRUE(seed->grade(c.gradeId)) << c.id;
    }
    QSet<qint64> taught;
    for (const auto& t : seed->teachers()) {
        EXPECT_EQ(t.tel.size(), 11) << t.uid;
        taught.unite(QSet<qint64>(t.classIds.begin(), t.classIds.end()));
    }
    EXPECT_EQ(taught, classIds); // every class has a teacher, no teacher an unknown class

    QSet<qint64> uids;
    QSet<QString> imeis;
    QHash<QString, QSet<qint64>> classesOfName;
    QSet<QString> surnames;
    for (const auto& s : students) {
        SCOPED_TRACE(s.uid);
        EXPECT_FALSE(uids.contains(s.uid));
        uids.insert(s.uid);
        EXPECT_TRUE(classIds.contains(s.classId));
        EXPECT_EQ(s.imei.size(), 15);
        EXPECT_FALSE(imeis.contains(s.imei));
        imeis.insert(s.imei);
        EXPECT_EQ(s.studyNum.size(), 8);
        EXPECT_TRUE(QDate::fromString(QString::number(s.birth), "yyyyMMdd").isValid());
        classesOfName[s.realName].insert(s.classId);
        surnames.insert(s.realName.left(1));

        const auto parents = seed->parentsOf(s.uid);
        ASSERT_FALSE(parents.isEmpty());
        EXPECT_TRUE(seed->accountByTel(parents.first().tel)) << parents.first().tel.toStdString();
    }
    // Names spread over many surnames, and some recur in other classes.
    EXPECT_GE(surnames.size(), 40);
    int namesInSeveralClasses = 0;
    for (const auto& classesOf : classesOfName) {
        namesInSeveralClasses += classesOf.size() > 1 ? 1 : 0;
    }
    EXPECT_GE(namesInSeveralClasses, 4);
    // Enough rows for a class list to need more than one page of 20.
    EXPECT_GT(seed->studentsOfClass(302).size(), 20);
}

TEST_F(SeedSchoolTest, AGeneratedParentLogsInWithThePhoneNumberAsParent)
{
    const auto child = seed->studentsOfClass(603).first();
    const auto parent = seed->parentsOf(child.uid).first();
    const auto account = seed->account(parent.tel);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->userId, parent.uid);
    EXPECT_EQ(account->pwd, SeedData::digest(SeedData::seedPassword()));
    const QVariantList identities = seed->identities(parent.uid);
    ASSERT_EQ(identities.size(), 1);
    const QVariantMap identity = identities.first().toMap();
    EXPECT_EQ(identity.value("uid_child").toLongLong(), child.uid);
    EXPECT_EQ(identity.value("class_id").toLongLong(), 603);
    EXPECT_EQ(identity.value("grade_name").toString(), QStringLiteral("六年级"));
}

TEST_F(SeedSchoolTest, EveryStudentHasAMorningANoonAndAnAfternoonSwipeEachSchoolDay)
{
    const auto days = seed->schoolDays();
    // 30 days up to Wednesday 20 November: 22 October to 20 November, 22 weekdays.
    ASSERT_EQ(days.size(), 22);
    EXPECT_EQ(days.first(), QDate(2024, 10, 22));
    EXPECT_EQ(days.last(), kToday);
    for (const QDate& day : days) {
        EXPECT_LE(day.dayOfWeek(), 5) << day.toString().toStdString();
    }
    const auto swipes = seed->swipes();
    ASSERT_EQ(swipes.size(), qsizetype(days.size()) * seed->students().size() * 3);

    QHash<SeedAttendanceResult, int> results;
    for (const SeedSwipe& s : swipes) {
        ++results[s.result];
        const bool morning = s.bucketId == 1;
        const bool noon = s.bucketId == 2;
        ASSERT_TRUE(morning || noon || s.bucketId == 3) << s.bucketId;
        if (noon) {
            // Back from lunch on time, or away on the day's leave.
            EXPECT_TRUE(s.result == SeedAttendanceResult::Normal
                            ? s.time >= QTime(12, 5) && s.time < QTime(12, 30)
                            : s.result == SeedAttendanceResult::OnLeave && s.time.isNull())
                << s.time.toString().toStdString();
            continue;
        }
        switch (s.result) {
        case SeedAttendanceResult::Normal:
            EXPECT_TRUE(morning ? s.time < QTime(7, 50) : s.time >= QTime(16, 30))
                << s.time.toString().toStdString();
            break;
        case SeedAttendanceResult::Late:
            EXPECT_TRUE(morning && s.time > QTime(7, 50) && s.time <= QTime(8, 26));
            break;
        case SeedAttendanceResult::LeaveEarly:
            EXPECT_TRUE(!morning && s.time < QTime(16, 30) && s.time >= QTime(15, 30));
            break;
        case SeedAttendanceResult::OnLeave:
        case SeedAttendanceResult::MissingCard:
            EXPECT_TRUE(s.time.isNull());
            break;
        }
    }
    // Each outcome happens, the normal one by far the most.
    for (auto r : {SeedAttendanceResult::Late, SeedAttendanceResult::LeaveEarly,
                   SeedAttendanceResult::OnLeave, SeedAttendanceResult::MissingCard}) {
        EXPECT_GT(results.value(r), 50) << int(r);
    }
    EXPECT_GT(results.value(SeedAttendanceResult::Normal), int(swipes.size()) * 8 / 10);

    // A day's swipes and a student's swipes are slices of the same rows.
    EXPECT_EQ(seed->swipesOn(days.at(3)).size(), seed->students().size() * 3);
    EXPECT_EQ(seed->swipesOf(2001).size(), days.size() * 3);
    EXPECT_TRUE(seed->swipesOn(QDate(2024, 11, 16)).isEmpty()); // a Saturday
}

TEST_F(SeedSchoolTest, EveryLoadGivesTheSameRows)
{
    const SeedData again(kToday);
    const auto a = seed->students();
    const auto b = again.students();
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].realName, b[i].realName);
        EXPECT_EQ(a[i].birth, b[i].birth);
    }
    const auto x = seed->swipes();
    const auto y = again.swipes();
    ASSERT_EQ(x.size(), y.size());
    for (qsizetype i = 0; i < x.size(); i += 97) {
        EXPECT_EQ(x[i].time, y[i].time);
        EXPECT_EQ(x[i].result, y[i].result);
    }
}

TEST_F(SeedSchoolTest, TheListedAccountsKeepTheirClassesAndChildren)
{
    const auto teacher = seed->teacher(1001);
    ASSERT_TRUE(teacher);
    EXPECT_EQ(teacher->classIds, (QList<qint64>{101, 201}));
    // A class is named apart from its grade, as the service names it.
    EXPECT_EQ(seed->schoolClass(101)->name, QStringLiteral("(1)班"));
    EXPECT_EQ(seed->grade(seed->schoolClass(201)->gradeId)->name, QStringLiteral("二年级"));
    EXPECT_EQ(seed->parent(1002)->childUids, (QList<qint64>{2001, 2002}));
    EXPECT_EQ(seed->studentsOfClass(101).size(), 3);
    EXPECT_EQ(seed->teachers().first().uid, 1001);
    for (const char* user : {"teacher", "parent", "multi", "user", "9999999"}) {
        EXPECT_TRUE(seed->account(user)) << user;
    }
}

TEST(RequestHelpersTest, PagesCutTheRowsAndEndEmpty)
{
    QVariantList rows;
    for (int i = 0; i < 45; ++i) {
        rows.append(i);
    }
    struct Case {
        QVariantMap context;
        int firstIndex;
        QVariantList expected;
    };
    const QList<Case> cases = {
        {{{"pageindex", 0}, {"pagesize", 20}}, 0, rows.mid(0, 20)},
        {{{"pageindex", "2"}, {"pagesize", 20}}, 0, rows.mid(40, 5)},
        {{{"pageindex", 3}, {"pagesize", 20}}, 0, {}},
        {{{"pageindex", 1}}, 1, rows.mid(0, 10)}, // counted from 1, default size
        {{{"pageindex", -4}, {"pagesize", 20}}, 0, rows.mid(0, 20)},
        {{{"pageindex", 0}, {"pagesize", 0}}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QVariant(c.context).toString().toStdString());
        const auto page = sandbox::pageOf(c.context, "pageindex", "pagesize", 10, c.firstIndex);
        EXPECT_EQ(sandbox::pageRows(rows, page), c.expected);
    }
}

} // namespace

// The exam models and the pieces the exam screens compute without the service: chart texts,
// history kinds, request parameters, statistics figures, the table's columns, the exam search
// and the chart pages' file-name rule.
#include "study/ExamEntryModel.h"
#include "study/ExamRequests.h"
#include "study/ExamStatisticsScreen.h"
#include "study/ExamWebPages.h"
#include "study/GradeDetailCells.h"
#include "study/ScoreHistoryParamModel.h"
#include "study/SubjectScoreHistoryModel.h"
#include "study/TeacherExamListScreen.h"
#include "study/TotalScoreHistoryModel.h"

#include "session/BaseUser.h"
#include "session/UserIdentity.h"

#include <gtest/gtest.h>

namespace
{
// The scores are passed as QVariant so that a case can choose between a whole number and a
// fraction; 95 and 95.5 must each reach the chart text in their own form.
QVariantMap entry(const QString& start, const QVariant& result, const QVariant& maxScore)
{
    return {{"real_name", "学生甲"},
            {"study_name", "数学"},
            {"exam_start", start},
            {"result", result},
            {"max_score", maxScore}};
}

// This takes the whole path from a reply to the chart text. The context needs an ExamType other
// than 0, because a missing or zero one selects the total-score history, which reads another list.
QString subjectChart(const QVariantMap& context)
{
    return ExamRequests::historyFromContext(context)->getExamChartInfo();
}
} // namespace

TEST(ExamChartText, SubjectHistoryIsTheObjectLiteralThePageDraws)
{
    const QString text = subjectChart(
        {{"ExamType", 2},
         {"type", 100},
         {"examGetAllResultForCoursesEntityResult",
          QVariantList{entry("2016-05-12T08:00:00", 95, 100), entry("2016-06-20", 88, 100)}}});
    // The comparison covers the spacing and both kinds of quotes. The result is a JavaScript
    // object literal, not JSON, since the inner keys stand in single quotes. The time after the
    // "T" is cut off, and the scale is the context's own "type" of 100.
    EXPECT_EQ(text, R"({ "Name": "学生甲","Identity": "数学","Type": 100,"Scores": [)"
                    R"({'year':"2016-05-12",'score':95},{'year':"2016-06-20",'score':88}]})");
}

TEST(ExamChartText, ScaleScoresAndDatesAsTheReplyGivesThem)
{
    // Without "type" the scale is the greatest full marks; half points keep their decimal.
    const QString text =
        subjectChart({{"ExamType", 1},
                      {"examGetAllResultForCoursesEntityResult",
                       QVariantList{entry("2016-05-12T08:00:00", 95.5, 100),
                                    entry("2016-06-20", 100, 150), entry("2016-07", 90, 120)}}});
    EXPECT_TRUE(text.contains(R"("Type": 150,)")) << text.toStdString();
    EXPECT_TRUE(text.contains(R"('score':95.5})"));
    // A start shorter than a date is read as far as it goes.
    EXPECT_TRUE(text.contains(R"({'year':"2016-07",'score':90}]})"));
    EXPECT_EQ(text.count(QStringLiteral("{'year'")), 3);

    // The scale is already worked out when the model is built from the dictionary; it does not
    // depend on getExamChartInfo having run.
    auto subject = SubjectScoreHistoryModel::fromDictionary(
        {{"examGetAllResultForCoursesEntityResult",
          QVariantList{entry("", 1, 100), entry("", 1, 150), entry("", 1, 120)}}});
    EXPECT_EQ(subject.type().toInt(), 150);
}

TEST(ExamChartText, ServiceTextsBecomeEscapedLiteralsAndMissingValuesStayValid)
{
    // The raw string ends at the last parenthesis and quote, so the name itself ends in
    // "alert(1)". It contains an apostrophe, double quotes, a backslash and a closing script tag,
    // the characters that could end a literal or the script element around it.
    const QString name = QStringLiteral(R"(O'Neil "小明" \ </script><script>alert(1))");
    const QString text = subjectChart(
        {{"ExamType", 1},
         {"examGetAllResultForCoursesEntityResult",
          QVariantList{QVariantMap{{"real_name", name}, {"exam_start", "2016-05-12"}}}}});
    EXPECT_FALSE(text.contains(QStringLiteral("</script>"))) << text.toStdString();
    // An apostrophe directly before "Neil" would mean it was copied unescaped and could close a
    // single-quoted text.
    EXPECT_FALSE(text.contains(QLatin1Char('\'') + QStringLiteral("Neil")));
    EXPECT_TRUE(text.contains(QStringLiteral(R"(\"小明\" \\ \u003c/script\u003e)")));
    // No subject, scale or score: an empty text, 0 and 0 keep the literal whole.
    EXPECT_TRUE(text.contains(R"("Identity": "","Type": 0,)"));
    EXPECT_TRUE(text.contains(R"('score':0})"));
}

TEST(ExamChartText, HistoryKindFollowsExamTypeAndEmptyHistoriesGiveNoText)
{
    // The total history differs from the subject one in three places: the scale comes from
    // max_score beside the list, the rows stand under another key, and each score is read from
    // "total" instead of "result".
    const QVariantMap totals{{"max_score", 540},
                             {"examResultAllSumEntityResult",
                              QVariantList{QVariantMap{{"real_name", "学生乙"},
                                                       {"study_name", "总分"},
                                                       {"exam_start", "2016-07-01T08:30:00"},
                                                       {"total", 480}}}}};
    // The invalid QVariant stands for a reply without the ExamType key, which must be treated like
    // 0.
    for (const QVariant& kind : {QVariant(0), QVariant()}) {
        QVariantMap context = totals;
        if (kind.isValid()) {
            context.insert("ExamType", kind);
        }
        const auto model = ExamRequests::historyFromContext(context);
        ASSERT_TRUE(dynamic_cast<TotalScoreHistoryModel*>(model.get()));
        EXPECT_EQ(model->getExamChartInfo(),
                  R"({ "Name": "学生乙","Identity": "总分","Type": 540,"Scores": [)"
                  R"({'year':"2016-07-01",'score':480}]})");
    }
    // The model is a temporary that lives until the end of this statement, so the raw pointer from
    // get() may be tested here but not kept.
    EXPECT_TRUE(dynamic_cast<SubjectScoreHistoryModel*>(
        ExamRequests::historyFromContext({{"ExamType", 2}}).get()));
    // QString compares a null and an empty text as equal, so this accepts either.
    EXPECT_EQ(subjectChart({{"ExamType", 2}}), QString());
    EXPECT_EQ(ExamRequests::historyFromContext({{"examResultAllSumEntityResult", QVariantList{}}})
                  ->getExamChartInfo(),
              QString());
}

TEST(ExamModels, ListEntriesWithoutTextsReadEmpty)
{
    // The second argument names the key that holds the list, which lets one parser serve replies
    // that differ only in that key.
    const auto exams = ExamEntryModel::listFrom(
        {{"examTeacherGetListEntityResult", QVariantList{QVariantMap{{"exam_id", 7}}}}},
        "examTeacherGetListEntityResult");
    ASSERT_EQ(exams.size(), 1);
    EXPECT_EQ(exams[0].name, QString(""));
    EXPECT_EQ(exams[0].exam_id.toInt(), 7);
}

TEST(ExamHistoryParam, FieldsFollowIdentityStatisticsAndDetailType)
{
    // An invalid QVariant in the last two fields means that the key must be absent, because
    // value() returns an invalid QVariant for a key the map does not hold.
    struct Case {
        int userType;
        int statisticsType;
        int detailType;
        QVariant examType;
        QVariant published;
    };
    // The columns are user type, statistics type and detail type. Statistics type 0 gives ExamType
    // 1, and type 1 gives ExamType 0. The two rows with statistics type 1 expect the opposite of
    // the value set at creation: the teacher's 1 becomes 0 with detail type 2, and the parent's 0
    // becomes 1 with detail type 1.
    const Case cases[] = {
        {0, 0, 0, 1, 1}, // a teacher's keeps ispublished 1 from creation
        {1, 0, 0, 1, 0}, // a parent's keeps 0
        {0, 1, 2, 0, 0},   {1, 1, 1, 0, 1},
        {2, 5, 0, {}, {}}, // neither teacher nor parent, no statistics kind: both unset
    };
    for (const Case& c : cases) {
        // The parameters read the user type from the shared user, so each case starts from a clean
        // one; an identity left by the previous case would decide the result.
        BaseUser::resetForTesting();
        BaseUser::IdentityList identities{
            UserIdentity::fromDictionary({{"uid", "9"}, {"user_type", c.userType}})};
        BaseUser::shareInstance().setUserIndentityArr(identities);
        // Storing the identities is not enough; the index path selects which of them is the
        // current one.
        BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});
        // The uid sent is the student's 2001 from the call, not the "9" of the signed-in identity.
        const QVariantMap d = ScoreHistoryParamModel::studentAllExamInfoOfOneStudyParamWithUid(
                                  2001, 1, 3, c.statisticsType, c.detailType)
                                  .dictionary();
        EXPECT_EQ(d.value("ExamType"), c.examType) << c.userType << "/" << c.detailType;
        EXPECT_EQ(d.value("ispublished"), c.published) << c.userType << "/" << c.detailType;
        EXPECT_EQ(d.value("uid").toInt(), 2001);
        EXPECT_EQ(d.value("study_id").toInt(), 3);
    }
    // The shared user outlives this test, so the last identity must not leak into the tests that
    // run after it.
    BaseUser::resetForTesting();
}

TEST(GradeStatistics, FiguresSumTheClassesAndWeighTheAverage)
{
    auto cls = [](int total, int real, int fail, double average, double max, double min) {
        return TeacherGradeStatistics::fromDictionary({{"应考人数", total},
                                                       {"实考人数", real},
                                                       {"不及格人数", fail},
                                                       {"平均分", average},
                                                       {"最高分", max},
                                                       {"最低分", min},
                                                       {"满分人数", 1},
                                                       {"零分人数", 0}});
    };
    const QStringList figures = ExamStatisticsScreen::statisticsTexts(
        {cls(42, 40, 3, 80, 97.5, 41), cls(12, 10, 1, 60, 90, 30.5)});
    // In order: 42+12=54 expected, 50-4=46 passed, 40+10=50 sat, 46/50=92%, 54-50=4 absent, 3+1=4
    // failed, 2 with full marks, 4/50=8%, 0 with zero marks. The average is weighted by those who
    // sat, (40*80+10*60)/50=76, where a plain mean would give 70. The best and lowest scores are
    // taken across both classes. Two spaces end each text.
    EXPECT_EQ(figures, (QStringList{"54  ", "46  ", "50  ", "92.00%  ", "4  ", "4  ", "2  ",
                                    "8.00%  ", "0  ", "76.0  ", "97.5  ", "30.5  "}));

    // Nobody sat it: rates and the average are 0, not a division by zero.
    const QStringList none = ExamStatisticsScreen::statisticsTexts({cls(30, 0, 0, 0, 0, 0)});
    // Indexes 3, 7 and 9 divide by the number who sat, which is 0 here. Index 4 is the absent
    // count, so all 30 appear there.
    EXPECT_EQ(none.value(3), "0.00%  ");
    EXPECT_EQ(none.value(7), "0.00%  ");
    EXPECT_EQ(none.value(9), "0.0  ");
    EXPECT_EQ(none.value(4), "30  ");
}

// Classes of two grades are often both "(1)班": such a class is named with its grade, a class
// whose name no other shares by its name alone.
TEST(GradeStatistics, ClassesThatWouldReadTheSameAreNamedWithTheirGrades)
{
    TeacherGradeStatisticsArrayModel exam;
    for (const auto& [grade, name] :
         {std::pair{"一年级", "(1)班"}, std::pair{"二年级", "(1)班"}, std::pair{"二年级", "(2)班"},
          std::pair{"三年级", "三年级(1)班"}, std::pair{"", "三年级(1)班"}}) {
        exam.examTeacherAskForStatisticsInfoEntityResult.append(
            TeacherGradeStatistics::fromDictionary({{"grade_name", grade}, {"class_name", name}}));
    }
    // Five classes were added, so index 5 is just past the end and must give an empty label.
    const QStringList shown{exam.classLabel(0), exam.classLabel(1), exam.classLabel(2),
                            exam.classLabel(3), exam.classLabel(4), exam.classLabel(5)};
    // The two "(1)班" classes get their grades, while "(2)班" is unique and stays short. The last
    // two share a name as well, but one already contains its grade and the other has none to add,
    // so both stay unchanged.
    EXPECT_EQ(shown, (QStringList{"一年级(1)班", "二年级(1)班", "(2)班", "三年级(1)班",
                                  "三年级(1)班", ""}));
}

TEST(GradeTable, ColumnsOfA320PointRow)
{
    // The seven columns fill the row: two outer ones of 57.75, five inner ones of 38.5 and six
    // gaps of 2 make 115.5+192.5+12=320. Column 6 starts at 262.25, which leaves exactly 57.75 up
    // to the right edge.
    EXPECT_DOUBLE_EQ(GradeColumns::rect(0, 320, 44).width(), 57.75);
    EXPECT_DOUBLE_EQ(GradeColumns::rect(6, 320, 44).x(), 262.25);
    EXPECT_DOUBLE_EQ(GradeColumns::rect(1, 320, 44).x(), 59.75);
    EXPECT_DOUBLE_EQ(GradeColumns::rect(5, 320, 44).x(), 2 * 5 + 57.75 + 4 * 38.5);
}

TEST(ExamSearch, NamesMatchAnywhereCaseSensitivelyWithWildcards)
{
    // "*" stands for a run of characters and "?" for one, and the pattern may match anywhere in
    // the name. Other signs are literal: ".b(" is found in "a.b(c)", while "a.c" does not match
    // "abc" as it would in a regular expression.
    struct Case {
        const char* name;
        const char* text;
        bool matches;
    } cases[] = {
        {"第三次月考", "三次", true}, {"Midterm", "term", true},   {"Midterm", "TERM", false},
        {"期中考试", "期*试", true},  {"期中考试", "期?考", true}, {"期中考试", "期末", false},
        {"a.b(c)", ".b(", true},      {"abc", "a.c", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TeacherExamListScreen::nameMatches(QString::fromUtf8(c.name),
                                                     QString::fromUtf8(c.text)),
                  c.matches)
            << c.name << " / " << c.text;
    }
}

TEST(ExamChartPages, OnlyBareNamesOfTheChartPagesAreOpened)
{
    struct Case {
        const char* reference;
        bool opens;
    } cases[] = {
        {"student.html?examid=3&uid=4", true},
        {"class_subject.html?examid=3&classid=5&studyid=2", true},
        {"../student.html?x=1", false},
        {"/etc/passwd?x=1", false},
        {"sub/student.html", false},
        {"..\\student.html", false},
        {"qrc:/exam/student.html?x=1", false},
        {"file:student.html", false},
        {"http://evil.example/student.html", false},
        {"exam.js?x=1", false},
        {"missing.html?x=1", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const QString reference = QString::fromUtf8(c.reference);
        // fileNameOf cuts the query off but must not strip a folder, since "../student.html"
        // reduced to its last part would be accepted. isChartPageName then refuses separators,
        // schemes, other file types and pages that do not exist.
        EXPECT_EQ(ExamWebPages::isChartPageName(ExamWebPages::fileNameOf(reference)), c.opens)
            << c.reference;
    }
    // With two question marks the name ends at the first one and the query starts after the last
    // one, so "x=1" belongs to neither.
    EXPECT_EQ(ExamWebPages::fileNameOf("a.html?x=1?y=2"), "a.html");
    EXPECT_EQ(ExamWebPages::queryOf("a.html?x=1?y=2"), "y=2");
    // Without "?" the whole text is both name and query.
    EXPECT_EQ(ExamWebPages::queryOf("student.html"), "student.html");
    EXPECT_EQ(ExamWebPages::pageUrl("class.html", "examid=12&classid=5&sourcetype=1").toString(),
              "qrc:/exam/class.html?examid=12&classid=5&sourcetype=1");
    // A refused name gives an invalid URL, which a caller can test before loading.
    EXPECT_FALSE(ExamWebPages::pageUrl("../class.html", "").isValid());
}

// The exam requests and screens against the sandbox: the lists, statistics, class chooser,
// result table and the chart screens' inputs (the pages themselves run in the app's tests,
// which load the web engine).
#include "study/ExamChartFirstPageScreen.h"
#include "study/ExamClassesScreen.h"
#include "study/ExamRequests.h"
#include "study/ExamResultsCell.h"
#include "study/ExamResultsTableScreen.h"
#include "study/ExamStatisticsScreen.h"
#include "study/GradeChooseClassCell.h"
#include "study/GradeDetailCells.h"
#include "study/ParentExamListScreen.h"
#include "study/ScoreTrendScreen.h"
#include "study/StudyScenes.h"
#include "study/TeacherExamListScreen.h"
#include "study/TeacherStatisticsCell.h"

#include "platform/AppWindow.h"
#include "platform/NavigationController.h"
#include "study/StudySession.h"

#include "support/AlertTexts.h"
#include "support/Lookup.h"
#include "support/SandboxScreenFixture.h"
#include "support/ScreenTestEvents.h"
#include "support/TestSupport.h"
#include <QTest>

#include <QTest>

using testsupport::waitUntil;

class ExamScreensTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper returns from that helper alone. The macro makes SetUp
        // stop as well, so no screen is built without a running sandbox.
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        // No web engine in this program: the chart screens get no view and load nothing.
        registerStudyScenes([] { return nullptr; });
        // The plain controller at the bottom gives the tests something to pop back to and matches
        // none of the screen types that top looks for.
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.show();
    }

    // Returns the top screen once it is a T, or null after the timeout, so callers assert before
    // using it. If the current top is already a T, it is returned at once; a test that opens a
    // second screen of the same type must compare the pointers itself.
    template <typename T> T* top(int timeoutMs = 5000)
    {
        T* found = nullptr;
        waitUntil([&] { return (found = qobject_cast<T*>(nav->topViewController())) != nullptr; },
                  timeoutMs);
        return found;
    }

    TableViewCell* cell(TableView* table, int row)
    {
        // Scrolling without animation brings the row into view before its cell is asked for; an
        // animated scroll would still be under way at the next line.
        table->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::None, false);
        return table->cellForRow(IndexPath{0, row});
    }

    // A tap on the row, as a finger would choose it.
    void tap(TableView* table, int row)
    {
        TableViewCell* c = cell(table, row);
        // This failure leaves tap but not the test that called it, so the test goes on and fails
        // again at its next check.
        ASSERT_TRUE(c);
        screentest::click(c);
    }

    AppWindow window;
    NavigationController* nav = nullptr;
};

TEST_F(ExamScreensTest, ListRequestsCarryTheirFixedValuesAndLeaveTheIdentityAlone)
{
    ASSERT_NO_FATAL_FAILURE(studysession::logIn("parent"));
    const auto identity = BaseUser::shareInstance().userIdentity();
    const QVariant classId = identity->class_id();
    // The test later checks that the identity's class is unchanged although a request sent 0. With
    // a class of 0 from the start, that check could not fail.
    ASSERT_NE(classId.toInt(), 0);
    int replies = 0;
    // The generic parameter lets one callback count the replies of requests with different result
    // types.
    auto count = [&](const auto&) { ++replies; };
    // The exam list as a teacher asks it, with the parent's session identity.
    ExamRequests::requestExamResultsWithUserIdentity(nullptr, identity, 0, "3000-01-01", 0, 65535,
                                                     count);
    ExamRequests::requestExamResultsWithUserIdentity(nullptr, identity, 1, "2020-01-01", 2, 5,
                                                     count);
    ExamRequests::requestParentGetStudentExamListWithUserIdentity(nullptr, identity, count);
    ExamEntryModel exam;
    exam.exam_id = 300;
    // The 4 and 7 given here are not what goes out: the check at the end finds page_index 0 and
    // page_size 100.
    ExamRequests::requestGradeStatisticsWithUserIdentity(nullptr, identity, 1, exam, 4, 7, count);
    ASSERT_TRUE(waitUntil([&] { return replies == 4; }, 5000));

    // The 0 went into the request only; the identity the session archives keeps its class.
    EXPECT_EQ(identity->class_id(), classId);
    const auto teacher = studysession::contexts(server, 6, 3);
    ASSERT_EQ(teacher.size(), 1);
    // value() on an absent key converts to 0 too, so it could not tell a missing field from one
    // that was sent as 0. The zeros expected in this test are read through entry instead.
    EXPECT_EQ(testsupport::entry(teacher[0], "class_id").toInt(), 0);
    EXPECT_EQ(teacher[0].value("size").toInt(), 65535);
    auto parent = studysession::contexts(server, 6, 1);
    // Both the list asked for with user type 1 and the parent's own list use this request, which
    // is why there are two records to tell apart by their start time.
    ASSERT_EQ(parent.size(), 2);
    // The requests may arrive in either order; the parent's list is the one from 2020-04-13.
    if (parent[0].value("start_time") == "2020-04-13") {
        std::swap(parent[0], parent[1]);
    }
    EXPECT_EQ(parent[0].value("class_id"), classId);
    EXPECT_EQ(parent[0].value("index").toInt(), 2);
    EXPECT_EQ(parent[1].value("start_time").toString(), "2020-04-13");
    EXPECT_EQ(parent[1].value("class_id"), classId);
    EXPECT_EQ(testsupport::entry(parent[1], "index").toInt(), 0);
    EXPECT_EQ(parent[1].value("size").toInt(), 10000);
    EXPECT_EQ(parent[1].value("user_type").toInt(), 1);
    const auto statistics = studysession::contexts(server, 6, 10);
    ASSERT_EQ(statistics.size(), 1);
    EXPECT_EQ(testsupport::entry(statistics[0], "page_index").toInt(), 0);
    EXPECT_EQ(statistics[0].value("page_size").toInt(), 100);
    // The statistics go out with user type 0 even though the identity in use is a parent's.
    EXPECT_EQ(testsupport::entry(statistics[0], "user_type").toInt(), 0);
    EXPECT_EQ(statistics[0].value("exam_id").toInt(), 300);
}

TEST_F(ExamScreensTest, TeacherSearchesAnExamAndOpensItsStatisticsAndClasses)
{
    ASSERT_NO_FATAL_FAILURE(studysession::logIn("teacher"));
    auto* list = new TeacherExamListScreen;
    nav->pushViewController(list, false);
    ASSERT_TRUE(waitUntil([list] { return !list->dataSource().isEmpty(); }, 5000));
    EXPECT_EQ(list->tableView()->numberOfRows(0), list->dataSource().size());
    auto* first = static_cast<ExamResultsCell*>(cell(list->tableView(), 0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->examNameLbl()->text(), "期中考试");
    EXPECT_EQ(first->statusLbl()->text(), "已发布");

    list->searchBar()->insert("月考"); // typed text arrives as a text change
    ASSERT_GE(list->searchResultArr().size(), 2);
    EXPECT_EQ(list->tableView()->numberOfRows(0), list->searchResultArr().size());
    // This is a copy because each change of the search text replaces the result list, and the exam
    // is needed again after the screens have changed.
    const ExamEntryModel chosen = list->searchResultArr().first();
    // The first match must not be the first exam of the full list. Otherwise the tap on row 0
    // below could not show whether the row was looked up in the matches or in the full list.
    EXPECT_NE(chosen.exam_id, list->dataSource().first().exam_id);
    list->searchBar()->setText("不存在的考试");
    EXPECT_EQ(list->tableView()->numberOfRows(0), 0);
    EXPECT_FALSE(list->isEmptyShown()); // the picture follows the full list
    // The filter is set again before the tap, since the text above left no rows to choose.
    list->searchBar()->setText("月考");

    tap(list->tableView(), 0);
    auto* statistics = top<ExamStatisticsScreen>();
    ASSERT_TRUE(statistics);
    // An opened row is not left highlighted for the way back.
    EXPECT_FALSE(list->tableView()->indexPathForSelectedRow());
    EXPECT_EQ(statistics->gradeModel().exam_id, chosen.exam_id);
    ASSERT_TRUE(
        waitUntil([statistics] { return statistics->gradeStatisticsArray().has_value(); }, 5000));
    // The teacher has two classes, both "(1)班": the label names the first with its grade and
    // the count.
    EXPECT_EQ(statistics->examNameLbl()->text(), chosen.name + "一年级(1)班等2个班");
    // There is one tile for each of the twelve texts that statisticsTexts returns, in the same
    // order. Index 9 is therefore the average, and its two trailing spaces come from there.
    ASSERT_EQ(statistics->tiles().size(), 12);
    EXPECT_EQ(statistics->tiles()[9]->statisticsTitleLbl()->text(), "平均分");
    EXPECT_TRUE(statistics->tiles()[9]->numberLbl()->text().endsWith("  "));

    // With more than one class the button leads to the chooser. With a single class it opens the
    // chart page directly, as the push test below shows.
    statistics->checkDetailInfoBtnClicked();
    auto* chooser = top<ExamClassesScreen>();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->statisticsType(), 1);
    ASSERT_EQ(chooser->tableView()->numberOfRows(0), 2);
    auto* second = static_cast<GradeChooseClassCell*>(cell(chooser->tableView(), 1));
    const TeacherGradeStatistics secondClass = chooser->dataSource().at(1);
    // Rows of the same class name read apart by their grades.
    EXPECT_EQ(static_cast<GradeChooseClassCell*>(cell(chooser->tableView(), 0))->classLbl()->text(),
              "一年级(1)班");
    EXPECT_EQ(second->classLbl()->text(), "二年级(1)班");
    EXPECT_EQ(second->realPersonNumberLbl()->text(),
              QStringLiteral("实际参考人数：%1").arg(secondClass.realPersonNum.toInt()));

    // The second row is tapped so that the class id in the page's query proves which row was used;
    // the first row could also be reached by a default.
    tap(chooser->tableView(), 1);
    auto* page = top<ExamChartFirstPageScreen>();
    ASSERT_TRUE(page);
    EXPECT_FALSE(chooser->tableView()->indexPathForSelectedRow());
    // The page type is 0 when a teacher opens it with a class id, and 1 when a parent opens it
    // with the child's uid.
    EXPECT_EQ(page->type(), 0);
    EXPECT_EQ(page->baseUrlStr(), QStringLiteral("examid=%1&classid=%2&sourcetype=1")
                                      .arg(chosen.exam_id.toInt())
                                      .arg(secondClass.class_id.toInt()));
}

TEST_F(ExamScreensTest, StatisticsOpenedByAPushUseItsExamAndOneClassOpensThePage)
{
    ASSERT_NO_FATAL_FAILURE(studysession::logIn("multi")); // a teacher of one class
    auto* statistics = new ExamStatisticsScreen;
    // Two different exams are given on purpose: 301 through the model and 306 through the push
    // data. The request and the page's query must both use 306, so the push data wins. Its id
    // arrives as a text here and as a number in the parent's test, and both forms have to work.
    ExamEntryModel handed;
    handed.exam_id = 301;
    statistics->setGradeModel(handed);
    statistics->setUserinfo({{"original_id", "306"}, {"msg_type", 4}});
    statistics->checkDetailInfoBtnClicked(); // nothing yet: asks for a refresh
    nav->pushViewController(statistics, false);
    ASSERT_TRUE(
        waitUntil([statistics] { return statistics->gradeStatisticsArray().has_value(); }, 5000));
    // The last record is the one to look at, because the button pressed before the push may
    // already have asked for a refresh.
    EXPECT_EQ(studysession::contexts(server, 6, 10).last().value("exam_id").toInt(), 306);
    EXPECT_EQ(statistics->statisticsType(), 0);
    // The exam's name, then its class's (named apart from its grade).
    EXPECT_EQ(statistics->examNameLbl()->text(), "上学期期末考试(2)班");
    // The button does something different now that the statistics are present: one class needs no
    // choosing, so the page opens with that class's id, 102.
    statistics->checkDetailInfoBtnClicked();
    auto* page = top<ExamChartFirstPageScreen>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->baseUrlStr(), "examid=306&classid=102&sourcetype=1");
}

TEST_F(ExamScreensTest, ClassTableOpensAStudentAndChartsAskTheRightHistory)
{
    ASSERT_NO_FATAL_FAILURE(studysession::logIn("teacher"));
    auto* table = new ExamResultsTableScreen;
    // Detail type 1 shows a class with one row per student, and type 2 shows one student with a
    // row per subject. The row tapped further down switches from the first to the second on a new
    // screen.
    table->setDetailType(1);
    table->setTeacherGreadeStatistics(TeacherGradeStatistics::fromDictionary(
        {{"class_id", 101}, {"exam_id", 300}, {"exam_name", "期中考试"}}));
    nav->pushViewController(table, false);
    ASSERT_TRUE(waitUntil([table] { return !table->classRows().isEmpty(); }, 5000));
    EXPECT_EQ(table->examNameLbl()->text(), "期中考试");
    auto* row = static_cast<GradeDetailCell*>(cell(table->tableView(), 0));
    const StudentGradeDetail first = table->classRows().first();
    EXPECT_EQ(row->nameLbl()->text(), first.real_name);
    EXPECT_EQ(row->fullMarkLbl()->text(), QString::number(first.exam_result_type.toInt()));

    // A joint exam's row asks for the total-score history and opens the chart with its text.
    QTest::mouseClick(row->chartBtn(), Qt::LeftButton);
    auto* chart = top<ScoreTrendScreen>();
    ASSERT_TRUE(chart);
    // One record proves that the click sent a single history request. Its ExamType 0 is the kind
    // that historyFromContext turns into the total-score model.
    const auto history = studysession::contexts(server, 6, 5);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(testsupport::entry(history[0], "ExamType").toInt(), 0);
    EXPECT_EQ(history[0].value("ispublished").toInt(), 1);
    // The chart receives the finished text, whose start holds the student's name. Comparing just
    // the start keeps the test independent of the scores in the sandbox.
    EXPECT_TRUE(
        chart->charInfoStr().startsWith(QStringLiteral("{ \"Name\": \"%1\"").arg(first.real_name)))
        << chart->charInfoStr().toStdString();
    // Going back matters here, because the next tap is on the class table, which has to be the top
    // screen again.
    nav->popViewController(false);

    tap(table->tableView(), 0);
    auto* student = top<ExamResultsTableScreen>();
    // The new screen has the same type as the one below it, so top could return the old table.
    // Comparing the pointers proves that a second screen was opened.
    ASSERT_TRUE(student && student != table);
    EXPECT_EQ(student->detailType(), 2);
    ASSERT_TRUE(waitUntil([student] { return !student->studentRows().isEmpty(); }, 5000));
    EXPECT_EQ(studysession::contexts(server, 6, 2).last().value("uid"), first.uid);
    EXPECT_EQ(student->examNameLbl()->text(), "期中考试");
    // Four subjects: four rows and the total; the name only on the second row.
    ASSERT_EQ(student->studentRows().size(), 4);
    ASSERT_EQ(student->tableView()->numberOfRows(0), 5);
    // This cast holds for the subject rows 0 to 3 alone. Row 4 is the total and has another cell
    // type, so it is fetched separately below.
    auto name = [&](int r) {
        return static_cast<GradeDetailTeacherClassCell*>(cell(student->tableView(), r))
            ->nameLbl()
            ->text();
    };
    EXPECT_EQ(name(0), QString());
    EXPECT_EQ(name(1), first.real_name);
    EXPECT_EQ(name(2), QString());
    auto* total = static_cast<GradeDetailCountCell*>(cell(student->tableView(), 4));
    EXPECT_TRUE(total->scoreSumLbl()->text().startsWith("总分："));
    // The prefix by itself would mean that no sum was filled in.
    EXPECT_NE(total->scoreSumLbl()->text(), "总分：");
    // The chart buttons stand on white plates in the rows' grey.
    const QImage shown = student->grab().toImage();
    // The point lies three pixels inside the button's top left corner and is translated to the
    // screen's coordinates, because the image shows the whole screen.
    EXPECT_EQ(QColor(shown.pixel(total->chartBtn()->mapTo(student, QPoint(3, 3)))),
              QColor(Qt::white));
}

TEST_F(ExamScreensTest, ChartsOfKindsWithoutHistoryAlertAndAskNothing)
{
    ASSERT_NO_FATAL_FAILURE(studysession::logIn("teacher"));
    auto* table = new ExamResultsTableScreen;
    table->setDetailType(1);
    table->setTeacherGreadeStatistics(TeacherGradeStatistics::fromDictionary(
        {{"class_id", 101}, {"exam_id", 303}, {"exam_name", "综合能力练习"}}));
    nav->pushViewController(table, false);
    ASSERT_TRUE(waitUntil([table] { return !table->classRows().isEmpty(); }, 5000));
    // This makes sure that the sandbox exam really is of a kind without history. If its data
    // changed, the test would stop here and not fail later for an unclear reason.
    ASSERT_EQ(table->classRows().first().study_name, "多科目");
    table->chartBtnClicked(0);
    EXPECT_TRUE(testsupport::alertWasShown(QStringLiteral("无该类型成绩统计")));
    // A request sent by mistake would reach the records with a delay, so the outstanding ones are
    // finished before the check that none was made.
    waitForRequests();
    EXPECT_TRUE(studysession::contexts(server, 6, 5).isEmpty());
}

TEST_F(ExamScreensTest, ParentOpensAnExamFromTheListAndFromAPush)
{
    ASSERT_NO_FATAL_FAILURE(studysession::logIn("parent"));
    const auto identity = BaseUser::shareInstance().userIdentity();
    auto* list = new ParentExamListScreen;
    nav->pushViewController(list, false);
    // Rows alone are not enough: the list may show some while it is still loading, and a later
    // reply could change the row that is about to be tapped.
    ASSERT_TRUE(
        waitUntil([list] { return !list->dataSource().isEmpty() && !list->isLoading(); }, 5000));
    // The loop keeps the last unpublished exam it finds. The -1 remains if there is none, and the
    // assertion after it stops the test before a bad row is used.
    int unpublished = -1;
    for (int i = 0; i < list->dataSource().size(); ++i) {
        if (list->dataSource()[i].result_published.toInt() == 0) {
            unpublished = i;
        }
    }
    ASSERT_GE(unpublished, 0);
    auto* row = static_cast<ParentExamCell*>(cell(list->tableView(), unpublished));
    EXPECT_EQ(row->statusLbl()->text(), "未发布");
    EXPECT_TRUE(row->statusLbl()->styleSheet().contains("102,102,102"));

    tap(list->tableView(), 0);
    auto* page = top<ExamChartFirstPageScreen>();
    ASSERT_TRUE(page);
    EXPECT_FALSE(list->tableView()->indexPathForSelectedRow());
    EXPECT_EQ(page->type(), 1);
    // The page is asked for with the child's uid and not with the parent's own, which is the uid
    // of the signed-in identity.
    EXPECT_EQ(page->baseUrlStr(), QStringLiteral("examid=%1&uid=%2&sourcetype=1")
                                      .arg(list->dataSource()[0].exam_id.toInt())
                                      .arg(identity->uid_child().toLongLong()));
    nav->popViewController(false);

    // A push about exam 300: the child's results, titled with the child's class.
    auto* detail = new ExamResultsTableScreen;
    detail->setUserinfo({{"original_id", 300}, {"msg_type", 4}});
    nav->pushViewController(detail, false);
    // No detail type was set on this screen, so waiting for 2 checks that it chose the student
    // view by itself from the push data.
    ASSERT_TRUE(waitUntil(
        [detail] { return detail->detailType() == 2 && !detail->studentRows().isEmpty(); }, 5000));
    const QVariantMap asked = studysession::contexts(server, 6, 2).last();
    EXPECT_EQ(asked.value("uid"), identity->uid_child());
    EXPECT_EQ(asked.value("exam_id").toInt(), 300);
    // Grade and class, "班" once whether or not the class's name holds it.
    EXPECT_EQ(detail->examNameLbl()->text(), QStringLiteral("一年级(1)班"));
    // The class name lacks its final "班" here and gets one, while "(1)班" above already had it and
    // got no second.
    EXPECT_EQ(ExamValue::classLabel("三年级", "(2)"), "三年级(2)班");

    // An exam marked 未发布 has no scores yet.
    nav->popViewController(false);
    // Without this the request made for exam 300 would still be on record and would end the next
    // wait before the new screen had asked for anything.
    server.clearRecords();
    auto* unpublishedExam = new ExamResultsTableScreen;
    unpublishedExam->setUserinfo({{"original_id", 302}, {"msg_type", 4}});
    nav->pushViewController(unpublishedExam, false);
    ASSERT_TRUE(waitUntil([&] { return !studysession::contexts(server, 6, 2).isEmpty(); }));
    // The record appears when the request arrives, before its reply has been handled. Finishing
    // the requests and then running the event loop gives rows a chance to appear, so that finding
    // none means something.
    waitForRequests();
    testsupport::processEventsFor(50);
    EXPECT_TRUE(unpublishedExam->studentRows().isEmpty());
}

// A hostile count stays inside its tile: drawn smaller, then cut, never wider than the tile.
TEST(TeacherStatisticsCell, AHugeValueStaysInsideItsTile)
{
    TeacherStatisticsCell tile;
    tile.statisticsTitleLbl()->setText(QStringLiteral("及格率"));
    tile.resize(170, 44);
    tile.show();
    // The value that fits comes last on purpose. The check after the loop reads the label as that
    // value left it, which also shows that the smaller font or the cut of the earlier values does
    // not persist.
    for (const QString& value :
         {QStringLiteral("9223372036854775808  "),
          QStringLiteral("1000000000000000000000000000000000000000000000.00%  "),
          QStringLiteral("85.50%  ")}) {
        tile.setNumber(value);
        QLabel* number = tile.numberLbl();
        // number() keeps the value in full even when the label shows a shortened text, so the two
        // have to be read separately.
        EXPECT_EQ(tile.number(), value);
        EXPECT_LE(number->geometry().right(), tile.width());
        // The width is measured with the label's current font, so a smaller font counts towards
        // fitting. The label's frame alone proves nothing about its text, which could be wider
        // than the frame and be clipped.
        EXPECT_LE(number->fontMetrics().horizontalAdvance(number->text()),
                  number->contentsRect().width())
            << value.toStdString();
    }
    // A value that fits is shown whole.
    EXPECT_EQ(tile.numberLbl()->text(), QStringLiteral("85.50%  "));
}

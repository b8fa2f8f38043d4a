// The attendance query screens against the in-process sandbox: the choosers' round trips
// (choose, back restores, done applies), the query form, the paged student lists, the
// time-bucket preview, a student's days and the name search.
#include "AttendanceQueryFixture.h"
#include "attendance/DailyBucketPreviewScreen.h"
#include "attendance/DailyClassChooserScreen.h"
#include "attendance/DailyDateChooserScreen.h"
#include "attendance/DailyNameSearchScreen.h"
#include "attendance/DailyQueryScreen.h"
#include "attendance/DailyResultsScreen.h"
#include "attendance/DailyStateStudentsScreen.h"
#include "attendance/DailyStudentDayScreen.h"
#include "attendance/DailyTimeChooserScreen.h"
#include "attendance/DormitoryNameSearchScreen.h"
#include "attendance/DormitoryStateStudentsScreen.h"
#include "attendance/DormitoryStudentDayScreen.h"
#include "attendance/StudentActionsCell.h"
#include "attendance/StudentRowActions.h"
#include "platform/ActionSheet.h"
#include "platform/PhoneDialer.h"
#include "sandbox/SeedDormitory.h"
#include "sandbox/SeedFiles.h"
#include "session/SelectionMarks.h"
#include "support/GradeHeaderTurn.h"

#include <QSet>

using testsupport::waitUntil;

namespace
{

// Saves a look at the screen when LUMAPOST_SHOTS names a folder.
void shot(QWidget* w, const char* name)
{
    // With the variable unset nothing is saved and the tests run without the extra wait. The
    // folder has to exist already, because saving a pixmap does not create it.
    const QString dir = qEnvironmentVariable("LUMAPOST_SHOTS");
    if (!dir.isEmpty()) {
        // Running the event loop briefly lets pending layout and paint events finish before the
        // picture is taken. The grab takes the whole window, not just the widget passed in.
        testsupport::processEventsFor(50);
        w->window()->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + ".png");
    }
}

// Scrolls without animation before asking for the cell, so that the row is already in view when
// cellForRow looks it up.
TableViewCell* cellAt(TableView* table, int section, int row)
{
    table->scrollToRow(IndexPath{section, row}, TableView::ScrollPosition::Top, false);
    return table->cellForRow(IndexPath{section, row});
}

// The grade name is the same whatever the ids are, so labels built from it can be compared with a
// fixed text. The class names use the full id, as in "103班".
GroupCountsModel gradeOf(const QList<int>& classIds)
{
    GroupCountsModel group;
    group.group_name = QStringLiteral("小一年级");
    for (int id : classIds) {
        ClassCountsModel model;
        model.class_id = id;
        model.class_name = QStringLiteral("%1班").arg(id);
        group.group.append(model);
    }
    return group;
}

// The index in this list equals the bucket id: at(1) is "早到校" with id 1, and id 0 at the front
// stands for all buckets.
TeacherSharedSelections::TimeList allBuckets()
{
    TeacherSharedSelections::TimeList list;
    for (const auto& [id, name] : QList<std::pair<int, QString>>{
             {0, "全部时段"}, {1, "早到校"}, {2, "午到校"}, {3, "放学"}}) {
        list.append(TimeBucketModel::fromDictionary({{"id", id}, {"name", name}, {"type", 0}}));
    }
    return list;
}

QStringList names(const TeacherSharedSelections::TimeList& buckets)
{
    QStringList out;
    for (const auto& b : buckets) {
        out.append(b->name());
    }
    return out;
}

} // namespace

class AttendanceQueryTest : public AttendanceQueryFixture
{
protected:
    // Swipes of the seed on day in the classes, bucket (0 all) and result.
    int seedRows(const QDate& day, const QSet<qint64>& classes, int bucket, int result) const
    {
        // A swipe names its student but is counted by class, so the classes are looked up from the
        // students first. A uid missing from the table yields 0, which matches none of the class
        // ids the tests pass.
        QHash<qint64, qint64> classOf;
        for (const auto& s : seed.students()) {
            classOf.insert(s.uid, s.classId);
        }
        int n = 0;
        for (const auto& swipe : seed.swipesOn(day)) {
            // The whole condition is a bool, so each matching swipe adds 1 and the others add 0.
            n += classes.contains(classOf.value(swipe.studentUid)) &&
                 (bucket == 0 || swipe.bucketId == bucket) && int(swipe.result) == result;
        }
        return n;
    }

    QDate lastSchoolDay() const { return seed.schoolDays().last(); }

    // Loads page after page until the footer reports the end, with at most 50 rounds so that a
    // footer that never gets there cannot hang the test. A fatal assertion in here ends just this
    // function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    template <class List> void pageToTheEnd(List* list)
    {
        RefreshControl* footer = list->tableView()->refreshFooter();
        for (int guard = 0; guard < 50 && footer->state() != RefreshControl::State::NoMoreData;
             ++guard) {
            const int before = list->tableView()->numberOfSections();
            list->pager()->loadNextPage();
            // A page counts as finished when no request is open, the footer has stopped
            // refreshing, and either sections were added or the end was reached. Without the last
            // part the wait could end before the answer is shown in the table, while without the
            // end state a last page that adds nothing would time out.
            ASSERT_TRUE(waitUntil([&] {
                return requestsIdle() && !footer->isRefreshing() &&
                       (list->tableView()->numberOfSections() > before ||
                        footer->state() == RefreshControl::State::NoMoreData);
            }));
        }
    }

    // One student may appear once per bucket, so the key joins the uid with the bucket name. If a
    // page were loaded twice, this set would be smaller than the number of sections.
    static QSet<QString> uniqueRows(StudentListTable* rows)
    {
        QSet<QString> keys;
        for (const auto& r : rows->dicStudentArray()) {
            keys.insert(QString::number(r.student_uid) + r.attendance_name);
        }
        return keys;
    }
};

TEST_F(AttendanceQueryTest, ClassChooserEditsTheSharedListsBackRestoresDoneAnswers)
{
    logIn(QStringLiteral("teacher"));
    auto* chooser = push(new DailyClassChooserScreen);
    // The chooser loads the teacher's classes itself: the all-grades group and two grades.
    ASSERT_TRUE(waitUntil([&] { return chooser->tableView()->numberOfSections() == 3; }));
    TeacherSharedSelections::ClassList answer;
    // The callback writes through a reference to the local list, which therefore has to outlive
    // every use of the chooser.
    chooser->returnChooseGrades([&](const auto& classes) { answer = classes; });
    // The chooser reloads on a grade's tap: the header made again shows the arrow's turn.
    testsupport::expectGradeArrowTurnsOnTaps(chooser->tableView(), 1);

    chooser->gradeSeletorHeadView(nullptr, 0, nullptr); // the all-grades box
    chooser->navBarButtonItemAction(chooser->rightBtnItem());
    // Ticking the all-grades box ticks both grades, and the answer holds each class once, without
    // a second entry from the all-grades group.
    ASSERT_EQ(answer.size(), 2);
    EXPECT_EQ(answer.at(0)->class_id(), QStringLiteral("101"));
    EXPECT_EQ(answer.at(1)->class_id(), QStringLiteral("201"));

    // The next opening shows the confirmed choice; edits reach the holder's own objects.
    auto* again = push(new DailyClassChooserScreen);
    // This copies the list but not the grades, as its elements are pointers. Ticks made on the
    // screen can therefore be seen through it without asking the holder again.
    const auto shared = *TeacherSharedSelections::shareInstance().TPermissionGradeback();
    ASSERT_TRUE(again->backupArrays().at(1)->isCheck());
    again->gradeSeletorHeadView(nullptr, 1); // open the first grade
    // Opening a grade shows its rows after a reload, so the row has to exist before it can be
    // clicked.
    ASSERT_TRUE(waitUntil([&] { return again->tableView()->numberOfRows(1) == 1; }));
    shot(again, "class_chooser");
    screentest::click(cellAt(again->tableView(), 1, 0)); // untick its class
    EXPECT_FALSE(shared.at(1)->isCheck());
    EXPECT_FALSE(shared.at(0)->isCheck()); // the all-grades box follows

    again->navBarButtonItemAction(again->backBtnItem());
    // The holder is asked again after going back, because the list copied above would still point
    // at the old objects if the restore put others in their place.
    const auto restored = *TeacherSharedSelections::shareInstance().TPermissionGradeback();
    EXPECT_TRUE(restored.at(0)->isCheck());
    EXPECT_TRUE(restored.at(1)->isCheck());
    // The grade was opened on this visit, so going back has to undo the folding as well as the
    // ticks.
    EXPECT_FALSE(restored.at(1)->isOpen());

    // A ticked grade answers all its classes until one is unticked; then only the ticked.
    answer.clear();
    auto* third = push(new DailyClassChooserScreen);
    third->returnChooseGrades([&](const auto& classes) { answer = classes; });
    // Section 0 is the all-grades group, so 1 is the first grade. Unticking its one class, 101,
    // leaves 201 of the other grade as the answer.
    third->gradeSeletorHeadView(nullptr, 1);
    ASSERT_TRUE(waitUntil([&] { return third->tableView()->numberOfRows(1) == 1; }));
    screentest::click(cellAt(third->tableView(), 1, 0));
    third->navBarButtonItemAction(third->rightBtnItem());
    ASSERT_EQ(answer.size(), 1);
    EXPECT_EQ(answer.at(0)->class_id(), QStringLiteral("201"));
}

TEST_F(AttendanceQueryTest, TimeChooserAnswersOneBucketAllOrNone)
{
    logIn(QStringLiteral("teacher"));
    struct Case {
        QList<int> taps;
        QStringList answer;
    };
    // Tapping "all" answers all four buckets, and picking row 2 after it narrows the answer to
    // that bucket alone. A second tap on the same row takes the choice back, which gives the same
    // empty answer as no tap at all.
    const QList<Case> cases{
        {{0}, {"全部时段", "早到校", "午到校", "放学"}},
        {{0, 2}, {"午到校"}},
        {{2, 2}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // The chosen buckets live in the shared holder and outlast a chooser, so each case starts
        // by resetting them. Otherwise the choice of one case would already be ticked in the next.
        SelectionMarks::recoverInitialState();
        auto* chooser = push(new DailyTimeChooserScreen);
        ASSERT_TRUE(waitUntil([&] {
            return chooser->tableView()->numberOfSections() == 1 &&
                   chooser->tableView()->numberOfRows(0) == 4;
        }));
        // The optional tells an empty answer from no answer: two of the cases expect an empty
        // list, which a plain list would also show if the callback had never run.
        std::optional<TeacherSharedSelections::TimeList> answer;
        chooser->returnChooseTimeIV([&](const auto& buckets) { answer = buckets; });
        for (int row : c.taps) {
            screentest::click(cellAt(chooser->tableView(), 0, row));
        }
        chooser->navBarButtonItemAction(chooser->rightBtnItem());
        ASSERT_TRUE(answer);
        EXPECT_EQ(names(*answer), c.answer) << c.taps.size();
    }

    // After choosing all, the next opening knows its choice before any row is drawn; back
    // puts back the flags of entry.
    SelectionMarks::recoverInitialState();
    auto* first = push(new DailyTimeChooserScreen);
    screentest::click(cellAt(first->tableView(), 0, 0));
    first->navBarButtonItemAction(first->rightBtnItem());
    // The view is loaded by hand before the push, so lastRow() has to come from the stored flags
    // and not from drawing the rows.
    auto* second = new DailyTimeChooserScreen;
    second->loadViewIfNeeded();
    EXPECT_EQ(second->lastRow(), 0);
    push(second);
    screentest::click(cellAt(second->tableView(), 0, 1));
    second->navBarButtonItemAction(second->backBtnItem());
    // The tap on row 1 would have narrowed the choice to one bucket. After going back, all four
    // have to be chosen as they were on entry.
    const auto kept = *TeacherSharedSelections::shareInstance().TPermissionTimeIV();
    for (const auto& bucket : kept) {
        EXPECT_TRUE(bucket->isChoose()) << bucket->name().toStdString();
    }
}

TEST_F(AttendanceQueryTest, QueryFormHandsItsChoosersAnswersBack)
{
    logIn(QStringLiteral("teacher"));
    QString gotDate;
    TeacherSharedSelections::ClassList gotClasses;
    TeacherSharedSelections::TimeList gotBuckets;
    auto* form = new DailyQueryScreen;
    form->setDateStr(QStringLiteral("2026-12-01"));
    form->setSaveTimeIv(allBuckets());
    form->setFirstInit(1);
    form->returnFilterResule([&](const QString& d, const auto& c, const auto& b) {
        gotDate = d;
        gotClasses = c;
        gotBuckets = b;
    });
    push(form);
    // The bucket row still shows its prompt although buckets were set above. They are not lost:
    // the query at the end hands them back, starting with "全部时段".
    EXPECT_EQ(form->tipsArrays(), (QStringList{"2026-12-01", "选择时间段", "选择班级"}));
    shot(form, "query_form");

    // A tapped day is remembered at once, but only "完成" changes the form.
    screentest::click(cellAt(form->tabelView(), 0, 0));
    // top() casts the screen on top of the stack and gives null when it is of another class, so
    // the assertion also proves that the tap opened the right chooser.
    auto* date = top<DailyDateChooserScreen>();
    ASSERT_TRUE(date);
    shot(date, "date_chooser");
    // The calendar's callback is called directly instead of clicking a day, which keeps the test
    // independent of how the month is laid out.
    date->calendarSelectDate(date->calendar(), QStringLiteral("2026-11-20"));
    date->navBarButtonItemAction(date->backBtnItem());
    ASSERT_EQ(top<DailyQueryScreen>(), form);
    EXPECT_EQ(form->dateStr(), QStringLiteral("2026-12-01"));
    screentest::click(cellAt(form->tabelView(), 0, 0));
    date = top<DailyDateChooserScreen>();
    // The chooser opens on 20 November, the day tapped before going back, and not on 1 December,
    // which the form still holds.
    EXPECT_EQ(date->calendar()->date(), QDate(2026, 11, 20));
    date->calendarSelectDate(date->calendar(), QStringLiteral("2026-11-21"));
    date->navBarButtonItemAction(date->rightBtnItem());
    EXPECT_EQ(form->tipsArrays().at(0), QStringLiteral("2026-11-21"));

    // Nothing ticked on the class chooser means every class of the teacher.
    screentest::click(cellAt(form->tabelView(), 0, 2));
    auto* classes = top<DailyClassChooserScreen>();
    ASSERT_TRUE(classes);
    // Three sections mean that the all-grades group and both grades have arrived. Confirming
    // earlier would leave the chooser without the classes that "every class" has to stand for.
    ASSERT_TRUE(waitUntil([&] { return classes->tableView()->numberOfSections() == 3; }));
    classes->navBarButtonItemAction(classes->rightBtnItem());
    EXPECT_EQ(form->tipsArrays().at(2), QStringLiteral("全部班级"));

    form->queryButtonAction();
    // The callback runs on the query, so the date is the one confirmed with "完成" and the two
    // classes are all those of the teacher, none of which was ticked.
    EXPECT_EQ(gotDate, QStringLiteral("2026-11-21"));
    EXPECT_EQ(gotClasses.size(), 2);
    EXPECT_EQ(names(gotBuckets).value(0), QStringLiteral("全部时段"));
    EXPECT_NE(top<DailyQueryScreen>(), form);
}

TEST_F(AttendanceQueryTest, StateListPagesAgreeWithTheCountsAndARefreshDropsAPageInFlight)
{
    logIn(QStringLiteral("teacher"));
    const QDate day = lastSchoolDay();
    auto* list = new DailyStateStudentsScreen;
    list->setLookType(0);
    // The list takes its classes from several grades here. The ids of both groups are joined in
    // order and without a trailing comma, as the check below shows.
    list->setOriginalArrays({gradeOf({103, 104}), gradeOf({302})});
    list->setCurrentDate(day.toString(QStringLiteral("yyyy-MM-dd")));
    list->setCurretTimeIv({allBuckets().at(1)});
    list->setState(0);
    push(list);
    EXPECT_EQ(list->classIds(), QStringLiteral("103,104,302"));
    EXPECT_EQ(list->showLabel()->text(), QStringLiteral("全校学生 早到校"));
    // Each student row is a section of its own, so 20 sections are one full page. The pager then
    // stands at 1, the page to ask for next.
    ASSERT_TRUE(waitUntil([&] { return list->tableView()->numberOfSections() == 20; }));
    EXPECT_EQ(list->pager()->pageIndex(), 1);
    shot(list, "state_list");

    ASSERT_NO_FATAL_FAILURE(pageToTheEnd(list));
    // The expected number is counted from the seed rows and not from the server's totals, so it
    // checks the paging independently.
    const int expected = seedRows(day, {103, 104, 302}, 1, 0);
    // More than 40 rows need at least three pages of 20, so the run really passes through a middle
    // page.
    ASSERT_GT(expected, 40);
    EXPECT_EQ(list->tableView()->numberOfSections(), expected);
    // The section count alone could be right with one page repeated and another skipped. Comparing
    // the distinct rows rules that out.
    EXPECT_EQ(uniqueRows(list->rows()).size(), expected);

    // A page still on its way when the list is pulled down must not land behind page 0.
    list->pager()->loadNextPage();
    list->pager()->refresh();
    // Waiting for 20 sections would end too early, as a late page could still be added after that.
    // The test waits until nothing is in flight and gives the event loop a little longer, so a
    // stale answer has had its chance to show.
    ASSERT_TRUE(waitUntil([&] { return requestsIdle(); }));
    testsupport::processEventsFor(50);
    EXPECT_EQ(list->tableView()->numberOfSections(), 20);
    EXPECT_EQ(list->pager()->pageIndex(), 1);
    EXPECT_NE(list->tableView()->refreshFooter()->state(), RefreshControl::State::NoMoreData);
}

TEST_F(AttendanceQueryTest, DormitoryRefreshAfterTheLastPageLetsPagingGoOn)
{
    logIn(QStringLiteral("teacher"));
    // The dormitory is built from the same seed rows as the fixture's, so its room ids agree with
    // what the sandbox serves.
    const sandbox::SeedDormitory dorm(seed, sandbox::SeedFiles::load(QStringLiteral("dormitory")));
    BuildingCountsModel building;
    building.group_name = QStringLiteral("1栋");
    for (const auto& room : dorm.rooms()) {
        RoomCountsModel model;
        model.room_id = int(room.id);
        building.group.append(model);
    }
    auto* list = new DormitoryStateStudentsScreen;
    list->setLookType(1);
    list->setGroupModel(building);
    list->setCurrentDate(lastSchoolDay().toString(QStringLiteral("yyyy-MM-dd")));
    list->setCurretTimeIv({TimeBucketModel::fromDictionary({{"id", 4}, {"name", "晨起"}})});
    list->setState(0);
    push(list);
    // For a single building the room ids end with a comma, unlike the class ids joined from
    // several grades in the test above.
    EXPECT_TRUE(list->roomIds().endsWith(QLatin1Char(',')));
    ASSERT_TRUE(waitUntil([&] { return list->tableView()->numberOfSections() == 20; }));
    ASSERT_NO_FATAL_FAILURE(pageToTheEnd(list));
    // The list has to be longer than one page here, or the return to 20 sections after the refresh
    // would prove nothing.
    ASSERT_GT(list->tableView()->numberOfSections(), 20);

    list->pager()->refresh();
    ASSERT_TRUE(waitUntil([&] { return requestsIdle(); }));
    testsupport::processEventsFor(50);
    EXPECT_EQ(list->tableView()->numberOfSections(), 20);
    EXPECT_FALSE(list->tableView()->refreshHeader()->isRefreshing());
    // Paging to the end left the footer at NoMoreData. If the refresh kept that state, the second
    // page could no longer be pulled up.
    EXPECT_NE(list->tableView()->refreshFooter()->state(), RefreshControl::State::NoMoreData);
}

TEST_F(AttendanceQueryTest, StudentRowsOpenOneAtATimeAndDialOnlyValidNumbers)
{
    QStringList dialled;
    // The recorder collects the numbers the dialer is given, so that the test can compare them. It
    // refers to a local list and is therefore taken out again at the end of the test.
    PhoneDialer::setRecorderForTesting([&](const QString& number) { dialled.append(number); });
    auto* screen = push(new ViewController);
    auto* table = new TableView(screen);
    table->setGeometry(0, 0, 375, 600);
    table->show();
    auto* rows = new StudentListTable(screen, table);
    auto record = [](const QString& tel, qint64 imei) {
        StudentSwipeModel r;
        r.real_name = QStringLiteral("陈思远");
        r.tel = tel;
        r.IMEI = imei;
        return r;
    };
    // The four students cover the button states: a phone and a device, two numbers without a
    // device, a comma with no number around it, and a number too short to dial. An IMEI of 0 means
    // no device.
    rows->setRecords({record("13700000001", 861000000000001), record("13700000001,13700000002", 0),
                      record(",", 0), record("12", 0)});

    // A second tap on the same header closes its row again, while a tap on another header moves
    // the open row there: after 1 and then 2, section 1 is back to no rows.
    rows->didClickHeadView(0);
    EXPECT_EQ(table->numberOfRows(0), 1);
    rows->didClickHeadView(0);
    EXPECT_EQ(table->numberOfRows(0), 0);
    rows->didClickHeadView(1);
    rows->didClickHeadView(2);
    EXPECT_EQ(table->numberOfRows(1), 0);
    EXPECT_EQ(table->numberOfRows(2), 1);
    rows->didClickHeadView(3);
    // The student with "12" and no device gets both buttons disabled. Looking at this row first
    // matters, because the next student has to switch them on again in a cell that may be the same
    // object.
    auto* cell = qobject_cast<StudentActionsCell*>(table->cellForRow({3, 0}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->locationButton()->isEnabled());
    EXPECT_FALSE(cell->contactsGenearButton()->isEnabled());
    rows->didClickHeadView(0); // the same (reused) row for a student who has both
    cell = qobject_cast<StudentActionsCell*>(table->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->locationButton()->isEnabled());
    EXPECT_TRUE(cell->contactsGenearButton()->isEnabled());

    cell->contactsGenearButton()->click();
    EXPECT_EQ(dialled, QStringList{"13700000001"});

    // Several numbers go on a sheet; an empty piece dials nothing.
    for (const auto& [tel, pick, number] : QList<std::tuple<QString, int, QString>>{
             {"13700000001,13700000002", 1, "13700000002"}, {",", 0, QString()}}) {
        dialled.clear();
        StudentRowActions::call(screen, tel);
        auto* sheet = window.findChild<ActionSheet*>(QStringLiteral("telSheet"));
        ASSERT_TRUE(sheet);
        // Both texts split at the comma into two pieces, so each sheet has one button more than
        // there are pieces. Index 1 picks the second number, while index 0 of "," is an empty
        // piece.
        EXPECT_EQ(sheet->numberOfButtons(), 3);
        sheet->dismissWithClickedButtonIndex(pick, false);
        EXPECT_EQ(dialled, number.isEmpty() ? QStringList() : QStringList{number});
        // The sheet is looked up by name on each pass, so the dismissed one needs a moment to go
        // away. Otherwise findChild could return the earlier sheet.
        testsupport::processEventsFor(20);
    }

    // The map is the plain stub registered by the fixture, so the test can check which scene was
    // opened and the model handed to it as a property, with the device number as text.
    cell->locationButton()->click();
    ASSERT_EQ(nav->topViewController()->objectName(), QStringLiteral("MapLocationViewController"));
    EXPECT_EQ(nav->topViewController()
                  ->property("curChildModel")
                  .toMap()
                  .value("terminalModel")
                  .toMap()
                  .value("IMEIText"),
              QStringLiteral("861000000000001"));
    PhoneDialer::setRecorderForTesting({});
}

TEST_F(AttendanceQueryTest, BucketPreviewListsBucketsWithStudentsAndSlidesTheirList)
{
    logIn(QStringLiteral("teacher"));
    const QDate day = lastSchoolDay();
    auto* preview = new DailyBucketPreviewScreen;
    preview->setLookType(1);
    preview->setGroupModel(gradeOf({103, 104, 302}));
    preview->setCurrentDate(day.toString(QStringLiteral("yyyy-MM-dd")));
    preview->setCurretTimeIv(allBuckets());
    preview->setState(1);
    push(preview);
    // With one grade the class ids end with a comma, as the room ids do for one building.
    EXPECT_EQ(preview->classIds(), QStringLiteral("103,104,302,"));
    EXPECT_EQ(preview->gradeNameLabel()->text(), QStringLiteral("小一年级 全部时段"));
    int withStudents = 0;
    for (int bucket : {1, 2, 3}) {
        // The comparison binds tighter than the addition, so a bucket adds 1 however many of its
        // swipes have this result. This matches the table, which has one row per bucket with
        // students.
        withStudents += seedRows(day, {103, 104, 302}, bucket, 1) > 0;
    }
    // At least one bucket must have students, because the test goes on to tap row 0.
    ASSERT_GT(withStudents, 0);
    // Buckets without students never get a row, so the test cannot wait for a fixed number of
    // rows. It waits for the requests to end and then compares.
    ASSERT_TRUE(waitUntil([&] { return requestsIdle(); }));
    testsupport::processEventsFor(50);
    EXPECT_EQ(preview->tableView()->numberOfRows(0), withStudents);
    shot(preview, "bucket_preview");

    screentest::click(cellAt(preview->tableView(), 0, 0));
    auto* list = preview->studentList();
    ASSERT_TRUE(list);
    // Once the rows are there the list has to lie at the top left corner, which shows that it has
    // slid all the way in.
    ASSERT_TRUE(waitUntil([&] { return list->tableView()->numberOfSections() > 0; }));
    EXPECT_EQ(list->geometry().topLeft(), QPoint(0, 0));
    shot(list, "bucket_students");
    screentest::click(list->headerView());
    // Tapping the header sends the list away again, and the preview gives up its pointer after a
    // while. From here on the local list pointer must not be used.
    ASSERT_TRUE(waitUntil([&] { return preview->studentList() == nullptr; }));
}

TEST_F(AttendanceQueryTest, SearchLoadsClassesFirstNamesTheFoundStudentAndShowsTheLastDay)
{
    logIn(QStringLiteral("teacher"));
    auto* search = push(new DailyNameSearchScreen);
    // Before any class list: the screen loads the teacher's classes itself.
    ASSERT_TRUE(waitUntil([&] { return search->teacherPermissionGradeArrays().size() == 2; }));
    search->nameField()->setText(QStringLiteral("王子涵"));
    search->searchButtonAction();
    ASSERT_TRUE(waitUntil([&] { return AlertPresenter::shareInstance().isVisible(); }));
    EXPECT_EQ(AlertPresenter::shareInstance().alertViews().value(0)->text(),
              QStringLiteral("未搜索到该学生"));
    // The presenter is shared by all screens, so its alert is removed before the next screen
    // starts.
    AlertPresenter::shareInstance().removeAllObject();

    // A teacher of the namesakes' classes finds all three.
    auto grade = GradeGroupModel::fromDictionary(
        {{"group_name", "一年级"},
         {"group",
          QVariantList{
              QVariantMap{{"class_id", "103"}, {"class_name", "(3)班"}, {"grade_name", "一年级"}},
              QVariantMap{{"class_id", "302"}, {"class_name", "(2)班"}, {"grade_name", "三年级"}},
              QVariantMap{
                  {"class_id", "501"}, {"class_name", "(1)班"}, {"grade_name", "五年级"}}}}});
    // The list is put in the holder before the next screen is made, so that screen starts out with
    // these classes and not with those of the logged-in teacher.
    TeacherSharedSelections::shareInstance().setTPermissionGradeOriginal(
        TeacherSharedSelections::GradeList{grade});
    auto* other = push(new DailyNameSearchScreen);
    other->nameField()->setText(QStringLiteral("王子涵"));
    other->searchButtonAction();
    ASSERT_TRUE(waitUntil([&] { return other->tableView()->isVisible(); }));
    ASSERT_EQ(other->tableView()->numberOfRows(0), 3);
    shot(other, "name_search");

    // The field changes after the search: the rows and the day screen keep the student.
    other->nameField()->setText(QStringLiteral("别的"));
    screentest::click(cellAt(other->tableView(), 0, 1));
    auto* day = top<DailyStudentDayScreen>();
    ASSERT_TRUE(day);
    EXPECT_TRUE(day->headLabel()->text().contains(QStringLiteral("王子涵 三年级 (2)班")));
    const qint64 uid = day->permissionsResults().value("uid").toLongLong();
    // All three rows show the same name, so the uid is looked up in the seed to prove that row 1
    // opened the pupil of class 302.
    ASSERT_EQ(seed.student(uid)->classId, 302);

    // Two days picked quickly: the rows are those of the day picked last.
    const QDate first = seed.schoolDays().at(seed.schoolDays().size() - 2);
    const QDate last = lastSchoolDay();
    day->toggleCalendar();
    shot(day, "day_calendar");
    day->calendarSelectDate(day->calendar(), first.toString(QStringLiteral("yyyy-MM-dd")));
    // The second pick follows before the first answer can be handled, so both requests may be open
    // together. The callback also has to cope with a null calendar, as it works from the date
    // text.
    day->calendarSelectDate(nullptr, last.toString(QStringLiteral("yyyy-MM-dd")));
    ASSERT_TRUE(waitUntil([&] { return requestsIdle(); }));
    testsupport::processEventsFor(50);
    ASSERT_EQ(day->listingNames().size(), 3); // morning, back from lunch, afternoon
    for (const auto& record : day->listingNames()) {
        // A record without a swing date is let through, as it has no day to compare. Any other has
        // to begin with the day picked last, so an answer for the first day would be noticed.
        EXPECT_TRUE(record.swing_date.isEmpty() ||
                    record.swing_date.startsWith(last.toString(QStringLiteral("yyyy-MM-dd"))));
    }
    EXPECT_TRUE(day->headLabel()->text().startsWith(last.toString(QStringLiteral("yyyy-MM-dd"))));
    // Picking a day also closes the calendar that was opened above.
    EXPECT_FALSE(day->calendarBackgroundView());
    shot(day, "student_day");
}

TEST_F(AttendanceQueryTest, ResultsScreenHandsItsSelectionToTheFormAndTheListsAndAsksAgain)
{
    logIn(QStringLiteral("teacher"));
    auto* results = push(new DailyResultsScreen);
    // Both the counter and the idle requests are awaited, because the first bucket is read right
    // after this. On an empty list value(0) gives a null pointer, and asking it for a name would
    // crash.
    ASSERT_TRUE(waitUntil([&] { return results->blockSuccess() == 2 && requestsIdle(); }));
    const QString bucketName = results->currentTimeIv().value(0)->name();

    results->navBarButtonItemAction(results->rightBtnItem());
    auto* form = top<DailyQueryScreen>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->dateStr(), results->currentDate());
    EXPECT_EQ(form->firstInit(), 1);
    EXPECT_EQ(form->saveClass().size(), 2);
    form->setDateStr(lastSchoolDay().toString(QStringLiteral("yyyy-MM-dd")));
    form->queryButtonAction();
    // The query returns to the same results object and does not push a new one, so the date handed
    // back by the form can be read from it directly.
    ASSERT_EQ(top<DailyResultsScreen>(), results);
    EXPECT_EQ(results->currentDate(), lastSchoolDay().toString(QStringLiteral("yyyy-MM-dd")));
    // The new date makes the results screen ask again, and the lists opened next should be built
    // from that answer.
    ASSERT_TRUE(waitUntil([&] { return requestsIdle(); }));

    results->judgeGoToVC(4);
    ViewController* list = nav->topViewController();
    // The number of buckets selected is not fixed by this test, so either kind of list is
    // accepted. Both have to name the whole school and the bucket read before the query, as just
    // the date was changed on the form.
    if (auto* one = qobject_cast<DailyStateStudentsScreen*>(list)) {
        EXPECT_EQ(one->showLabel()->text(), QStringLiteral("全校学生 %1").arg(bucketName));
    } else {
        auto* preview = qobject_cast<DailyBucketPreviewScreen*>(list);
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->gradeNameLabel()->text(), QStringLiteral("全校学生 %1").arg(bucketName));
    }
}

TEST_F(AttendanceQueryTest, DormitorySearchKeepsBoardersOfTheTeachersRoomsAndOpensTheirNights)
{
    logIn(QStringLiteral("teacher"));
    auto* search = push(new DormitoryNameSearchScreen);
    // The name belongs to a pupil outside the dormitory, so the search has to end in an alert and
    // not in a day screen.
    search->nameField()->setText(QStringLiteral("孙丽")); // a day student
    search->searchButtonAction();
    ASSERT_TRUE(waitUntil([&] { return AlertPresenter::shareInstance().isVisible(); }));
    AlertPresenter::shareInstance().removeAllObject();

    search->nameField()->setText(QStringLiteral("陈晨"));
    search->searchButtonAction();
    // A single match opens the day screen at once, without a result row to tap.
    ASSERT_TRUE(waitUntil([&] { return top<DormitoryStudentDayScreen>() != nullptr; }));
    auto* day = top<DormitoryStudentDayScreen>();
    EXPECT_EQ(day->nameLabel()->text(), QStringLiteral("陈晨"));
    EXPECT_TRUE(day->headLabel()->text().contains(QStringLiteral("栋 ")));
    day->calendarSelectDate(nullptr, lastSchoolDay().toString(QStringLiteral("yyyy-MM-dd")));
    ASSERT_TRUE(waitUntil([&] { return requestsIdle(); }));
    testsupport::processEventsFor(50);
    // The night has one record for each dormitory bucket, so two are expected whatever the
    // student's swipes were. The size is asserted before the first record is read.
    ASSERT_EQ(day->listingNames().size(), 2); // one per dormitory bucket
    EXPECT_EQ(day->listingNames().at(0).attendance_name, QStringLiteral("晨起"));
    shot(day, "dorm_day");
}

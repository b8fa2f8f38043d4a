// The teacher's daily results against the sandbox: counts that agree with the seed's swipes,
// paging, groups that open, the drill-down, one class's students with call and locate, and
// overlapping or failed requests.
#include "AttendanceScreenFixture.h"
#include "attendance/ClassCountCell.h"
#include "attendance/DailyResultsScreen.h"
#include "attendance/StateGroupHeaderView.h"
#include "attendance/UnitStudentCell.h"
#include "platform/ActionSheet.h"
#include "support/Lookup.h"
#include "support/ScreenTestEvents.h"
#include "uicore/ProgressOverlay.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QThread>

using testsupport::waitUntil;

namespace
{

// The seed's counts per page (late, early, leave, missing, normal) of the classes on a day.
QList<int> seedCounts(const sandbox::SeedData& seed, const QList<qint64>& classIds,
                      const QDate& day, qint64 bucketId)
{
    QSet<qint64> students;
    for (qint64 id : classIds) {
        for (const auto& s : seed.studentsOfClass(id)) {
            students.insert(s.uid);
        }
    }
    QList<int> counts(5, 0);
    const int pageOf[5] = {4, 0, 1, 2, 3}; // result code -> page
    for (const auto& swipe : seed.swipesOn(day)) {
        if (students.contains(swipe.studentUid) && (bucketId == 0 || swipe.bucketId == bucketId)) {
            ++counts[pageOf[int(swipe.result)]];
        }
    }
    return counts;
}

// Input as the window system delivers it, to whatever is under the pointer or holds the press:
// each press well after the last one, so that none makes a double click.
class WindowInput
{
public:
    explicit WindowInput(QWidget* window) : m_window(window->windowHandle()) {}

    // Pressed at from over widget, moved by `by` in four steps, and released unless held. The
    // press comes once the lists under it stand still, as a user's does.
    void drag(QWidget* over, QPoint from, QPoint by, bool release = true)
    {
        screentest::waitForListsToStandStill(over, from);
        const QPoint start = over->mapTo(over->window(), from);
        m_time += 2000;
        send(start, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        for (int step = 1; step <= 4; ++step) {
            m_time += 16;
            send(start + by * step / 4, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
        }
        m_held = start + by;
        if (release) {
            this->release();
        }
    }
    void release()
    {
        m_time += 16;
        send(m_held, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    }
    void click(QWidget* over, QPoint at) { drag(over, at, QPoint()); }

private:
    void send(QPoint at, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type)
    {
        qt_handleMouseEvent(m_window, QPointF(at), m_window->mapToGlobal(QPointF(at)), buttons,
                            button, type, Qt::NoModifier, m_time);
        QCoreApplication::processEvents();
    }

    QWindow* m_window;
    int m_time = 0;
    QPoint m_held;
};

// A turn of a sideways wheel over widget at (notches > 0: toward the left), delivered as the
// window system's are: what the widget does not take goes on to what holds it.
void sidewaysWheel(QWidget* widget, QPoint at, int notches)
{
    QWheelEvent event(QPointF(at), widget->mapToGlobal(QPointF(at)), QPoint(),
                      QPoint(120 * notches, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(widget, &event); // sendEvent would make it synthetic
}

QList<int> shownCounts(DailyResultsScreen* screen)
{
    QList<int> counts;
    for (int k = 0; k < 5; ++k) {
        counts << screen->numberLabel(k)->text().toInt();
    }
    return counts;
}

} // namespace

class DailyResultsTest : public AttendanceScreenFixture
{
protected:
    DailyResultsScreen* openResults()
    {
        auto* screen = open<DailyResultsScreen>("AttendanceSB", "DailyAttenceResultViewController");
        EXPECT_TRUE(screen);
        return screen;
    }
};

TEST(DailyAttenceDefaultBucket, LatestEndedBucketOrTheWholeDay)
{
    const auto bucket = [](int id, const char* end) {
        return TimeBucketModel::fromDictionary({{"id", id}, {"time_end", end}});
    };
    const TeacherSharedSelections::TimeList three{bucket(0, ""), bucket(1, "0800"),
                                                  bucket(2, "1300"), bucket(3, "1730")};
    struct Case {
        int now;
        QList<qint64> ids;
    };
    const QList<Case> cases = {
        {759, {0, 1, 2, 3}}, {800, {1}},           {930, {1}},           {1300, {2}},
        {1729, {2}},         {1730, {0, 1, 2, 3}}, {2359, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        QList<qint64> ids;
        for (const auto& b : DailyResultsScreen::defaultSelection(three, c.now)) {
            ids << b->id();
        }
        EXPECT_EQ(ids, c.ids);
    }
    const TeacherSharedSelections::TimeList one{bucket(7, "0800")};
    EXPECT_EQ(DailyResultsScreen::defaultSelection(one, 2300).size(), 1);
}

TEST_F(DailyResultsTest, SeveralClassesShowTheSeedCountsPagesGroupsAndDrillDown)
{
    logIn("teacher");
    stubScene("AttendanceSB", "DetailListingViewController");
    stubScene("AttendanceSB", "SigleTimeIvGradeListingViewController");
    auto* screen = openResults();
    ASSERT_TRUE(waitUntil([&] { return screen->statePage(0) != nullptr; }));
    ASSERT_EQ(screen->saveClass().size(), 2);
    ASSERT_FALSE(screen->currentTimeIv().isEmpty());

    const QDate today = QDate::currentDate();
    const auto expected =
        seedCounts(seed, {101, 201}, today, screen->currentTimeIv().first()->id());
    EXPECT_EQ(shownCounts(screen), expected);
    EXPECT_TRUE(
        screen->findChild<QLabel*>("DetailLabel")->text().startsWith(today.toString("yyyy-MM-dd")));
    EXPECT_TRUE(screen->findChild<QLabel*>("showGradeLabel")->text().contains("二年级(1)班"));

    // The buttons move the pages, and a page reached by scrolling selects its button.
    screentest::click(screen->stateButton(4));
    EXPECT_TRUE(screen->stateButton(4)->isSelected());
    EXPECT_FALSE(screen->stateButton(0)->isSelected());
    screen->scrollView()->setContentOffset(2 * screen->scrollView()->width() + 20);
    ASSERT_TRUE(waitUntil([&] { return screen->stateButton(2)->isSelected(); }));

    // The normal page: every class has normal students; its grade opens to show them.
    DailyStatePageView* normal = screen->statePage(4);
    ASSERT_FALSE(normal->originalA().isEmpty());
    EXPECT_FALSE(normal->isEmptyImageShown());
    const int closedRows = normal->tableView()->numberOfRows(normal->allClass());
    EXPECT_EQ(closedRows, 0);
    // A tap on the grade's header opens it; the header shown after the reload turns its arrow
    // the quarter turn.
    screen->scrollView()->showPage(4);
    QCoreApplication::processEvents();
    const auto shownHeader = [normal]() -> StateGroupHeaderView* {
        for (auto* header :
             normal->tableView()->viewport()->findChildren<StateGroupHeaderView*>()) {
            if (header->isVisible() && header->section() == 0) {
                return header;
            }
        }
        return nullptr;
    };
    ASSERT_NE(shownHeader(), nullptr);
    screentest::click(shownHeader()->changeselectBtn());
    ASSERT_NE(shownHeader(), nullptr);
    EXPECT_TRUE(shownHeader()->isArrowTurning());
    EXPECT_TRUE(waitUntil([&] {
        StateGroupHeaderView* header = shownHeader();
        return header && !header->isArrowTurning() && header->arrowAngle() == 90;
    }));
    const int rows = normal->tableView()->numberOfRows(normal->allClass());
    EXPECT_EQ(rows, normal->originalA().at(0).group.size());
    normal->toggleGroup(0);
    normal->toggleGroup(0); // refilled from the page's own list
    EXPECT_EQ(normal->tableView()->numberOfRows(normal->allClass()), rows);

    // Tapping a class opens the students of that state for the bucket chosen.
    screen->scrollView()->showPage(4);
    QCoreApplication::processEvents();
    TableView* table = normal->tableView();
    const QRect row = table->rectForRow(IndexPath{normal->allClass(), 0});
    ASSERT_FALSE(row.isNull());
    // Where a pointer lands: on the row's label, which must leave the tap to the row.
    auto* label = table->viewport()->childAt(QPoint(60, row.center().y() - table->contentOffset()));
    ASSERT_NE(label, nullptr);
    screentest::click(label, QPoint(5, label->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() != screen; }));
    ViewController* list = nav->topViewController();
    EXPECT_EQ(list->property("lookType").toInt(), 2);
    EXPECT_EQ(list->property("state").toInt(), 0); // normal's result code
    EXPECT_EQ(list->property("currentDate").toString(), today.toString("yyyy-MM-dd"));
}

// Over a page, a sideways drag carries the pages and lets them settle on a whole page, the
// sideways wheel and the arrow keys turn them, and the page reached selects its button; an
// upright drag still scrolls the page's list and a tap still opens its row.
TEST_F(DailyResultsTest, PagesTurnByDragWheelAndKeysOverAPage)
{
    logIn("teacher");
    stubScene("AttendanceSB", "DetailListingViewController");
    stubScene("AttendanceSB", "SigleTimeIvGradeListingViewController");
    auto* screen = openResults();
    ASSERT_TRUE(waitUntil([&] { return screen->statePage(4) != nullptr; }));
    waitForRequests();
    ASSERT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 0; }))
        << "the pointer reaches the pages";
    AttendancePagingView* pages = screen->scrollView();
    const int w = pages->width();
    ASSERT_GT(w, 0);
    const auto expectOnPage = [&](int page) {
        EXPECT_EQ(pages->contentOffset(), page * w);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(screen->stateButton(k)->isSelected(), k == page) << k;
        }
    };
    const auto viewportOf = [&](int page) {
        return screen->statePage(page)->tableView()->viewport();
    };
    WindowInput input(screen->window());

    // A drag carries the pages while it lasts and goes on to the next page once let go far
    // enough from where it started; a short one goes back.
    const struct {
        int from;
        QPoint by;
        int to;
    } drags[] = {
        {0, {-150, 8}, 1}, {1, {-40, 0}, 1}, {2, {150, -10}, 1}, {4, {-150, 0}, 4}, {0, {80, 0}, 0},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.from);
        screentest::click(screen->stateButton(d.from));
        input.drag(viewportOf(d.from), QPoint(w / 2, 100), d.by, false);
        EXPECT_TRUE(pages->isDragging());
        EXPECT_EQ(pages->contentOffset(), std::clamp(d.from * w - d.by.x(), 0, 4 * w));
        input.release();
        EXPECT_FALSE(pages->isDragging());
        expectOnPage(d.to);
    }

    // A drag that starts on a group's header turns the page and does not open the group.
    screentest::click(screen->stateButton(4));
    DailyStatePageView* normal = screen->statePage(4);
    auto* header =
        testsupport::child<QPushButton*>(normal->tableView()->viewport(), "changeselectBtn");
    input.drag(header, header->rect().center(), QPoint(150, 0));
    expectOnPage(3);
    EXPECT_EQ(normal->tableView()->numberOfRows(normal->allClass()), 0) << "the group stays shut";

    // An upright drag is the list's (upward: a pull down would load the pages again).
    QSignalSpy listDrags(screen->statePage(3)->tableView(), &TableView::willBeginDragging);
    input.drag(viewportOf(3), QPoint(w / 2, 200), QPoint(10, -60));
    EXPECT_EQ(listDrags.size(), 1);
    expectOnPage(3);

    // The sideways wheel and the arrow keys over a page's list.
    sidewaysWheel(viewportOf(3), QPoint(w / 2, 100), -1);
    expectOnPage(4);
    sidewaysWheel(viewportOf(4), QPoint(w / 2, 100), 1);
    expectOnPage(3);
    TableView* list = screen->statePage(3)->tableView();
    screentest::key(list, Qt::Key_Left);
    expectOnPage(2);
    screentest::key(list, Qt::Key_Right);
    screentest::key(list, Qt::Key_Right);
    expectOnPage(4);

    // A tap on a class row still opens its students.
    normal->toggleGroup(0);
    QCoreApplication::processEvents();
    const QRect row = normal->tableView()->rectForRow(IndexPath{normal->allClass(), 0});
    ASSERT_FALSE(row.isNull());
    input.click(normal->tableView()->viewport(),
                QPoint(60, row.center().y() - normal->tableView()->contentOffset()));
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() != screen; }));
    EXPECT_EQ(nav->topViewController()->property("lookType").toInt(), 2);
}

TEST_F(DailyResultsTest, OneClassListsItsStudentsWithCallAndLocate)
{
    logIn("multi"); // a teacher of one class
    stubScene("Map", "MapLocationViewController");
    auto* screen = openResults();
    ASSERT_TRUE(waitUntil([&] { return screen->oneGradeView(4) != nullptr; }));
    EXPECT_EQ(screen->statePage(0), nullptr);
    const auto expected =
        seedCounts(seed, {102}, QDate::currentDate(), screen->currentTimeIv().first()->id());
    EXPECT_EQ(shownCounts(screen), expected);

    UnitStatePageView* normal = screen->oneGradeView(4);
    ASSERT_FALSE(normal->status().isEmpty());
    UnitStudentSwipeModel student = normal->status().first();
    EXPECT_GT(student.IMEI, 9);

    // Two numbers: the sheet lists both, and the second one is dialled.
    student.tel = "13800000011,13800000012";
    screen->returnUnitStatePageCellDidButton(0, student);
    auto* sheet = screen->window()->findChild<ActionSheet*>("telSheet");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "13800000012");
    sheet->dismissWithClickedButtonIndex(1, false);
    EXPECT_EQ(dialled, QStringList{"13800000012"});

    // Through the row's own buttons: call dials the one number, locate opens the map.
    normal->resize(375, 400);
    normal->tableView()->reloadData();
    QCoreApplication::processEvents();
    auto* cell = qobject_cast<UnitStudentCell*>(normal->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->callBtn()->isEnabled());
    cell->callBtn()->click();
    EXPECT_EQ(dialled.size(), 2);
    EXPECT_FALSE(dialled.last().isEmpty());
    cell->positionBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() != screen; }));
    EXPECT_EQ(nav->topViewController()
                  ->property("curChildModel")
                  .toMap()
                  .value("terminalModel")
                  .toMap()
                  .value("IMEIText")
                  .toString(),
              QString::number(cell->state().IMEI));
}

TEST_F(DailyResultsTest, AFailedQueryLeavesNoFiguresUnderItsHeaderAndOnlyTheLatestReplyCounts)
{
    logIn("teacher");
    auto* screen = openResults();
    ASSERT_TRUE(waitUntil([&] { return screen->statePage(0) != nullptr; }));
    const auto buckets = screen->currentTimeIv();
    const auto classes = screen->saveClass();
    const QString older = seed.schoolDays().first().toString("yyyy-MM-dd");

    // Another day asked for and not answered: the header names that day, and nothing of the
    // day before stays under it, neither its pages nor its totals.
    server.queueReplyText("not json");
    screen->returnFilterResule(older, classes, buckets);
    waitForRequests();
    testsupport::processEventsFor(50);
    EXPECT_TRUE(screen->findChild<QLabel*>("DetailLabel")->text().startsWith(older));
    EXPECT_EQ(screen->statePage(0), nullptr);
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(screen->numberLabel(k)->text().isEmpty()) << k;
    }

    // A slow reply for an older day arrives after the newer one: it is dropped.
    std::atomic<int> seen{0};
    server.setHandler(4, 7, [&, older](const QVariantMap& request) {
        const QVariantMap context = request.value("context").toMap();
        if (context.value("date").toString() == older) {
            QThread::msleep(400);
        }
        ++seen;
        QVariantList rows;
        for (const auto& c : classes) {
            rows.append(QVariantMap{{"class_id", c->class_id()},
                                    {"class_name", c->class_name()},
                                    {"grade_name", c->grade_name()},
                                    {"grade_id", c->grade_id()},
                                    {"be_late", context.value("date").toString() == older ? 50 : 7},
                                    {"normal", 1}});
        }
        return sandbox::SandboxServer::listContext(rows);
    });
    screen->returnFilterResule(older, classes, buckets);
    screen->returnFilterResule(QDate::currentDate().toString("yyyy-MM-dd"), classes, buckets);
    ASSERT_TRUE(waitUntil([&] { return seen.load() == 2; }));
    waitForRequests();
    testsupport::processEventsFor(50);
    EXPECT_EQ(screen->numberLabel(0)->text(), "14");
}

TEST_F(DailyResultsTest, AFailedFirstLoadShowsNoFiguresAndTheNextQueryGoesOut)
{
    logIn("teacher");
    std::atomic<int> bucketAsks{0};
    server.setHandler(4, 6, [&](const QVariantMap&) {
        if (bucketAsks++ == 0) {
            return sandbox::SandboxServer::noReply(); // the network was down
        }
        return sandbox::SandboxServer::listContext(
            {QVariantMap{{"id", 1}, {"name", "早到校"}, {"type", 0}, {"time_end", "0800"}}});
    });
    const auto resultRequests = [this] {
        int n = 0;
        for (const auto& request : server.receivedRequests()) {
            n += request.json.value("command").toInt() == 4 &&
                         request.json.value("command2").toInt() == 7
                     ? 1
                     : 0;
        }
        return n;
    };
    auto* screen = openResults();
    ASSERT_TRUE(waitUntil([&] { return bucketAsks.load() == 1 && requestsIdle(); }));
    waitForRequests();
    EXPECT_EQ(screen->blockSuccess(), 1);
    EXPECT_EQ(resultRequests(), 0);
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(screen->numberLabel(k)->text().isEmpty()) << k; // no made-up zeros
    }

    // The form hands back what the screen held (no bucket): the buckets are asked for again
    // and the query goes out once, with them.
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    screen->returnFilterResule(today, screen->saveClass(), {});
    ASSERT_TRUE(waitUntil([&] { return screen->statePage(0) != nullptr; }));
    waitForRequests();
    EXPECT_EQ(bucketAsks.load(), 2);
    EXPECT_EQ(resultRequests(), 1);
    EXPECT_EQ(screen->findChild<QLabel*>("DetailLabel")->text(), today + " 早到校");
    EXPECT_FALSE(screen->numberLabel(4)->text().isEmpty());
}

TEST_F(DailyResultsTest, ASchoolWithoutDailyBucketsIsToldSoAndTheScreenCloses)
{
    logIn("teacher");
    server.setHandler(4, 6, [](const QVariantMap&) {
        return sandbox::SandboxServer::listContext(
            {QVariantMap{{"id", 4}, {"name", "晨起"}, {"type", 2}, {"time_end", "0730"}}});
    });
    auto* screen = openResults();
    ASSERT_TRUE(waitUntil([] { return AlertPresenter::shareInstance().isVisible(); }));
    AlertView* alert = AlertPresenter::shareInstance().alertViews().value(0);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), "暂无考勤时间短,请先添加考勤时间段");
    waitForRequests(); // the classes arrive; the buckets never count
    EXPECT_EQ(screen->blockSuccess(), 1);
    alert->buttons().value(0)->click();
    ASSERT_TRUE(waitUntil([&] { return nav->viewControllers().size() == 1; }));
    for (const auto& request : server.receivedRequests()) {
        EXPECT_NE(request.json.value("command2").toInt(), 7);
    }
}

// A class named with its grade already ("一年级(1)班") reads once, after the school stage.
TEST(TeacherSearchResultRow, NamesTheGradeOnce)
{
    ClassCountCell cell;
    ClassCountsModel model;
    model.grade_name = QStringLiteral("一年级");
    model.class_name = QStringLiteral("一年级(1)班");
    model.grade_type_id = 1;
    model.be_late = 2;
    cell.setStatus(model);
    cell.setStudentStatus(0);
    QTextDocument shown;
    shown.setHtml(cell.classLabel()->text());
    EXPECT_EQ(shown.toPlainText().replace(QChar(0xA0), QLatin1Char(' ')),
              QStringLiteral("小一年级(1)班 ( 2 )"));
}

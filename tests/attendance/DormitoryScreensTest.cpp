// The dormitory screens against the in-process sandbox: the results by building and room,
// the query form's room loading and class comparison, the building and room choosers' round
// trips, and the parent's dormitory calendar.
#include "AttendanceQueryFixture.h"
#include "attendance/BuildingChooserScreen.h"
#include "attendance/BuildingTileCell.h"
#include "attendance/DormitoryBuildingList.h"
#include "attendance/DormitoryQueryScreen.h"
#include "attendance/DormitoryResultsScreen.h"
#include "attendance/ParentDormitoryAttendanceScreen.h"
#include "attendance/ParentDormitoryRoomCell.h"
#include "attendance/RoomChooserScreen.h"
#include "attendance/RoomTileCell.h"
#include "platform/RefreshControl.h"
#include "session/SelectionMarks.h"

#include <QSet>
#include <QThread>
#include <atomic>

using testsupport::waitUntil;

namespace
{

// Does nothing unless LUMAPOST_SHOTS names a directory, so ordinary runs write no files. The
// directory must already exist, as QPixmap::save does not create it. The short event loop lets
// pending layout and painting finish before the whole window, not just w, is grabbed.
void shot(QWidget* w, const char* name)
{
    const QString dir = qEnvironmentVariable("LUMAPOST_SHOTS");
    if (!dir.isEmpty()) {
        testsupport::processEventsFor(50);
        w->window()->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + ".png");
    }
}

// The scroll is not animated, so the row is already at the top when its cell is asked for.
TableViewCell* cellAt(TableView* table, int row)
{
    table->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::Top, false);
    return table->cellForRow(IndexPath{0, row});
}

// The model carries a class_id and nothing else, which is enough for comparing class choices and
// for asking for the rooms of classes.
std::shared_ptr<DetailClassModel> classWithId(const QString& id)
{
    return DetailClassModel::fromDictionary({{QStringLiteral("class_id"), id}});
}

// Keeps the order and any repeats of ids, so a test can pass the same classes in a different
// order.
TeacherSharedSelections::ClassList classes(const QStringList& ids)
{
    TeacherSharedSelections::ClassList list;
    for (const QString& id : ids) {
        list.append(classWithId(id));
    }
    return list;
}

// Sums the five state figures. toInt gives 0 for an empty or non-numeric label, so a total above
// zero proves that at least one label shows a real number.
int shownTotal(DormitoryResultsScreen* screen)
{
    int total = 0;
    for (int k = 0; k < 5; ++k) {
        total += screen->numberLabel(k)->text().toInt();
    }
    return total;
}

// Helpers that walk from the results through the query form to the building chooser and then the
// room chooser. Each hands back the screen now on top, or null if another one is there, so tests
// check the result before using it.
class DormitoryScreensTest : public AttendanceQueryFixture
{
protected:
    DormitoryResultsScreen* openResults()
    {
        auto* screen = push(new DormitoryResultsScreen);
        // Either view may appear: pages grouped by building, or a single view when the query
        // covers one room. Waiting for just one of them would time out on the other kind of
        // result. A timeout is recorded but the screen is still returned, so callers assert the
        // view they need.
        EXPECT_TRUE(waitUntil([&] { return screen->statePage(0) || screen->oneGradeView(0); }));
        waitForRequests();
        return screen;
    }

    // "筛选", then the room row; the building chooser once it is on top.
    BuildingChooserScreen* openBuildings(DormitoryResultsScreen* screen)
    {
        screen->navBarButtonItemAction(screen->rightBtnItem());
        auto* form = top<DormitoryQueryScreen>();
        EXPECT_TRUE(form);
        if (!form) {
            return nullptr;
        }
        // Row 3 of the form is the room row.
        screentest::click(cellAt(form->tableView(), 3));
        // The chooser may appear only after the rooms have been fetched, so this waits instead of
        // looking once.
        EXPECT_TRUE(waitUntil([&] { return top<BuildingChooserScreen>(); }));
        return top<BuildingChooserScreen>();
    }

    BuildingTileCell* buildingTile(BuildingChooserScreen* chooser, int i)
    {
        // An index past the end gives null, and qobject_cast passes null on, as it does for a tile
        // of another type.
        return qobject_cast<BuildingTileCell*>(chooser->collview()->tiles().value(i));
    }

    RoomChooserScreen* openRooms(BuildingChooserScreen* chooser, int i)
    {
        // Selects the building directly, since a click on the tile's select button would mark the
        // whole building instead of opening its rooms.
        chooser->didSelectItem(i);
        return top<RoomChooserScreen>();
    }

    // A building of the chooser with at least two rooms, and another one.
    static std::pair<int, int> twoBuildings(BuildingChooserScreen* chooser)
    {
        const auto& all = chooser->dormiModelArrays();
        int several = -1;
        // Stops at the first building with two or more rooms; several stays -1 if there is none.
        for (int i = 0; i < all.size() && several < 0; ++i) {
            several = all.at(i)->group.size() >= 2 ? i : -1;
        }
        // The second index just has to differ from the first: 0 gives {0, 1}, 2 gives {2, 0}. With
        // no match the result is {-1, 0}, so callers must check the first value before indexing
        // with it.
        return {several, several == 0 ? 1 : 0};
    }

    void tapRoom(RoomChooserScreen* rooms, int i)
    {
        auto* tile = rooms->collview()->tiles().value(i);
        // ASSERT returns from this helper alone, which is why it is void; the calling test carries
        // on after a missing tile.
        ASSERT_TRUE(tile);
        screentest::click(tile);
    }
};

TEST_F(DormitoryScreensTest, TeacherSeesRoomsGroupedByBuildingThenChoosesRoomsAcrossBuildings)
{
    logIn(QStringLiteral("teacher"));
    auto* screen = openResults();
    ASSERT_TRUE(screen->statePage(4)) << "several classes show rooms by building";
    // Rooms of a building come back apart; each building is still one group.
    QSet<QString> names;
    // A name met twice would mean that one building was split into two groups.
    for (const BuildingCountsModel& group : screen->statePage(4)->originalA()) {
        EXPECT_TRUE(group.group_name.endsWith(QStringLiteral("栋")));
        EXPECT_FALSE(names.contains(group.group_name)) << group.group_name.toStdString();
        names.insert(group.group_name);
    }
    EXPECT_GE(names.size(), 2);
    EXPECT_GT(shownTotal(screen), 0);
    screen->selectPage(4, false);
    screen->statePage(4)->toggleGroup(0);
    shot(screen, "dormi_results");

    auto* chooser = openBuildings(screen);
    ASSERT_TRUE(chooser);
    ASSERT_GE(chooser->dormiModelArrays().size(), 2);
    shot(chooser, "dormi_buildings");
    // The seed teacher's two classes board in two buildings.
    const int several = 1;
    // Both indexes rely on the check above that the chooser holds at least two buildings.
    const int other = 0;
    // One whole building by its select button; one room of another by its room chooser.
    screentest::click(buildingTile(chooser, other)->dormitorySelectBtn());
    auto* rooms = openRooms(chooser, several);
    ASSERT_TRUE(rooms);
    tapRoom(rooms, 0);
    shot(rooms, "dormi_rooms");
    // The right button confirms the rooms and must return to the same chooser object, whose tile
    // then shows the new count.
    rooms->navBarButtonItemAction(rooms->rightBtnItem());
    ASSERT_EQ(top<BuildingChooserScreen>(), chooser);
    const auto partly = chooser->dormiModelArrays().at(several);
    EXPECT_EQ(buildingTile(chooser, several)->numberLabel()->text(),
              QStringLiteral("1/%1").arg(partly->groupAllDromi));
    // One chosen room fills the building only if it has a single room: 1/1 checks the button, 1/3
    // leaves it clear.
    EXPECT_EQ(buildingTile(chooser, several)->dormitorySelectBtn()->isChecked(),
              partly->groupAllDromi == 1);

    // All rooms of one building plus the single room of the other: a building of 3 rooms gives 4.
    // Worked out while the chooser is still open, before the confirm below leaves it.
    const qsizetype expected = chooser->dormiModelArrays().at(other)->group.size() + 1;
    chooser->navBarButtonItemAction(chooser->rightBtnItem());
    auto* form = top<DormitoryQueryScreen>();
    ASSERT_TRUE(form);
    // Tested before the size is read, because the form can hold no room choice at all, which
    // differs from an empty list.
    ASSERT_TRUE(form->saveChooseDormi());
    EXPECT_EQ(form->saveChooseDormi()->size(), expected);
    form->seacherDorBtn();
    ASSERT_EQ(top<DormitoryResultsScreen>(), screen);
    waitForRequests();
    // Rooms of two buildings: two building groups on the pages that have any.
    QSet<QString> shown;
    // A building may appear on several state pages, so the set counts it once across all five.
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(screen->statePage(k));
        for (const auto& group : screen->statePage(k)->originalA()) {
            shown.insert(group.group_name);
        }
    }
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(screen->findChild<QLabel*>(QStringLiteral("dormiOrGradeLabel"))
                    ->text()
                    .contains(QStringLiteral("栋")));

    // Then one room only: the room's students, one swipe per student and bucket.
    auto* again = openBuildings(screen);
    ASSERT_TRUE(again) << "the rooms are known: the chooser opens at once";
    // The chooser opens with the earlier partial choice, so the effect of one click depends on
    // that state. Checking the button afterwards tells whether a second click is needed to end
    // with no rooms.
    again->chooseAllBtn()->click();
    if (again->chooseAllBtn()->isChecked()) {
        again->chooseAllBtn()->click(); // from every room to none
    }
    ASSERT_TRUE(DormitoryBuildingList::chosenRooms(again->dormiModelArrays()).isEmpty());
    auto* oneRoom = openRooms(again, 0);
    ASSERT_TRUE(oneRoom);
    tapRoom(oneRoom, 0);
    // Taken while the room chooser is still open; the label check after the search needs this
    // room's building and name.
    const auto room = oneRoom->dormiArray()->group.first();
    oneRoom->navBarButtonItemAction(oneRoom->rightBtnItem());
    again->navBarButtonItemAction(again->rightBtnItem());
    ASSERT_EQ(top<DormitoryQueryScreen>()->saveChooseDormi()->size(), 1);
    top<DormitoryQueryScreen>()->seacherDorBtn();
    waitForRequests();
    // A single room switches the results from building pages to the one-grade view.
    ASSERT_TRUE(screen->oneGradeView(0));
    EXPECT_GT(shownTotal(screen), 0);
    EXPECT_TRUE(screen->findChild<QLabel*>(QStringLiteral("dormiOrGradeLabel"))
                    ->text()
                    .contains(QStringLiteral("%1栋%2").arg(room->dom_name, room->name)));
    shot(screen, "dormi_one_room");
}

TEST_F(DormitoryScreensTest, LatestReplyWinsAFailureLeavesNoFiguresAndApartRoomsShareABuilding)
{
    logIn(QStringLiteral("teacher"));
    auto* screen = openResults();
    ASSERT_TRUE(screen->statePage(0));
    // Proves that there is a figure to clear; otherwise the empty label checked below would mean
    // nothing.
    ASSERT_FALSE(screen->numberLabel(4)->text().isEmpty());

    // The figures of the earlier request do not outlive a failed one.
    server.queueReplyText("not json");
    // The unparsable reply is queued first, so this request is the one that receives it and fails.
    screen->requestData();
    waitForRequests();
    testsupport::processEventsFor(50);
    EXPECT_EQ(screen->statePage(0), nullptr);
    EXPECT_TRUE(screen->numberLabel(4)->text().isEmpty());

    // Building 1's rooms come apart in the reply; an older day's slow reply comes last.
    const QString older = seed.schoolDays().first().toString(QStringLiteral("yyyy-MM-dd"));
    // The handler writes this while the test polls it, so it is atomic in case the two run on
    // different threads.
    std::atomic<int> seen{0};
    server.setHandler(4, 11, [&, older](const QVariantMap& request) {
        // Both sides use yyyy-MM-dd text, so a plain string comparison tells the two requests
        // apart.
        const bool old = request.value("context").toMap().value("date").toString() == older;
        if (old) {
            QThread::msleep(400);
        }
        // Counted after the sleep, so a count of 2 means the slow request has also got past its
        // delay.
        ++seen;
        QVariantList rows;
        // Building 1 comes first and last with building 2 between them, so grouping only
        // neighbouring rows would give three groups. Room ids come out as 1101, 2101 and 1102,
        // distinct although both buildings have a room 101.
        for (const auto& [dorm, room] : {std::pair{1, 101}, {2, 101}, {1, 102}}) {
            rows.append(QVariantMap{{"dorm_id", QString::number(dorm)},
                                    {"room_id", dorm * 1000 + room},
                                    {"room_name", QString::number(room)},
                                    {"be_late", old ? 50 : 7}});
        }
        return sandbox::SandboxServer::listContext(rows);
    });
    // Copies, so both queries carry the same buckets and classes even if the first call changes
    // what the screen holds.
    const auto buckets = screen->currentTimeIv();
    const auto classes = screen->saveClass();
    // The older day is asked for first and answered last; the second query must win although its
    // reply arrives earlier.
    screen->returnFilterResule(older, buckets, classes, {});
    screen->returnFilterResule(QDate::currentDate().toString("yyyy-MM-dd"), buckets, classes, {});
    ASSERT_TRUE(waitUntil([&] { return seen.load() == 2; }));
    waitForRequests();
    testsupport::processEventsFor(50);
    // Three rows of 7 late make 21; the older day's rows would make 3 × 50 = 150.
    EXPECT_EQ(screen->numberLabel(0)->text(), QStringLiteral("21"));
    const auto groups = screen->statePage(0)->originalA();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0).group_name, QStringLiteral("1栋"));
    EXPECT_EQ(groups.at(0).group.size(), 2);
}

TEST_F(DormitoryScreensTest, BackFromTheRoomChooserRestoresTheSameBuildingObject)
{
    logIn(QStringLiteral("teacher"));
    // The rooms of many classes, so that a building has several.
    bool loaded = false;
    // The holder must be filled before the chooser is pushed, since the test relies on both
    // showing the same building objects.
    AttendanceRequests::requestClassPermissionsAllDormitory(
        classes({"103", "104", "202", "203", "301", "302"}),
        [&](const AttendanceRequests::DormiGroupList& buildings) {
            DormitoryBuildingList::setShared(buildings);
            loaded = true;
        },
        {});
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    auto* chooser = push(new BuildingChooserScreen);
    const int b = twoBuildings(chooser).first;
    ASSERT_GE(b, 0);
    // Keeps the pointer itself, so the later check compares identity and not just equal contents.
    const auto building = chooser->dormiModelArrays().at(b);

    auto* rooms = openRooms(chooser, b);
    tapRoom(rooms, 0);
    tapRoom(rooms, 1);
    // The back button, unlike the right one, drops both taps.
    rooms->navBarButtonItemAction(rooms->backBtnItem());
    ASSERT_EQ(top<BuildingChooserScreen>(), chooser);
    // The building chooser and the holder still share one object, restored in place.
    EXPECT_EQ(DormitoryBuildingList::shared().at(b), building);
    EXPECT_EQ(DormitoryBuildingList::chosenCount(building), 0);

    // So the next tap of its select button takes effect on what the form will read.
    screentest::click(buildingTile(chooser, b)->dormitorySelectBtn());
    EXPECT_TRUE(DormitoryBuildingList::shared().at(b)->choose);
    EXPECT_EQ(buildingTile(chooser, b)->numberLabel()->text(),
              QStringLiteral("%1/%1").arg(building->groupAllDromi));

    // Back from the building chooser puts every mark back and answers nothing.
    bool answered = false;
    // Registered just before leaving, so any answer sent by the back button would set the flag.
    chooser->returnChooseDormi([&](const AttendanceRequests::RoomList&) { answered = true; });
    chooser->navBarButtonItemAction(chooser->backBtnItem());
    EXPECT_TRUE(DormitoryBuildingList::chosenRooms(DormitoryBuildingList::shared()).isEmpty());
    EXPECT_FALSE(answered);
}

TEST_F(DormitoryScreensTest, ClassChoicesAreComparedAsSets)
{
    struct Case {
        QStringList a;
        QStringList b;
        bool same;
    } cases[] = {
        {{"1", "4"}, {"2", "3"}, false}, // same count, same sum of ids
        {{"1", "4"}, {"4", "1"}, true},
        {{"1", "4"}, {"1", "4", "5"}, false},
        {{}, {}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DormitoryQueryScreen::sameClasses(classes(c.a), classes(c.b)), c.same)
            << c.a.join(',').toStdString() << " / " << c.b.join(',').toStdString();
    }

    // A new set with the same sum drops the rooms loaded for the old one.
    logIn(QStringLiteral("teacher"));
    // Puts the form in the state of having rooms loaded for classes 1 and 4: a present but empty
    // room choice, the equal flag set and one building in the holder. Each of these must be reset
    // by the new answer, or the checks below fail.
    auto* form = push(new DormitoryQueryScreen);
    form->setSaveChooseGrade(classes({"1", "4"}));
    form->setSaveChooseDormi(AttendanceRequests::RoomList{});
    form->setJuageEqualGrade(true);
    DormitoryBuildingList::setShared({std::make_shared<TeacherBuildingModel>()});
    // 1 + 4 and 2 + 3 both make 5 with two ids each, so comparing counts or sums would wrongly
    // keep the old rooms.
    form->chooseGradeAnswered(classes({"2", "3"}));
    EXPECT_FALSE(form->juageEqualGrade());
    EXPECT_FALSE(DormitoryBuildingList::isLoaded());
    EXPECT_FALSE(form->saveChooseDormi());
    EXPECT_EQ(form->tipsArrays().value(3), QStringLiteral("请选择宿舍"));
}

TEST_F(DormitoryScreensTest, RoomsKnownWithoutRoomsLoadedStillLoadsThem)
{
    logIn(QStringLiteral("teacher"));
    auto* screen = openResults();
    // A first query without rooms: the form is told the rooms are known, yet none are loaded.
    screen->returnFilterResule(screen->currentDate(), screen->currentTimeIv(), screen->saveClass(),
                               {});
    waitForRequests();
    // The precondition of the test: with rooms already in the holder, the chooser would open
    // without loading anything.
    ASSERT_FALSE(DormitoryBuildingList::isLoaded());
    auto* chooser = openBuildings(screen);
    ASSERT_TRUE(chooser);
    EXPECT_FALSE(chooser->collview()->tiles().isEmpty());
}

TEST_F(DormitoryScreensTest, ParentSeesRoomKeeperAndAMarkedMonth)
{
    // A bare controller takes the place of the contacts scene, and its object name lets the test
    // recognise it after the dial button is clicked.
    Storyboard::registerScene(
        QStringLiteral("Main"), QStringLiteral("ParentsContactsViewController"), [] {
            auto* contacts = new ViewController;
            contacts->setObjectName(QStringLiteral("ParentsContactsViewController"));
            return contacts;
        });
    logIn(QStringLiteral("parent")); // the seed parent's child boards
    auto* screen = push(new ParentDormitoryAttendanceScreen);
    waitForRequests();
    ASSERT_TRUE(screen->dormiInfo()) << "the seed parent's child boards";
    // A school day of the seed: its two dormitory swipes under the room row.
    const QDate day = seed.schoolDays().last();
    screen->calendarSelectDate(nullptr, day.toString(QStringLiteral("yyyy-MM-dd")));
    waitForRequests();
    // One room row plus the two swipes of that day.
    ASSERT_EQ(screen->tableView()->numberOfRows(0), 3);
    auto* roomRow = qobject_cast<ParentDormitoryRoomCell*>(cellAt(screen->tableView(), 0));
    ASSERT_TRUE(roomRow);
    EXPECT_EQ(roomRow->dormitoryNumberLabel()->text(),
              QStringLiteral("寝室:%1栋%2")
                  .arg(screen->dormiInfo()->dom_name, screen->dormiInfo()->room_name));
    EXPECT_TRUE(roomRow->teacherLabel()->text().startsWith(QStringLiteral("管理员:")));
    // The prefix is four characters long, so a longer text means that a keeper's name follows it.
    EXPECT_GT(roomRow->teacherLabel()->text().size(), 4);

    screen->calendarChangeMonth(nullptr, day);
    waitForRequests();
    EXPECT_FALSE(screen->dataSource().isEmpty()) << "a month of swipes has abnormal days";
    // Called twice, once before each picture, to show the calendar and then the day.
    screen->showCalendarButton();
    shot(screen, "dormi_parent_calendar");
    screen->showCalendarButton();
    shot(screen, "dormi_parent_day");

    roomRow->dialButton()->click();
    ASSERT_TRUE(nav->topViewController());
    // The dial button is expected to open the contacts scene, found here by the name given at
    // registration.
    EXPECT_EQ(nav->topViewController()->objectName(),
              QStringLiteral("ParentsContactsViewController"));
    // The registration is static and would outlast this test, so an empty builder replaces the one
    // set at the start.
    Storyboard::registerScene(QStringLiteral("Main"),
                              QStringLiteral("ParentsContactsViewController"), {});
}

} // namespace

/*
 * Adds a room row above the swipes of the daily attendance screen and reuses that screen's
 * calendar, requests and swipe rows. The room comes from a request of its own, which may be
 * answered before or after the day's swipes, so the row is drawn from whatever is held and redrawn
 * when the room arrives. The table's row numbers are therefore one ahead of the base class's swipe
 * indexes.
 */
#include "attendance/ParentDormitoryAttendanceScreen.h"

#include "attendance/AttendanceRequests.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"

#include <QPointer>

ParentDormitoryAttendanceScreen::ParentDormitoryAttendanceScreen(QWidget* parent)
    : ParentDailyAttendanceScreen(parent)
{
    setObjectName(QStringLiteral("GenearchDormitoryAttentanceViewController"));
}

void ParentDormitoryAttendanceScreen::viewDidLoad()
{
    getStudenInSchoolInfo();
    ParentDailyAttendanceScreen::viewDidLoad();
}

void ParentDormitoryAttendanceScreen::getStudenInSchoolInfo()
{
    AttendanceRequests::requestChildRoom(this,
                                         [this](const Result<ChildDormitoryPlaceModel>& room) {
                                             // A failed request keeps the room held before, if
                                             // there was one.
                                             if (!room.value) {
                                                 return;
                                             }
                                             m_dormiInfo = *room.value;
                                             // A day's swipes that came first drew the room row
                                             // without its room.
                                             if (tableView()) {
                                                 // The request starts before the base class builds
                                                 // the table, so the pointer can still be null here.
                                                 tableView()->reloadData();
                                             }
                                         });
}

int ParentDormitoryAttendanceScreen::numberOfRows(TableView* tableView, int section)
{
    const int swipes = ParentDailyAttendanceScreen::numberOfRows(tableView, section);
    // An empty day has no room row either, which leaves the table bare under the no-data picture.
    // Three swipes give four rows.
    return swipes == 0 ? 0 : swipes + 1;
}

TableViewCell* ParentDormitoryAttendanceScreen::cellForRow(TableView* tableView,
                                                           const IndexPath& indexPath)
{
    if (indexPath.row == 0) {
        auto* cell = ParentDormitoryRoomCell::dormitoryRoomCellWithTableView(tableView);
        // Until the room is known, a default model fills the row.
        cell->setStatus(m_dormiInfo.value_or(ChildDormitoryPlaceModel()));
        cell->setDelegate(this);
        return cell;
    }
    // Undoes the shift made by the room row: table row 3 is swipe 2.
    return ParentDailyAttendanceScreen::cellForRow(tableView,
                                                   IndexPath{indexPath.section, indexPath.row - 1});
}

void ParentDormitoryAttendanceScreen::dormitoryRoomCellDidDialButton(ParentDormitoryRoomCell* cell,
                                                                     QPushButton* button)
{
    Q_UNUSED(cell)
    Q_UNUSED(button)
    ViewController* contacts = Storyboard::instantiate(
        QStringLiteral("Main"), QStringLiteral("ParentsContactsViewController"));
    // Without a contacts screen or a navigation controller the button does nothing.
    if (contacts && navigationController()) {
        navigationController()->pushViewController(contacts, true);
    }
}

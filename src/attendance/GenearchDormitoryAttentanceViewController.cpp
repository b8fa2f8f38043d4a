/*
 * Puts a room row above the swipe rows that the base class supplies. The room and the swipes load
 * separately and may arrive in either order, so the room is kept in m_dormiInfo and the table is
 * drawn again when it comes. The row count and the cell lookup must agree on the one-row shift,
 * and a press of the room row's button opens the contacts screen.
 */
#include "attendance/GenearchDormitoryAttentanceViewController.h"

#include "attendance/JDNetWorkRequest.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"

#include <QPointer>

GenearchDormitoryAttentanceViewController::GenearchDormitoryAttentanceViewController(
    QWidget* parent)
    : GenearchDateViewController(parent)
{
    setObjectName(QStringLiteral("GenearchDormitoryAttentanceViewController"));
}

void GenearchDormitoryAttentanceViewController::viewDidLoad()
{
    // Asked for before the base sets up its screen, so the reply handler cannot take the table for
    // granted.
    getStudenInSchoolInfo();
    GenearchDateViewController::viewDidLoad();
}

void GenearchDormitoryAttentanceViewController::getStudenInSchoolInfo()
{
    JDNetWorkRequest::requestChildRoom(this,
                                       [this](const Result<StudentInSchoolDormiInfoModel>& room) {
                                           // Without a room in the reply, the earlier value and
                                           // the table stay as they are.
                                           if (!room.value) {
                                               return;
                                           }
                                           m_dormiInfo = *room.value;
                                           // A day's swipes that came first drew the room row
                                           // without its room.
                                           if (tableView()) {
                                               tableView()->reloadData();
                                           }
                                       });
}

int GenearchDormitoryAttentanceViewController::numberOfRows(TableView* tableView, int section)
{
    const int swipes = GenearchDateViewController::numberOfRows(tableView, section);
    // A day without swipes shows no room row either: 0 stays 0, while 3 swipes give 4 rows.
    return swipes == 0 ? 0 : swipes + 1;
}

TableViewCell* GenearchDormitoryAttentanceViewController::cellForRow(TableView* tableView,
                                                                     const IndexPath& indexPath)
{
    if (indexPath.row == 0) {
        auto* cell =
            GeneachDormiAttentanceTableViewCell::dormiAttentanceCellWithTableView(tableView);
        // Until the room arrives the row is filled from a default model, which also overwrites
        // what a reused cell showed before.
        cell->setStatus(m_dormiInfo.value_or(StudentInSchoolDormiInfoModel()));
        cell->setDelegate(this);
        return cell;
    }
    // Takes the room row off again: table row 3 is the base's row 2.
    return GenearchDateViewController::cellForRow(tableView,
                                                  IndexPath{indexPath.section, indexPath.row - 1});
}

void GenearchDormitoryAttentanceViewController::dormiAttentanceCellDidDialButton(
    GeneachDormiAttentanceTableViewCell* cell, QPushButton* button)
{
    Q_UNUSED(cell)
    Q_UNUSED(button)
    ViewController* contacts = Storyboard::instantiate(
        QStringLiteral("Main"), QStringLiteral("ParentsContactsViewController"));
    // Nothing opens if the storyboard gives no screen or this one is not in a navigation stack.
    if (contacts && navigationController()) {
        navigationController()->pushViewController(contacts, true);
    }
}

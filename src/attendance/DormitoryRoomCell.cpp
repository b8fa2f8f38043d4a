/*
 * Shows a room's name with its count for one attendance state, in the form "name ( count )". Since
 * the text is built from the stored model inside setStudentStatus, setStatus has to be called
 * first on each use of a cell, or the label shows the previous room.
 */
#include "attendance/DormitoryRoomCell.h"

#include "attendance/AttendanceLook.h"
#include "platform/TableView.h"

#include <QHBoxLayout>

DormitoryRoomCell::DormitoryRoomCell(QWidget* parent)
    : TableViewCell(QString::fromLatin1(kIdentifier), Style::Default, parent),
      m_showLabel(new QLabel(contentView()))
{
    m_showLabel->setObjectName(QStringLiteral("showLabel"));
    auto* row = new QHBoxLayout(contentView());
    row->setContentsMargins(36, 0, 12, 0);
    row->addWidget(m_showLabel);
    setAccessoryType(Accessory::DisclosureIndicator);
}

DormitoryRoomCell* DormitoryRoomCell::roomShowCellWithTableView(TableView* tableView)
{
    // The cast gives null both for no reusable cell and for one of another class; either way a new
    // cell is made.
    if (auto* cell = qobject_cast<DormitoryRoomCell*>(
            tableView->dequeueReusableCell(QString::fromLatin1(kIdentifier)))) {
        return cell;
    }
    return new DormitoryRoomCell;
}

void DormitoryRoomCell::setStudentStatus(int state)
{
    m_studentStatus = state;
    // The state is the index here, so the order matters: state 3 for room 201 with two missing
    // cards picks m_status.missing_card and gives "201 ( 2 )".
    const int counts[] = {m_status.be_late, m_status.leave_early, m_status.ask_for_leave,
                          m_status.missing_card, m_status.normal};
    if (state < 0 || state > 4) {
        return;
    }
    m_stuteName = QString::number(counts[state]);
    AttendanceLook::setColouredFromFirstSpace(
        m_showLabel, QStringLiteral("%1 ( %2 )").arg(m_status.room_name, m_stuteName));
}

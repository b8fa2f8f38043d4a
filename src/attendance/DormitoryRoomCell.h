#pragma once
// A room row of a dormitory state page: the room with its count in the page's state.
#include "attendance/RoomCountsModel.h"
#include "platform/TableViewCell.h"

#include <QLabel>

class TableView;

class DormitoryRoomCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "roomShowCell";

    explicit DormitoryRoomCell(QWidget* parent = nullptr);
    static DormitoryRoomCell* roomShowCellWithTableView(TableView* tableView);

    void setStatus(const RoomCountsModel& status) { m_status = status; }
    const RoomCountsModel& status() const { return m_status; }
    // Stores the page state and fills the label.
    void setStudentStatus(int state);
    QString stuteName() const { return m_stuteName; }
    QLabel* showLabel() const { return m_showLabel; }

private:
    RoomCountsModel m_status;
    int m_studentStatus = 0;
    QString m_stuteName;
    QLabel* m_showLabel;
};

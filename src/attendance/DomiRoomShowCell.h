#pragma once
// A room row of a dormitory state page: the room with its count in the page's state.
#include "attendance/TeacherSearchDormiModel.h"
#include "platform/TableViewCell.h"

#include <QLabel>

class TableView;

class DomiRoomShowCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "roomShowCell";

    explicit DomiRoomShowCell(QWidget* parent = nullptr);
    static DomiRoomShowCell* roomShowCellWithTableView(TableView* tableView);

    void setStatus(const TeacherSearchDormiModel& status) { m_status = status; }
    const TeacherSearchDormiModel& status() const { return m_status; }
    // Stores the page state and fills the label.
    void setStudentStatus(int state);
    QString stuteName() const { return m_stuteName; }
    QLabel* showLabel() const { return m_showLabel; }

private:
    TeacherSearchDormiModel m_status;
    int m_studentStatus = 0;
    QString m_stuteName;
    QLabel* m_showLabel;
};

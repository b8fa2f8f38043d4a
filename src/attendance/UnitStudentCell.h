#pragma once
// A student row of the one-unit view: name, swipe time, and buttons to locate the student's
// terminal and to call the student's contacts, each enabled only when there is something to
// locate or call.
#include "platform/TableViewCell.h"
#include "session/UnitStudentSwipeModel.h"

#include <QPushButton>
#include <functional>

class TableView;

class UnitStudentCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "attendanceOneGrade";
    // Kinds the cell reports: 0 locate, 1 call.
    using Block = std::function<void(int kind, const UnitStudentSwipeModel& student)>;

    explicit UnitStudentCell(QWidget* parent = nullptr);
    static UnitStudentCell* tableViewCell(TableView* tableView);

    void setState(const UnitStudentSwipeModel& state);
    const UnitStudentSwipeModel& state() const { return m_state; }
    void returnButton(Block block) { m_block = std::move(block); }

    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QPushButton* positionBtn() const { return m_positionBtn; }
    QPushButton* callBtn() const { return m_callBtn; }

private:
    UnitStudentSwipeModel m_state;
    Block m_block;
    QLabel* m_nameLabel;
    QLabel* m_timeLabel;
    QPushButton* m_positionBtn;
    QPushButton* m_callBtn;
};

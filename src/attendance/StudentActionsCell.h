#pragma once
// The row under an open student of the teacher's student lists: locate the terminal, call
// the parents.
#include "attendance/StudentSwipeModel.h"
#include "platform/TableViewCell.h"

#include <QPushButton>
#include <functional>

class TableView;

class StudentActionsCell : public TableViewCell
{
    Q_OBJECT
public:
    // Action codes: 0 locate, 1 call.
    using ActionBlock = std::function<void(int action, const StudentSwipeModel& state)>;

    explicit StudentActionsCell(QWidget* parent = nullptr);
    static StudentActionsCell* listCellWithTableView(TableView* tableView);

    StudentSwipeModel state() const { return m_state; }
    // The buttons follow the record: locate needs a terminal, call more than two characters
    // of phone text. A reused row is set again both ways.
    void setState(const StudentSwipeModel& state);
    void returnButtonTheTypeAndStateBlock(ActionBlock block) { m_block = std::move(block); }

    QPushButton* locationButton() const { return m_locationButton; }
    QPushButton* contactsGenearButton() const { return m_contactsGenearButton; }

protected:
    void layoutSubviews() override;

private:
    StudentSwipeModel m_state;
    ActionBlock m_block;
    QPushButton* m_locationButton;
    QPushButton* m_contactsGenearButton;
};

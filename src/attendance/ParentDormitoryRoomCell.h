/*
 * Declares the room row and the interface through which it reports its button. The row keeps a
 * copy of the model it shows and leaves the reaction to a click to its delegate, so it needs no
 * knowledge of navigation.
 */
#pragma once
// The first row of the parent's dormitory day: the child's room and its keeper, with a button
// that opens the parent's contacts.
#include "attendance/ChildDormitoryPlaceModel.h"
#include "platform/TableViewCell.h"

#include <QLabel>
#include <QPushButton>

class TableView;
class ParentDormitoryRoomCell;

// Implemented by the owner of the table; the call carries the cell and the button that was
// clicked.
class ParentDormitoryRoomCellDelegate
{
public:
    virtual ~ParentDormitoryRoomCellDelegate() = default;
    virtual void dormitoryRoomCellDidDialButton(ParentDormitoryRoomCell* cell,
                                                QPushButton* button) = 0;
};

class ParentDormitoryRoomCell : public TableViewCell
{
    Q_OBJECT
public:
    // The constructor and the dequeue call both use this key; if they differed, kept rows would
    // not be found again.
    static constexpr const char* kIdentifier = "geneachDormiAttentanceCell";

    explicit ParentDormitoryRoomCell(QWidget* parent = nullptr);
    static ParentDormitoryRoomCell* dormitoryRoomCellWithTableView(TableView* tableView);

    void setStatus(const ChildDormitoryPlaceModel& status);
    const ChildDormitoryPlaceModel& status() const { return m_status; }
    void setDelegate(ParentDormitoryRoomCellDelegate* delegate) { m_delegate = delegate; }

    QPushButton* dialButton() const { return m_dialButton; }
    QLabel* dormitoryNumberLabel() const { return m_dormitoryNumberLabel; }
    QLabel* teacherLabel() const { return m_teacherLabel; }

private:
    void dialTeacher();

    ChildDormitoryPlaceModel m_status;
    // Not owned and not cleared by the cell, so the delegate must outlive it or be reset with
    // setDelegate(nullptr).
    ParentDormitoryRoomCellDelegate* m_delegate = nullptr;
    QPushButton* m_dialButton;
    QLabel* m_dormitoryNumberLabel;
    QLabel* m_teacherLabel;
};

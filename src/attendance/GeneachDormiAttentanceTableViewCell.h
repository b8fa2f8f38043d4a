/*
 * Declares a table cell that keeps its own copy of a room model and reports its dial button to a
 * delegate. The table's owner gets a cell from the static function, then gives it a status and a
 * delegate, and so decides itself what a press does.
 */
#pragma once
// The first row of the parent's dormitory day: the child's room and its keeper, with a button
// that opens the parent's contacts.
#include "attendance/StudentInSchoolDormiInfoModel.h"
#include "platform/TableViewCell.h"

#include <QLabel>
#include <QPushButton>

class TableView;
// Declared early because the delegate's method names the cell class before its definition.
class GeneachDormiAttentanceTableViewCell;

class GeneachDormiAttentanceTableViewCellDelegate
{
public:
    virtual ~GeneachDormiAttentanceTableViewCellDelegate() = default;
    virtual void dormiAttentanceCellDidDialButton(GeneachDormiAttentanceTableViewCell* cell,
                                                  QPushButton* button) = 0;
};

class GeneachDormiAttentanceTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "geneachDormiAttentanceCell";

    explicit GeneachDormiAttentanceTableViewCell(QWidget* parent = nullptr);
    static GeneachDormiAttentanceTableViewCell*
    dormiAttentanceCellWithTableView(TableView* tableView);

    void setStatus(const StudentInSchoolDormiInfoModel& status);
    // Refers to the cell's own copy, so the contents change with the next setStatus.
    const StudentInSchoolDormiInfoModel& status() const { return m_status; }
    void setDelegate(GeneachDormiAttentanceTableViewCellDelegate* delegate)
    {
        m_delegate = delegate;
    }

    QPushButton* dialButton() const { return m_dialButton; }
    QLabel* dormitoryNumberLabel() const { return m_dormitoryNumberLabel; }
    QLabel* teacherLabel() const { return m_teacherLabel; }

private:
    void dialTeacher();

    StudentInSchoolDormiInfoModel m_status;
    // Not owned: the cell never deletes it, so the delegate must outlive its use here. Null until
    // setDelegate is called.
    GeneachDormiAttentanceTableViewCellDelegate* m_delegate = nullptr;
    QPushButton* m_dialButton;
    QLabel* m_dormitoryNumberLabel;
    QLabel* m_teacherLabel;
};

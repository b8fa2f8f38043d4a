#pragma once
// The one-line row of the attendance query forms (and of the compose screen): one label.
#include "platform/TableViewCell.h"

#include <QLabel>

class TableView;

class LabelRowCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit LabelRowCell(QWidget* parent = nullptr);

    // A kept row of the table, or a new one.
    static LabelRowCell* attendanceHomeCellWithTableView(TableView* tableView);

    QLabel* showLabel() const { return m_showLabel; }

protected:
    void layoutSubviews() override;

private:
    QLabel* m_showLabel;
};

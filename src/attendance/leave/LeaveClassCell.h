#pragma once
// One class of an open grade in the leave chooser: grade and class name.
#include "platform/TableViewCell.h"
#include "session/DetailClassModel.h"

#include <memory>

class TableView;

class LeaveClassCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("AskForLeaveChooseClassCell"); }

    explicit LeaveClassCell(QWidget* parent = nullptr);
    static LeaveClassCell* askForLeaveChooseClassCellWithTableView(TableView* tableView);

    void setStatus(std::shared_ptr<DetailClassModel> status);
    QLabel* gradeNameLabel() { return textLabel(); }

private:
    std::shared_ptr<DetailClassModel> m_status;
};

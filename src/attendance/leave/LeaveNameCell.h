#pragma once
// The one-line name row of the leave forms: the child's or the chosen student's name, with an
// arrow when the row opens a chooser.
#include "platform/TableViewCell.h"

class QLabel;
class TableView;

class LeaveNameCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("AskGenearchInStudentNameTableViewCell"); }

    explicit LeaveNameCell(QWidget* parent = nullptr);
    static LeaveNameCell* AskGenearchInStudentNameCellWithTableView(TableView* tableView);

    QString studentName() const { return m_studentName; }
    void setStudentName(const QString& name);
    bool hiddenArrow() const { return m_hiddenArrow; }
    void setHiddenArrow(bool hidden);
    QLabel* studentNameLabel() const { return m_studentNameLabel; }

private:
    QString m_studentName;
    bool m_hiddenArrow = false;
    QLabel* m_studentNameLabel = nullptr;
};

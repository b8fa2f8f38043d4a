#pragma once
// A class row of a daily state page: the class with its count in the page's state.
#include "attendance/ClassCountsModel.h"
#include "platform/TableViewCell.h"

class TableView;

class ClassCountCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "searchResult";

    explicit ClassCountCell(QWidget* parent = nullptr);
    static ClassCountCell* resultCellWithTableView(TableView* tableView);

    void setStatus(const ClassCountsModel& status) { m_status = status; }
    const ClassCountsModel& status() const { return m_status; }
    // Stores the page state and fills the label.
    void setStudentStatus(int state);
    QString stuteName() const { return m_stuteName; }
    QLabel* classLabel() const { return m_classLabel; }

    // The one-character prefix of a class row by grade type.
    static QString gradePrefix(int gradeTypeId);

private:
    ClassCountsModel m_status;
    int m_studentStatus = 0;
    QString m_stuteName;
    QLabel* m_classLabel;
};

#pragma once
// One found student of a name search: the name and the class (or room).
#include "platform/TableViewCell.h"

#include <QLabel>

class TableView;

class NameSearchResultCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit NameSearchResultCell(QWidget* parent = nullptr);
    static NameSearchResultCell* listNameCellWithTableView(TableView* tableView);

    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* classNameLabel() const { return m_classNameLabel; }

protected:
    void layoutSubviews() override;

private:
    QLabel* m_nameLabel;
    QLabel* m_classNameLabel;
};

#pragma once
// The row that shows the teacher's custom groups as a two-column grid of check-box buttons and
// reports the ticked groups (their indexes) after each tap.
#include "messages/CustomGroupModel.h"
#include "platform/TableViewCell.h"

#include <functional>

class CustomGroupButton;
class TableView;

class CustomGroupTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    using SelectBlock = std::function<void(const QList<int>& indexes)>;

    static QString identifier() { return QStringLiteral("CustomGroupTableViewCell"); }
    explicit CustomGroupTableViewCell(QWidget* parent = nullptr);
    // A free cell of the table, or a new one.
    static CustomGroupTableViewCell* customGroupCellWithTableView(TableView* tableView);

    QList<std::shared_ptr<CustomGroupModel>> customGroupModels() const { return m_models; }
    // Lays out one button per group; the buttons of an earlier layout are removed first, so
    // each group has one button and a tap reports each index once.
    void setCustomGroupModels(const QList<std::shared_ptr<CustomGroupModel>>& models);
    // The bottom edge of the last button; 0 without groups.
    qreal maxHeight() const { return m_maxHeight; }
    void returnSelectGroups(SelectBlock block) { m_block = std::move(block); }

    QList<CustomGroupButton*> buttons() const { return m_buttons; }
    void buttonClick(CustomGroupButton* button);

private:
    QList<std::shared_ptr<CustomGroupModel>> m_models;
    QList<CustomGroupButton*> m_buttons;
    qreal m_maxHeight = 0;
    SelectBlock m_block;
};

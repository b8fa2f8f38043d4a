#pragma once
// A pupil's row of the school lists and the search ("mapLocationListUserInfoCellIdentifier":
// name, IMEI, study type, class, address) or the function row under it
// ("mapLocationListUserFunctionCellIdentifier": call 1, locate 2, attendance 3, footprints 4;
// the settings button 5 stays hidden).
#include "location/model/ChildrenModel.h"
#include "platform/TableViewCell.h"

#include <functional>

class Button;
class QLabel;
class TableView;

class MapLocationUserCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char* kInfoIdentifier = "mapLocationListUserInfoCellIdentifier";
    static constexpr const char* kFunctionIdentifier = "mapLocationListUserFunctionCellIdentifier";
    static constexpr int kInfoHeight = 100;
    static constexpr int kFunctionHeight = 50;

    explicit MapLocationUserCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    void cellWithChildName(const QString& name, const QString& imei, const QString& studyType,
                           const QString& classText, const QString& address);
    void functionBtnActionWithBlock(std::function<void(int code)> block)
    {
        m_functionBlock = std::move(block);
    }
    Button* functionButton(int code) const;

    // The two row kinds on a table.
    static void registerCells(TableView* tableView);
    // Opens, moves or closes the function row (a none in rows) for a tap on row `tapped`;
    // returns where it now stands, -1 when closed.
    static int toggleFunctionRow(QList<ChildrenModelPtr>& rows, int open, int tapped);
    // The cell of a row: the function row for the pupil above it, or a pupil's row.
    using FunctionBlock = std::function<void(int code, const ChildrenModelPtr& model)>;
    static TableViewCell* cellFor(TableView* tableView, const QList<ChildrenModelPtr>& rows,
                                  int row, int functionRow, FunctionBlock onFunction);
    QLabel* nameLabel() const { return m_name; }
    QLabel* classLabel() const { return m_class; }

protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_name = nullptr;
    QLabel* m_imei = nullptr;
    QLabel* m_studyType = nullptr;
    QLabel* m_class = nullptr;
    QLabel* m_address = nullptr;
    QList<Button*> m_buttons;
    std::function<void(int)> m_functionBlock;
};

#pragma once
// A swipe row of the parent's day: the bucket's name, the swipe time, the result and a button
// that opens the map.
#include "attendance/ParentSwipeModel.h"
#include "platform/TableViewCell.h"

#include <QPushButton>
#include <functional>

class TableView;

class ParentSwipeCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "genearchCheckCell";
    using Block = std::function<void(const ParentSwipeModel& model)>;

    explicit ParentSwipeCell(QWidget* parent = nullptr);
    static ParentSwipeCell* checkDateCellWithTableView(TableView* tableView);

    void setStatus(const ParentSwipeModel& status);
    const ParentSwipeModel& status() const { return m_status; }
    void checkDateCellBlock(Block block) { m_block = std::move(block); }

    QLabel* timeFrameLabel() const { return m_timeFrameLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* stateLabel() const { return m_stateLabel; }
    QPushButton* mapLocationButton() const { return m_mapLocationButton; }

private:
    ParentSwipeModel m_status;
    Block m_block;
    QLabel* m_timeFrameLabel;
    QLabel* m_timeLabel;
    QLabel* m_stateLabel;
    QPushButton* m_mapLocationButton;
};

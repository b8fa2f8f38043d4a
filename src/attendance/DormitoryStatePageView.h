#pragma once
// One state page of the dormitory results for several rooms: buildings as sections that open
// and close on a tap of their header, rooms as rows with their count in the page's state, and
// an optional whole-school header.
#include "attendance/BuildingCountsModel.h"
#include "attendance/DormitoryRoomCell.h"
#include "attendance/GroupedStateResultView.h"

class DormitoryStatePageView : public GroupedStateResultView<RoomCountsModel, DormitoryRoomCell>
{
    Q_OBJECT
public:
    explicit DormitoryStatePageView(QWidget* parent = nullptr);

    void returnRefrsh(std::function<void()> block) { setPullDownBlock(std::move(block)); }
    void stopPullDown() { endPullDown(); }

protected:
    DormitoryRoomCell* dequeueCell(TableView* tableView) override;
};

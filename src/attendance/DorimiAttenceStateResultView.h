#pragma once
// One state page of the dormitory results for several rooms: buildings as sections that open
// and close on a tap of their header, rooms as rows with their count in the page's state, and
// an optional whole-school header.
#include "attendance/DomiRoomShowCell.h"
#include "attendance/GroupedStateResultView.h"
#include "attendance/TeacherSearchDormiGroupModel.h"

class DorimiAttenceStateResultView
    : public GroupedStateResultView<TeacherSearchDormiModel, DomiRoomShowCell>
{
    Q_OBJECT
public:
    explicit DorimiAttenceStateResultView(QWidget* parent = nullptr);

    void returnRefrsh(std::function<void()> block) { setPullDownBlock(std::move(block)); }
    void stopPullDown() { endPullDown(); }

protected:
    DomiRoomShowCell* dequeueCell(TableView* tableView) override;
};

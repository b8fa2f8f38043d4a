#pragma once
// One state page of the daily results for several classes: grades as sections that open and
// close on a tap of their header, classes as rows with their count in the page's state, and
// an optional whole-school header.
#include "attendance/ClassCountCell.h"
#include "attendance/GroupedStateResultView.h"

class DailyStatePageView : public GroupedStateResultView<ClassCountsModel, ClassCountCell>
{
    Q_OBJECT
public:
    explicit DailyStatePageView(QWidget* parent = nullptr);

    void returnRefresh(std::function<void()> block) { setPullDownBlock(std::move(block)); }
    void stopRefresh() { endPullDown(); }

protected:
    ClassCountCell* dequeueCell(TableView* tableView) override;
};

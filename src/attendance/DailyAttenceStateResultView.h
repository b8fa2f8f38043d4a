#pragma once
// One state page of the daily results for several classes: grades as sections that open and
// close on a tap of their header, classes as rows with their count in the page's state, and
// an optional whole-school header.
#include "attendance/GroupedStateResultView.h"
#include "attendance/TeacherSearchResultTableViewCell.h"

class DailyAttenceStateResultView
    : public GroupedStateResultView<TeacherSearchModel, TeacherSearchResultTableViewCell>
{
    Q_OBJECT
public:
    explicit DailyAttenceStateResultView(QWidget* parent = nullptr);

    void returnRefresh(std::function<void()> block) { setPullDownBlock(std::move(block)); }
    void stopRefresh() { endPullDown(); }

protected:
    TeacherSearchResultTableViewCell* dequeueCell(TableView* tableView) override;
};

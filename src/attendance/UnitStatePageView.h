#pragma once
// One state's page of the results for a single class: the students of that state, each with
// call and locate buttons, and the pull-down refresh. The owner dials, opens the map and
// requests again.
#include "attendance/RefreshTablePage.h"
#include "session/UnitStudentSwipeModel.h"

#include <functional>

class UnitStatePageView : public RefreshTablePage
{
    Q_OBJECT
public:
    // Kinds reported to the owner: 0 call, 1 locate.
    using Block = std::function<void(int kind, const UnitStudentSwipeModel& student)>;

    explicit UnitStatePageView(QWidget* parent = nullptr);

    // Stores the students; a non-empty list removes the empty-list picture for good.
    void setStatus(const QList<UnitStudentSwipeModel>& status);
    const QList<UnitStudentSwipeModel>& status() const { return m_status; }
    void returnDidbuttonType(Block block) { m_block = std::move(block); }
    void ReturnRefresh(std::function<void()> block) { setPullDownBlock(std::move(block)); }
    void stopRefresh() { endPullDown(); }

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

private:
    QList<UnitStudentSwipeModel> m_status;
    Block m_block;
};

#pragma once
// One state's page of the results for a single class: the students of that state, each with
// call and locate buttons, and the pull-down refresh. The owner dials, opens the map and
// requests again.
#include "platform/TableView.h"
#include "session/AttenceOneGradeStateModel.h"

#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/ImageView.h"

class AttenceOneGradeView : public QWidget, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // Kinds reported to the owner: 0 call, 1 locate.
    using Block = std::function<void(int kind, const AttenceOneGradeStateModel& student)>;

    explicit AttenceOneGradeView(QWidget* parent = nullptr);

    // Stores the students; a non-empty list removes the empty-list picture for good.
    void setStatus(const QList<AttenceOneGradeStateModel>& status);
    const QList<AttenceOneGradeStateModel>& status() const { return m_status; }
    void returnDidbuttonType(Block block) { m_block = std::move(block); }
    void ReturnRefresh(std::function<void()> block) { m_refreshblock = std::move(block); }
    void stopRefresh();

    TableView* tableView() const { return m_tableView; }
    bool isEmptyImageShown() const { return m_tempImageView != nullptr; }

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<AttenceOneGradeStateModel> m_status;
    Block m_block;
    std::function<void()> m_refreshblock;
    TableView* m_tableView;
    QPointer<ImageView> m_tempImageView;
};

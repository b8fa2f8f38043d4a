#pragma once
// The header of one student in the teacher's student lists: name, class (or room) and the
// attendance state; a tap anywhere on it opens or closes the student's row.
#include "attendance/StudentSwipeModel.h"

#include <QLabel>
#include <QWidget>
#include <functional>

class TableView;

class StudentListHeaderView : public QWidget
{
    Q_OBJECT
public:
    // resultTableHeadView:didClickheadView:didSection: of the list screen.
    using TapBlock = std::function<void(StudentListHeaderView* view, int section)>;

    explicit StudentListHeaderView(QWidget* parent = nullptr);
    // A new header: the table keeps no reusable header views.
    static StudentListHeaderView* listingNameHeaderViewWithTableView(TableView* tableView);

    StudentSwipeModel status() const { return m_status; }
    void setStatus(const StudentSwipeModel& status);
    int section() const { return m_section; }
    void setSection(int section) { m_section = section; }
    void setDelegate(TapBlock block) { m_tap = std::move(block); }

    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* classLabel() const { return m_classLabel; }
    QLabel* stateLabel() const { return m_stateLabel; }

    void tapHeaderView();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    StudentSwipeModel m_status;
    int m_section = 0;
    TapBlock m_tap;
    QLabel* m_nameLabel;
    QLabel* m_classLabel;
    QLabel* m_stateLabel;
};

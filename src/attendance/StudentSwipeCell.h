#pragma once
// One swipe record of a student's day: the bucket, the swipe time and the state, with locate
// and call buttons.
#include "attendance/StudentSwipeModel.h"
#include "platform/TableViewCell.h"

#include <QLabel>
#include <QPushButton>
#include <functional>

class TableView;

class StudentSwipeCell : public TableViewCell
{
    Q_OBJECT
public:
    // Action codes: 0 locate, 1 call.
    using ActionBlock = std::function<void(int action, const StudentSwipeModel& status)>;

    explicit StudentSwipeCell(QWidget* parent = nullptr);
    static StudentSwipeCell* listNameCellWithTableView(TableView* tableView);

    StudentSwipeModel status() const { return m_status; }
    void setStatus(const StudentSwipeModel& status);
    void returnButtonType(ActionBlock block) { m_block = std::move(block); }
    // The terminal's IMEI of a day record: whichever of the two keys the reply filled.
    static qint64 terminalImei(const StudentSwipeModel& status);

    QLabel* TimeIvName() const { return m_timeIvName; }
    QLabel* timeIvNumber() const { return m_timeIvNumber; }
    QLabel* indetity() const { return m_indetity; }
    QPushButton* positonButton() const { return m_positonButton; }
    QPushButton* callButton() const { return m_callButton; }

protected:
    void layoutSubviews() override;

private:
    StudentSwipeModel m_status;
    ActionBlock m_block;
    QLabel* m_timeIvName;
    QLabel* m_timeIvNumber;
    QLabel* m_indetity;
    QPushButton* m_positonButton;
    QPushButton* m_callButton;
};

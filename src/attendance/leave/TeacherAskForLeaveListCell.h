#pragma once
// One note in the teacher's leave lists: the student, when the note was written, and an icon
// for its status.
#include "attendance/GenearchAskForLeaveListModel.h"
#include "platform/TableViewCell.h"

#include <memory>

class QLabel;
class TableView;

class TeacherAskForLeaveListCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("TeacherAskForLeaveListCell"); }

    explicit TeacherAskForLeaveListCell(QWidget* parent = nullptr);
    static TeacherAskForLeaveListCell*
    teacherAskForLeaveListCellWithTableView(TableView* tableView);

    void setStatusModel(std::shared_ptr<GenearchAskForLeaveListModel> note);
    const std::shared_ptr<GenearchAskForLeaveListModel>& statusModel() const
    {
        return m_statusModel;
    }

    QLabel* stateIconImageView() const { return m_stateIconImageView; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }
    // The name of the status picture shown ("leavenote_icon", "pass", "nopass").
    QString stateIconName() const { return m_stateIconName; }

private:
    std::shared_ptr<GenearchAskForLeaveListModel> m_statusModel;
    QLabel* m_stateIconImageView = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QString m_stateIconName;
};

#pragma once
// One note in the teacher's leave lists: the student, when the note was written, and an icon
// for its status.
#include "attendance/LeaveNoteModel.h"
#include "platform/TableViewCell.h"

#include <memory>

class QLabel;
class TableView;

class TeacherLeaveCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("TeacherAskForLeaveListCell"); }

    explicit TeacherLeaveCell(QWidget* parent = nullptr);
    static TeacherLeaveCell* teacherAskForLeaveListCellWithTableView(TableView* tableView);

    void setStatusModel(std::shared_ptr<LeaveNoteModel> note);
    const std::shared_ptr<LeaveNoteModel>& statusModel() const { return m_statusModel; }

    QLabel* stateIconImageView() const { return m_stateIconImageView; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }
    // The name of the status picture shown ("leavenote_icon", "pass", "nopass").
    QString stateIconName() const { return m_stateIconName; }

private:
    std::shared_ptr<LeaveNoteModel> m_statusModel;
    QLabel* m_stateIconImageView = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QString m_stateIconName;
};

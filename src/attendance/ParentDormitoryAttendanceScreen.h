#pragma once
// The parent's view of the chosen child's dormitory attendance: the child's room and keeper
// above one day's dormitory swipes, and the month calendar panel with the abnormal days
// marked. The room row opens the parent's contacts.
#include "attendance/ChildDormitoryPlaceModel.h"
#include "attendance/ParentDailyAttendanceScreen.h"
#include "attendance/ParentDormitoryRoomCell.h"

#include <optional>

class ParentDormitoryAttendanceScreen : public ParentDailyAttendanceScreen,
                                        public ParentDormitoryRoomCellDelegate
{
    Q_OBJECT
public:
    explicit ParentDormitoryAttendanceScreen(QWidget* parent = nullptr);

    int attendanceType() const override { return 2; }
    int unreadMessageType() const override { return 0; }
    QString screenTitle() const override { return QStringLiteral("宿舍考勤"); }

    std::optional<ChildDormitoryPlaceModel> dormiInfo() const { return m_dormiInfo; }
    void getStudenInSchoolInfo();

    // Row 0 is the room row whenever the day has swipes; swipe k is row k + 1.
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void dormitoryRoomCellDidDialButton(ParentDormitoryRoomCell* cell,
                                        QPushButton* button) override;

protected:
    void viewDidLoad() override;

private:
    std::optional<ChildDormitoryPlaceModel> m_dormiInfo;
};

#pragma once
// The building chooser of the dormitory query form: one tile per building with its chosen
// rooms, a select-all for every building, and the room chooser behind each tile. It marks the
// holder's buildings in place; "完成" keeps the marks and answers the chosen rooms, the back
// button puts back the marks found on entry.
#include "attendance/DormitoryBuildingList.h"
#include "attendance/DormitoryTileGrid.h"
#include "ui/BaseScreen.h"

#include <QPushButton>
#include <functional>

class BuildingChooserScreen : public BaseScreen
{
    Q_OBJECT
public:
    using ChooseBlock = std::function<void(const AttendanceRequests::RoomList& rooms)>;

    explicit BuildingChooserScreen(QWidget* parent = nullptr);
    ~BuildingChooserScreen() override;

    void returnChooseDormi(ChooseBlock block) { m_block = std::move(block); }

    DormitoryTileGrid* collview() const { return m_collview; }
    QPushButton* chooseAllBtn() const { return m_chooseAllBtn; }
    const DormitoryBuildingList::Buildings& dormiModelArrays() const { return m_dormiModelArrays; }

    void chooseAllbtn();
    // Opens the rooms of building row.
    void didSelectItem(int row);
    // The room chooser's "完成": judge select-all again and redraw.
    void refreshe();
    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

private:
    void judgeSelectAllButton();
    void reloadData();

    DormitoryBuildingList::Buildings m_dormiModelArrays;
    DormitoryBuildingList::Buildings m_saveLastChooseDormiModel;
    int m_tempRow = 0;
    ChooseBlock m_block;
    QWidget* m_headView = nullptr;
    QPushButton* m_chooseAllBtn = nullptr;
    DormitoryTileGrid* m_collview = nullptr;
};

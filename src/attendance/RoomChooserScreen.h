#pragma once
// The room chooser of one building: a tile per room that flips its mark, and a select-all for
// the building. "完成" keeps the marks and asks the building chooser to redraw; the back
// button puts back the marks the building had on entry.
#include "attendance/DormitoryBuildingList.h"
#include "attendance/DormitoryTileGrid.h"
#include "ui/BaseScreen.h"

#include <QPushButton>

class RoomChooserScreen : public BaseScreen
{
    Q_OBJECT
public:
    explicit RoomChooserScreen(QWidget* parent = nullptr);

    void setDormiArray(const DormitoryBuildingList::Building& building) { m_dormiArray = building; }
    DormitoryBuildingList::Building dormiArray() const { return m_dormiArray; }
    void setIndex(int index) { m_index = index; }

    DormitoryTileGrid* collview() const { return m_collview; }
    QPushButton* chooseAllbtn() const { return m_chooseAllbtn; }

    void didSelectItem(int row);
    void chooseAllDorBtn();
    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;

private:
    void juageAllSelect();
    void reloadData();

    DormitoryBuildingList::Building m_dormiArray;
    int m_index = 0;
    DormitoryBuildingList::Building m_saveLastChooseDormiArrays;
    QPushButton* m_chooseAllbtn = nullptr;
    DormitoryTileGrid* m_collview = nullptr;
};

#pragma once
// The room chooser of one building: a tile per room that flips its mark, and a select-all for
// the building. "完成" keeps the marks and asks the building chooser to redraw; the back
// button puts back the marks the building had on entry.
#include "attendance/DormiBuildingList.h"
#include "attendance/DormitoryTileGrid.h"
#include "ui/BaseViewController.h"

#include <QPushButton>

class ChooseDormitoryViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit ChooseDormitoryViewController(QWidget* parent = nullptr);

    void setDormiArray(const DormiBuildingList::Building& building) { m_dormiArray = building; }
    DormiBuildingList::Building dormiArray() const { return m_dormiArray; }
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

    DormiBuildingList::Building m_dormiArray;
    int m_index = 0;
    DormiBuildingList::Building m_saveLastChooseDormiArrays;
    QPushButton* m_chooseAllbtn = nullptr;
    DormitoryTileGrid* m_collview = nullptr;
};

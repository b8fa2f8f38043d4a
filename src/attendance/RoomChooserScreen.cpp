/*
 * Edits the room marks of one building in place, with the grid and the select-all button as two
 * views of the same marks. viewDidLoad copies the building's marks before a tap can change them;
 * tile taps and select-all then write straight into the live building and rebuild the grid.
 * Leaving with the back button restores the marks from that copy, and leaving with the right
 * button keeps them and posts a notification. The building has to be set before viewDidLoad runs,
 * because the copy and the first fill are both taken there.
 */
#include "attendance/RoomChooserScreen.h"

#include "attendance/DormitoryChooserHead.h"
#include "attendance/RoomTileCell.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QVBoxLayout>

RoomChooserScreen::RoomChooserScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("ChooseDormitoryViewController"));
}

void RoomChooserScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(
        DormitoryChooserHead::make(this, QStringLiteral("chooseAllbtn"), &m_chooseAllbtn));
    connect(m_chooseAllbtn, &QPushButton::clicked, this, [this] { chooseAllDorBtn(); });
    m_collview = new DormitoryTileGrid([](int) { return QSize(60, 53); }, this);
    layout->addWidget(m_collview, 1);

    setRightItemTitle(QStringLiteral("完成"));
    setTitle(QStringLiteral("选择宿舍"));
    DormitoryChooserHead::setSelected(m_chooseAllbtn, m_dormiArray && m_dormiArray->choose);
    m_saveLastChooseDormiArrays = DormitoryBuildingList::copy(m_dormiArray);
    reloadData();
}

void RoomChooserScreen::reloadData()
{
    const int count = m_dormiArray ? int(m_dormiArray->group.size()) : 0;
    // Each tile's handler tests this guarded pointer first, so a tap that arrives after the screen
    // is gone does nothing.
    const QPointer<RoomChooserScreen> self(this);
    m_collview->reloadData(count, [self, this](int i) {
        auto* cell = new RoomTileCell;
        cell->setStatus(m_dormiArray->group.at(i));
        cell->returnDidSelect([self, i] {
            if (self) {
                self->didSelectItem(i);
            }
        });
        return cell;
    });
}

void RoomChooserScreen::didSelectItem(int row)
{
    // With three rooms, rows 0 to 2 pass; without a building nothing is marked.
    if (!m_dormiArray || row < 0 || row >= m_dormiArray->group.size()) {
        return;
    }
    auto& room = m_dormiArray->group[row];
    room->choose = !room->choose;
    // The building's own mark depends on the room just flipped, so it is worked out after the
    // flip.
    juageAllSelect();
    reloadData();
}

void RoomChooserScreen::juageAllSelect()
{
    // One unmarked room is enough to clear the building's mark: true, true, false gives false.
    bool all = true;
    for (const auto& room : m_dormiArray->group) {
        all = all && room->choose;
    }
    m_dormiArray->choose = all;
    DormitoryChooserHead::setSelected(m_chooseAllbtn, all);
}

void RoomChooserScreen::chooseAllDorBtn()
{
    if (!m_dormiArray) {
        return;
    }
    // The click has already turned the button over.
    const bool all = m_chooseAllbtn->isChecked();
    m_dormiArray->choose = all;
    for (const auto& room : m_dormiArray->group) {
        room->choose = all;
    }
    DormitoryChooserHead::setSelected(m_chooseAllbtn, all);
    reloadData();
}

void RoomChooserScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender == backBtnItem()) {
        // Put back in place: the building chooser holds this very building object.
        DormitoryBuildingList::restoreMarks(m_dormiArray, m_saveLastChooseDormiArrays);
    } else if (sender == rightBtnItem()) {
        NotificationCenter::defaultCenter().postNotification(
            QStringLiteral("refreshColectionView"));
    } else {
        BaseScreen::navBarButtonItemAction(sender);
        // Returning here keeps the screen open for items that the base class handles.
        return;
    }
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

/*
 * Shows the shared buildings as tiles and edits their choose marks in place. A copy taken on
 * loading lets the back button undo those edits, while the right button hands the chosen rooms to
 * the stored block. After a tile's mark changes, or when the room chooser posts its notification,
 * select-all is judged again and the tiles are rebuilt from the models. A tap on a tile stores its
 * row and performs the segue, and prepareForSegue passes that building on.
 */
#include "attendance/BuildingChooserScreen.h"

#include "attendance/BuildingTileCell.h"
#include "attendance/DormitoryChooserHead.h"
#include "attendance/RoomChooserScreen.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QVBoxLayout>

BuildingChooserScreen::BuildingChooserScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("TeacherChooseDormitoryViewController"));
    addSegue(QStringLiteral("gotoDormitoryNumber"),
             {QStringLiteral("DormitorySB"), QStringLiteral("ChooseDormitoryViewController")});
}

BuildingChooserScreen::~BuildingChooserScreen()
{
    // Ends the registration made in viewDidLoad, so that the center keeps no entry for a destroyed
    // screen.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void BuildingChooserScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    const QPointer<BuildingChooserScreen> self(this);
    NotificationCenter::defaultCenter().addObserver(QStringLiteral("refreshColectionView"), this,
                                                    [self](const Notification&) {
                                                        if (self) {
                                                            self->refreshe();
                                                        }
                                                    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_headView = DormitoryChooserHead::make(this, QStringLiteral("chooseAllBtn"), &m_chooseAllBtn);
    connect(m_chooseAllBtn, &QPushButton::clicked, this, [this] { chooseAllbtn(); });
    layout->addWidget(m_headView);
    // Two tiles share a row and leave 45 pixels of its width for spacing: a width of 375 gives
    // tiles of (375 - 45) / 2 = 165 by 130.
    m_collview =
        new DormitoryTileGrid([](int width) { return QSize((width - 45) / 2, 130); }, this);
    layout->addWidget(m_collview, 1);

    setTitle(QStringLiteral("选择宿舍"));
    setRightItemTitle(QStringLiteral("完成"));
    m_dormiModelArrays = DormitoryBuildingList::shared();
    // The copy has to be taken before a tile can be tapped, since it records the marks as they
    // were on entry.
    m_saveLastChooseDormiModel = DormitoryBuildingList::copy(m_dormiModelArrays);
    judgeSelectAllButton();
    reloadData();
}

// Makes a new cell for each building, so a changed mark shows only after this runs. The cells'
// callbacks hold a QPointer to the screen and do nothing once it is gone.
void BuildingChooserScreen::reloadData()
{
    const QPointer<BuildingChooserScreen> self(this);
    m_collview->reloadData(int(m_dormiModelArrays.size()), [self, this](int i) {
        auto* cell = new BuildingTileCell;
        cell->setGroupModel(m_dormiModelArrays.at(i));
        cell->returnStatus([self](const DormitoryBuildingList::Building& building) {
            if (!self || !building) {
                return;
            }
            // The building's mark is flipped first and then copied to its rooms, so a partly
            // chosen building ends up with all rooms chosen or none.
            building->choose = !building->choose;
            for (const auto& room : building->group) {
                room->choose = building->choose;
            }
            self->judgeSelectAllButton();
            self->reloadData();
        });
        cell->returnDidSelect([self, i] {
            if (self) {
                self->didSelectItem(i);
            }
        });
        return cell;
    });
}

// Select-all is on when the count of chosen buildings equals the number of buildings: 2 of 3
// leaves it off. An empty list compares 0 with 0 and turns it on.
void BuildingChooserScreen::judgeSelectAllButton()
{
    qsizetype chosen = 0;
    for (const auto& building : m_dormiModelArrays) {
        chosen += building->choose ? 1 : 0;
    }
    DormitoryChooserHead::setSelected(m_chooseAllBtn, chosen == m_dormiModelArrays.size());
}

// Applies the button's present state to every building and room. A direct call without a click
// therefore repeats that state and does not flip it.
void BuildingChooserScreen::chooseAllbtn()
{
    // The click has already turned the button over.
    const bool all = m_chooseAllBtn->isChecked();
    DormitoryChooserHead::setSelected(m_chooseAllBtn, all);
    for (const auto& building : m_dormiModelArrays) {
        building->choose = all;
        for (const auto& room : building->group) {
            room->choose = all;
        }
    }
    reloadData();
}

void BuildingChooserScreen::didSelectItem(int row)
{
    if (row < 0 || row >= m_dormiModelArrays.size()) {
        return;
    }
    // Stored before the segue is performed, because prepareForSegue reads it to pick the building.
    m_tempRow = row;
    performSegue(QStringLiteral("gotoDormitoryNumber"));
}

void BuildingChooserScreen::refreshe()
{
    judgeSelectAllButton();
    reloadData();
}

void BuildingChooserScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    Q_UNUSED(sender)
    if (auto* rooms = qobject_cast<RoomChooserScreen*>(segue.destination)) {
        rooms->setDormiArray(m_dormiModelArrays.value(m_tempRow));
        rooms->setIndex(m_tempRow);
    }
}

// Back and done both go on to pop the screen, whereas any other sender is left to the base class
// and returns without popping. The block runs before the pop, with the marks as the user left
// them.
void BuildingChooserScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender == backBtnItem()) {
        // Marks are put back on the same objects, which the form and any later visit share.
        DormitoryBuildingList::restoreMarks(m_dormiModelArrays, m_saveLastChooseDormiModel);
    } else if (sender == rightBtnItem()) {
        if (m_block) {
            m_block(DormitoryBuildingList::chosenRooms(m_dormiModelArrays));
        }
    } else {
        BaseScreen::navBarButtonItemAction(sender);
        return;
    }
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

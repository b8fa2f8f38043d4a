/*
 * Shows the dormitory buildings as tiles and lets a teacher mark whole buildings or open one to
 * reach its rooms. Marks are written straight onto the building and room objects of the shared
 * list, so viewDidLoad takes a copy first and the back button restores from it. The done button
 * passes the chosen rooms to the block instead. Each change of marks is followed by a fresh look
 * at the select-all button and a rebuild of the tiles, which the refreshColectionView notification
 * also triggers.
 */
#include "attendance/TeacherChooseDormitoryViewController.h"

#include "attendance/ChooseDormitoryViewController.h"
#include "attendance/DormitoryChooserHead.h"
#include "attendance/DormitoryCollectionViewCell.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QVBoxLayout>

TeacherChooseDormitoryViewController::TeacherChooseDormitoryViewController(QWidget* parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("TeacherChooseDormitoryViewController"));
    // didSelectItem performs the segue by this same identifier, so the two strings must stay
    // equal.
    addSegue(QStringLiteral("gotoDormitoryNumber"),
             {QStringLiteral("DormitorySB"), QStringLiteral("ChooseDormitoryViewController")});
}

TeacherChooseDormitoryViewController::~TeacherChooseDormitoryViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void TeacherChooseDormitoryViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const QPointer<TeacherChooseDormitoryViewController> self(this);
    NotificationCenter::defaultCenter().addObserver(QStringLiteral("refreshColectionView"), this,
                                                    [self](const Notification&) {
                                                        if (self) {
                                                            self->refreshe();
                                                        }
                                                    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // make fills in m_chooseAllBtn through its last argument, so the connect below has to come
    // after it.
    m_headView = DormitoryChooserHead::make(this, QStringLiteral("chooseAllBtn"), &m_chooseAllBtn);
    connect(m_chooseAllBtn, &QPushButton::clicked, this, [this] { chooseAllbtn(); });
    layout->addWidget(m_headView);
    // Two tiles share a row once 45 pixels are set aside for gaps: a width of 375 gives (375 - 45)
    // / 2 = 165 by 130.
    m_collview =
        new DormitoryTileGrid([](int width) { return QSize((width - 45) / 2, 130); }, this);
    layout->addWidget(m_collview, 1);

    setTitle(QStringLiteral("选择宿舍"));
    setRightItemTitle(QStringLiteral("完成"));
    m_dormiModelArrays = DormiBuildingList::shared();
    // The copy has to be taken before a tile can be tapped, otherwise back would restore marks
    // already changed here.
    m_saveLastChooseDormiModel = DormiBuildingList::copy(m_dormiModelArrays);
    judgeSelectAllButton();
    reloadData();
}

void TeacherChooseDormitoryViewController::reloadData()
{
    const QPointer<TeacherChooseDormitoryViewController> self(this);
    m_collview->reloadData(int(m_dormiModelArrays.size()), [self, this](int i) {
        auto* cell = new DormitoryCollectionViewCell;
        cell->setGroupModel(m_dormiModelArrays.at(i));
        // A tile's check flips the building and then forces its rooms to the same value, so rooms
        // marked singly are overwritten.
        cell->returnStatus([self](const DormiBuildingList::Building& building) {
            if (!self || !building) {
                return;
            }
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

// The button counts as selected only when every building is marked; one unmarked building out of
// five gives 4 against 5 and clears it. Room marks are not looked at.
void TeacherChooseDormitoryViewController::judgeSelectAllButton()
{
    qsizetype chosen = 0;
    for (const auto& building : m_dormiModelArrays) {
        chosen += building->choose ? 1 : 0;
    }
    DormitoryChooserHead::setSelected(m_chooseAllBtn, chosen == m_dormiModelArrays.size());
}

void TeacherChooseDormitoryViewController::chooseAllbtn()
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

void TeacherChooseDormitoryViewController::didSelectItem(int row)
{
    if (row < 0 || row >= m_dormiModelArrays.size()) {
        return;
    }
    // Stored before the segue runs, because prepareForSegue reads the row from here and not from
    // the sender.
    m_tempRow = row;
    performSegue(QStringLiteral("gotoDormitoryNumber"));
}

void TeacherChooseDormitoryViewController::refreshe()
{
    judgeSelectAllButton();
    reloadData();
}

void TeacherChooseDormitoryViewController::prepareForSegue(StoryboardSegue& segue,
                                                           const QVariant& sender)
{
    Q_UNUSED(sender)
    if (auto* rooms = qobject_cast<ChooseDormitoryViewController*>(segue.destination)) {
        // value() yields a default entry for a row outside the list, where at() would assert. The
        // rooms screen gets the index along with the building.
        rooms->setDormiArray(m_dormiModelArrays.value(m_tempRow));
        rooms->setIndex(m_tempRow);
    }
}

// Back and done both end in the pop below. Any other sender is handed to the base class and
// returns early, so it does not close the screen.
void TeacherChooseDormitoryViewController::navBarButtonItemAction(QObject* sender)
{
    if (sender == backBtnItem()) {
        // Marks are put back on the same objects, which the form and any later visit share.
        DormiBuildingList::restoreMarks(m_dormiModelArrays, m_saveLastChooseDormiModel);
    } else if (sender == rightBtnItem()) {
        if (m_block) {
            m_block(DormiBuildingList::chosenRooms(m_dormiModelArrays));
        }
    } else {
        BaseViewController::navBarButtonItemAction(sender);
        return;
    }
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

#include "app/identity/IdentityChooserScreen.h"

#include "app/AppLog.h"
#include "app/identity/UserIdentityRowCell.h"
#include "app/login/LoginRequests.h"
#include "messages/ComposeClassChooserScreen.h"
#include "messages/ContactCacheCleaner.h"
#include "platform/NavigationController.h"
#include "session/BaseUser.h"
#include "session/ClassListRequests.h"
#include "session/HomeworkListsHolder.h"
#include "session/PermissionRequests.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace
{

constexpr int kCardHeight = 148;
constexpr int kSideMargin = 13;
constexpr int kSpacing = 14; // with the two margins, the 40 points the card width leaves
const QString kRowIdentifier = QStringLiteral("UserIdentityRowCell");

QLabel* makeTitleLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("titleLbl"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(56);
    QFont font = label->font();
    font.setPixelSize(18);
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

IdentityChooserScreen::IdentityChooserScreen(QWidget* parent) : BaseScreen(parent)
{
    addSegue(QStringLiteral("gotoMainVC"), Segue{QStringLiteral("Main"), QStringLiteral("MainVC")});
}

void IdentityChooserScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    m_displayDataSource =
        BaseUser::shareInstance().userIndentityArr().value_or(BaseUser::IdentityList());
    setTitle(QStringLiteral("切换身份"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_titleLbl = makeTitleLabel(this);
    layout->addWidget(m_titleLbl);

    m_collection = new TableView(this);
    m_collection->setObjectName(QStringLiteral("collection"));
    m_collection->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_collection->setAllowsSelection(false);
    // The cards keep the width the screen gives them; the list scrolls by drag, wheel and keys.
    m_collection->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_collection->viewport()->setAutoFillBackground(false);
    m_collection->registerCell(kRowIdentifier,
                               [] { return new UserIdentityRowCell(kRowIdentifier); });
    m_collection->setDataSource(this);
    m_collection->setDelegate(this);
    layout->addWidget(m_collection, 1);

    reloadData();
}

void IdentityChooserScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    m_leaving = false;
    const auto info = BaseUser::shareInstance().baseInfo();
    m_titleLbl->setText(info ? info->real_name() : QString());
}

int IdentityChooserScreen::numberOfItemsInSection(int section) const
{
    Q_UNUSED(section)
    return int(m_displayDataSource.size());
}

UserIdentityCell* IdentityChooserScreen::cellForItemAtIndexPath(const IndexPath& indexPath) const
{
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= numberOfItemsInSection(0) ||
        !m_collection) {
        return nullptr;
    }
    const IndexPath row{0, indexPath.row / UserIdentityRowCell::kColumns};
    auto* cell = qobject_cast<UserIdentityRowCell*>(m_collection->cellForRow(row));
    return cell ? cell->card(indexPath.row % UserIdentityRowCell::kColumns) : nullptr;
}

QSize IdentityChooserScreen::sizeForItemAtIndexPath(const IndexPath& indexPath) const
{
    Q_UNUSED(indexPath)
    return {(width() - 40) / 2, kCardHeight};
}

void IdentityChooserScreen::reloadData()
{
    m_marked.clear();
    if (const std::optional<IndexPath> current = BaseUser::shareInstance().selectedIndexPath();
        current && current->section == 0) {
        m_marked.insert(current->row);
    }
    if (m_collection) {
        m_collection->reloadData();
    }
}

int IdentityChooserScreen::numberOfRows(TableView* tableView, int section)
{
    Q_UNUSED(tableView)
    const int items = numberOfItemsInSection(section);
    return (items + UserIdentityRowCell::kColumns - 1) / UserIdentityRowCell::kColumns;
}

int IdentityChooserScreen::heightForRow(TableView* tableView, const IndexPath& indexPath)
{
    Q_UNUSED(tableView)
    // Each row carries the gap above its cards; the last also the gap below them.
    const int rows = numberOfRows(tableView, indexPath.section);
    return kSpacing + kCardHeight + (indexPath.row == rows - 1 ? kSpacing : 0);
}

TableViewCell* IdentityChooserScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<UserIdentityRowCell*>(tableView->dequeueReusableCell(kRowIdentifier));
    cell->setCardGeometry(sizeForItemAtIndexPath(indexPath), kSideMargin, kSpacing);
    for (int column = 0; column < UserIdentityRowCell::kColumns; ++column) {
        const int item = indexPath.row * UserIdentityRowCell::kColumns + column;
        UserIdentityCell* card = cell->card(column);
        if (item >= numberOfItemsInSection(0)) {
            card->hide();
            continue;
        }
        configureCard(card, item);
        card->show();
    }
    return cell;
}

void IdentityChooserScreen::configureCard(UserIdentityCell* card, int item)
{
    const IndexPath indexPath{0, item};
    if (card->delegate() != this) {
        card->setDelegate(this);
        connect(card, &UserIdentityCell::tapped, this,
                [this](const IndexPath& tapped) { didSelectItemAtIndexPath(tapped); });
    }
    card->setIndexPath(indexPath);
    card->setUserID(m_displayDataSource.at(item));
    m_marked.contains(item) ? card->selectStatusBtn() : card->diselectStatusBtn();
}

void IdentityChooserScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    // The cards' width follows the screen's.
    if (m_collection) {
        for (TableViewCell* cell : m_collection->visibleCells()) {
            static_cast<UserIdentityRowCell*>(cell)->setCardGeometry(sizeForItemAtIndexPath({0, 0}),
                                                                     kSideMargin, kSpacing);
        }
    }
}

void IdentityChooserScreen::userIdentityCell(UserIdentityCell* cell, const IndexPath& indexPath)
{
    Q_UNUSED(cell)
    didSelectItemAtIndexPath(indexPath);
}

void IdentityChooserScreen::didSelectItemAtIndexPath(const IndexPath& indexPath)
{
    if (m_leaving || indexPath.row < 0 || indexPath.row >= m_displayDataSource.size()) {
        return;
    }
    reflectDataFromOtherObjuect(TeacherSharedSelections::shareInstance());

    // Exactly one card is current: the tapped one. The card marked because it was current when
    // the list was built loses its mark too; cards of rows out of view pick the change up when
    // they come into view.
    const QSet<int> wasMarked = m_marked;
    m_marked = {indexPath.row};
    for (int item : wasMarked + m_marked) {
        if (UserIdentityCell* card = cellForItemAtIndexPath(IndexPath{0, item})) {
            m_marked.contains(item) ? card->selectStatusBtn() : card->diselectStatusBtn();
        }
    }

    const std::shared_ptr<UserIdentity> tappedIdentity = m_displayDataSource.at(indexPath.row);
    LoginRequests::chooseIdentity(*tappedIdentity);

    const std::shared_ptr<UserIdentity> identity = getUserIdentityByIndexPath(indexPath);
    const QVariant type = identity->user_type();
    const qint64 userType = type.isValid() ? type.toLongLong() : -1;
    if (m_jumpType == 0) {
        if (userType == 0 || userType == 1 || userType == 4) {
            m_leaving = true;
            performSegue(QStringLiteral("gotoMainVC"), QVariant::fromValue(identity));
        }
    } else if (userType == 0 || userType == 1) {
        m_leaving = popToHomeScreen();
    }
    m_selectedIndex = indexPath;
}

std::shared_ptr<UserIdentity>
IdentityChooserScreen::getUserIdentityByIndexPath(const IndexPath& indexPath)
{
    const std::shared_ptr<UserIdentity> identity = m_displayDataSource.at(indexPath.row);
    BaseUser::shareInstance().setSelectedIndexPath(indexPath);
    BaseUser::saveBaseUser();
    getPermission();
    ContactCacheCleaner::clearContacts();
    fillClassCache();
    return identity;
}

void IdentityChooserScreen::fillClassCache()
{
    if (HomeworkListsHolder::shareInstance().allClass()) {
        return;
    }
    // In the background, as the session's: the home that opens now is not held by it, and a
    // back on a screen that did not ask leaves it to land. A failed or empty load stores
    // nothing, as the class choosers' own load does.
    ClassListRequests::send(
        BaseUser::shareInstance().requestOwner(),
        [](const Result<QVariantList>& result) {
            const QVariantList classes = result.value.value_or(QVariantList());
            if (!classes.isEmpty()) {
                HomeworkListsHolder::shareInstance().setAllClass(
                    ComposeClassChooserScreen::groupsFromClasses(classes));
            }
        },
        false);
}

void IdentityChooserScreen::getPermission()
{
    PermissionRequests::getPermissionForCurrentIdentity(nullptr, {});
}

QStringList IdentityChooserScreen::propertyKeys()
{
    return TeacherSharedSelections::propertyKeys();
}

void IdentityChooserScreen::reflectDataFromOtherObjuect(TeacherSharedSelections& object)
{
    for (const QString& key : propertyKeys()) {
        object.setNilValueForKey(key);
    }
}

void IdentityChooserScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    if (segue.destination) {
        segue.destination->setProperty("userIdentity", sender);
    }
}

bool IdentityChooserScreen::popToHomeScreen()
{
    NavigationController* nav = navigationController();
    if (!nav) {
        return false;
    }
    const QList<ViewController*> stack = nav->viewControllers();
    const qsizetype self = stack.indexOf(this);
    if (self < 0) {
        return false;
    }
    if (self >= 2) {
        nav->popToViewController(stack.at(self - 2), true);
        return true;
    }
    for (qsizetype i = self - 1; i >= 0; --i) {
        if (stack.at(i)->inherits("HomeScreen")) {
            nav->popToViewController(stack.at(i), true);
            return true;
        }
    }
    LPLOG(lcApp) << "切换身份：导航栈中没有首页，停留在本页";
    return false;
}

void IdentityChooserScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender != backBtnItem()) {
        return;
    }
    if (m_jumpType == 0) {
        BaseUser::clearBaseUser();
    }
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

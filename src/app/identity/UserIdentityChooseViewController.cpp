/*
 * Shows the account's identities as a scrolling grid of cards, two to a row, and switches the
 * session to the one tapped. viewDidLoad takes the list from BaseUser and builds the widgets,
 * reloadData makes a card for each identity, and layoutCells places them, again after each resize.
 * Taps on a card and on its mark both end in didSelectItemAtIndexPath, which resets the teacher
 * permissions, sends and saves the choice, then moves on according to m_jumpType and the user
 * type. A card's row is its identity's position in the list, so m_cells and m_displayDataSource
 * must keep the same order.
 */
#include "app/identity/UserIdentityChooseViewController.h"

#include "app/AppLog.h"
#include "app/CGContactsTool.h"
#include "net/Connector.h"
#include "platform/NavigationController.h"
#include "session/ConfigConnector.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace
{

constexpr int kCardHeight = 148;
constexpr int kSideMargin = 13;
constexpr int kSpacing = 14; // with the two margins, the 40 points the card width leaves
constexpr int kHomeUserTypeCount = 3;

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

UserIdentityChooseViewController::UserIdentityChooseViewController(QWidget* parent)
    : BaseViewController(parent)
{
    // The identifier must stay the same as the one didSelectItemAtIndexPath performs.
    addSegue(QStringLiteral("gotoMainVC"), Segue{QStringLiteral("Main"), QStringLiteral("MainVC")});
}

void UserIdentityChooseViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // With no list in the session the screen shows an empty grid.
    m_displayDataSource =
        BaseUser::shareInstance().userIndentityArr().value_or(BaseUser::IdentityList());
    setTitle(QStringLiteral("切换身份"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_titleLbl = makeTitleLabel(this);
    layout->addWidget(m_titleLbl);

    m_collection = new QScrollArea(this);
    m_collection->setObjectName(QStringLiteral("collection"));
    m_collection->setFrameShape(QFrame::NoFrame);
    // layoutCells sizes the grid itself, so the scroll area must not resize it.
    m_collection->setWidgetResizable(false);
    m_collection->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_collection->viewport()->setAutoFillBackground(false);
    // Made without a parent, because setWidget below hands it to the scroll area.
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("collectionContent"));
    m_collection->setWidget(m_grid);
    layout->addWidget(m_collection, 1);

    // Comes last, since the cards need m_grid as their parent.
    reloadData();
}

void UserIdentityChooseViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    const auto info = BaseUser::shareInstance().baseInfo();
    // Read again at each appearance; without base info the title is empty.
    m_titleLbl->setText(info ? info->real_name() : QString());
}

int UserIdentityChooseViewController::numberOfItemsInSection(int section) const
{
    Q_UNUSED(section)
    return int(m_displayDataSource.size());
}

UserIdentityCell*
UserIdentityChooseViewController::cellForItemAtIndexPath(const IndexPath& indexPath) const
{
    // Callers may pass an index that has no card, so they must test for nullptr.
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= m_cells.size()) {
        return nullptr;
    }
    return m_cells.at(indexPath.row);
}

QSize UserIdentityChooseViewController::sizeForItemAtIndexPath(const IndexPath& indexPath) const
{
    Q_UNUSED(indexPath)
    return {(width() - 40) / 2, kCardHeight};
}

void UserIdentityChooseViewController::reloadData()
{
    // The old cards go first, so a reload does not leave two sets in the grid.
    qDeleteAll(m_cells);
    m_cells.clear();
    const std::optional<IndexPath> current = BaseUser::shareInstance().selectedIndexPath();
    for (int row = 0; row < numberOfItemsInSection(0); ++row) {
        const IndexPath indexPath{0, row};
        auto* cell = new UserIdentityCell(m_grid);
        cell->setIndexPath(indexPath);
        cell->setDelegate(this);
        cell->setUserID(m_displayDataSource.at(row));
        // With no saved selection the comparison is false for every row, and no card is marked.
        current == indexPath ? cell->selectStatusBtn() : cell->diselectStatusBtn();
        connect(cell, &UserIdentityCell::tapped, this,
                [this](const IndexPath& tapped) { didSelectItemAtIndexPath(tapped); });
        m_cells.append(cell);
    }
    layoutCells();
}

void UserIdentityChooseViewController::layoutCells()
{
    // A resize can arrive before viewDidLoad has made the grid.
    if (!m_grid) {
        return;
    }
    int bottom = 0;
    for (int row = 0; row < m_cells.size(); ++row) {
        const QSize size = sizeForItemAtIndexPath({0, row});
        // At a width of 375 a card is (375 - 40) / 2 = 167 wide. Row 3 then stands in the second
        // column at x = 13 + 167 + 14 = 194 and in the second line at y = 14 + 148 + 14 = 176.
        const int x = kSideMargin + (row % 2) * (size.width() + kSpacing);
        const int y = kSpacing + (row / 2) * (size.height() + kSpacing);
        m_cells.at(row)->setGeometry(x, y, size.width(), size.height());
        // A child added to a parent already on screen stays hidden until it is shown.
        m_cells.at(row)->show();
        bottom = y + size.height() + kSpacing;
    }
    // The height ends one spacing below the last card, or is 0 for an empty list; this is what
    // sets the scroll range.
    m_grid->resize(width(), bottom);
}

void UserIdentityChooseViewController::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    layoutCells();
}

void UserIdentityChooseViewController::userIdentityCell(UserIdentityCell* cell,
                                                        const IndexPath& indexPath)
{
    Q_UNUSED(cell)
    didSelectItemAtIndexPath(indexPath);
}

void UserIdentityChooseViewController::didSelectItemAtIndexPath(const IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_displayDataSource.size()) {
        return;
    }
    // Cleared before the switch, so that no permission field of the previous identity carries over
    // to the new one.
    reflectDataFromOtherObjuect(TeacherPermissionAllInfo::shareInstance());

    if (m_selectedIndex) {
        if (UserIdentityCell* previous = cellForItemAtIndexPath(*m_selectedIndex)) {
            previous->changeStatus();
        }
    }
    if (UserIdentityCell* tapped = cellForItemAtIndexPath(indexPath)) {
        tapped->changeStatus();
    }

    const std::shared_ptr<UserIdentity> tappedIdentity = m_displayDataSource.at(indexPath.row);
    const QVariantMap context{{QStringLiteral("uid"), tappedIdentity->uid()},
                              {QStringLiteral("type"), tappedIdentity->user_type()},
                              {QStringLiteral("uid_child"), tappedIdentity->uid_child()},
                              {QStringLiteral("school_id"), tappedIdentity->school_id()}};
    // The reply is ignored: the switch below goes ahead whatever the outcome of the request.
    Connector::writeDataWithParameter({{QStringLiteral("command"), 3},
                                       {QStringLiteral("command2"), 34},
                                       {QStringLiteral("context"), context}},
                                      false,
                                      [](std::optional<QVariantMap>, std::optional<Error>) {});

    // The switch is saved before any navigation, so the screen shown next finds the new identity
    // as the current one.
    const std::shared_ptr<UserIdentity> identity = getUserIdentityByIndexPath(indexPath);
    const QVariant type = identity->user_type();
    // An invalid type becomes -1, which matches no branch below; converted directly it would be 0
    // and open the home screen.
    const qint64 userType = type.isValid() ? type.toLongLong() : -1;
    // Types 0, 1 and 4 go on after a login, but just 0 and 1 go back otherwise. With another type,
    // such as 2, the identity is switched and the screen stays.
    if (m_jumpType == 0) {
        if (userType == 0 || userType == 1 || userType == 4) {
            performSegue(QStringLiteral("gotoMainVC"), QVariant::fromValue(identity));
        }
    } else if (userType == 0 || userType == 1) {
        popToHomeScreen();
    }
    m_selectedIndex = indexPath;
}

std::shared_ptr<UserIdentity>
UserIdentityChooseViewController::getUserIdentityByIndexPath(const IndexPath& indexPath)
{
    // The row is not checked here; didSelectItemAtIndexPath has done so before calling.
    const std::shared_ptr<UserIdentity> identity = m_displayDataSource.at(indexPath.row);
    // The order matters: the index is set first, so that the save includes it and the permission
    // request, made for the current identity, is about the new one.
    BaseUser::shareInstance().setSelectedIndexPath(indexPath);
    BaseUser::saveBaseUser();
    getPermission();
    CGContactsTool::clearContacts();
    return identity;
}

void UserIdentityChooseViewController::getPermission()
{
    // The callback is empty, so this screen neither waits for the rights nor reacts to an error.
    ConfigConnector::getPermissionForCurrentIdentity(
        [](std::shared_ptr<CGPermissionResultModel>, std::optional<Error>) {});
}

QStringList UserIdentityChooseViewController::propertyKeys()
{
    return TeacherPermissionAllInfo::propertyKeys();
}

void UserIdentityChooseViewController::reflectDataFromOtherObjuect(TeacherPermissionAllInfo& object)
{
    // Resets just the fields that propertyKeys lists, so a field left out of that list keeps its
    // value across a switch.
    for (const QString& key : propertyKeys()) {
        object.setNilValueForKey(key);
    }
}

void UserIdentityChooseViewController::prepareForSegue(StoryboardSegue& segue,
                                                       const QVariant& sender)
{
    if (segue.destination) {
        // The sender is the identity passed to performSegue; it is set by property name, so the
        // destination must use the same name.
        segue.destination->setProperty("userIdentity", sender);
    }
}

void UserIdentityChooseViewController::popToHomeScreen()
{
    NavigationController* nav = navigationController();
    if (!nav) {
        return;
    }
    const QList<ViewController*> stack = nav->viewControllers();
    const qsizetype self = stack.indexOf(this);
    if (self < 0) {
        return;
    }
    // With a stack of home, Me tab and this screen, self is 2 and the target is index 0. With home
    // and this screen alone, self is 1 and the search below looks for the home screen by class
    // name.
    if (self >= 2) {
        nav->popToViewController(stack.at(self - 2), true);
        return;
    }
    for (qsizetype i = self - 1; i >= 0; --i) {
        // The name is matched as a string, so renaming that class means changing it here too.
        if (stack.at(i)->inherits("ParentMainViewController")) {
            nav->popToViewController(stack.at(i), true);
            return;
        }
    }
    LPLOG(lcApp) << "切换身份：导航栈中没有首页，停留在本页";
}

void UserIdentityChooseViewController::navBarButtonItemAction(QObject* sender)
{
    if (sender != backBtnItem()) {
        return;
    }
    // Going back without a choice after a login drops the session's user; when opened from
    // elsewhere, the user is kept.
    if (m_jumpType == 0) {
        BaseUser::clearBaseUser();
    }
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

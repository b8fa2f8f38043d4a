/*
 * Two list screens lead from grades to classes and on to the fences of one class. The grade screen
 * loads all classes at once, already grouped by grade, so opening a grade sends no second request:
 * its classes are handed to the class screen during the segue. The class screen in turn hands the
 * chosen class's id to the fence list. In both, a tap sends a value through performSegue, and
 * prepareForSegue turns that value back into the data the next screen needs.
 */
#include "location/fence/FenceGradeListScreen.h"

#include "location/fence/FenceClassCell.h"
#include "location/fence/FenceListScreen.h"
#include "messages/ContactsRequests.h"
#include "platform/NavigationItem.h"
#include "platform/StoryboardSegue.h"
#include "session/BaseUser.h"
#include "ui/ListScreenKit.h"

namespace
{
const char kCell[] = "classCell";

// Both screens register their cell here under the same identifier. Their cellForRow casts the
// dequeued cell to FenceClassCell without a check, so the factory has to keep making that type.
ListScreenKit* makeList(BaseScreen* screen, TableViewDataSource* dataSource,
                        TableViewDelegate* delegate)
{
    auto* kit = new ListScreenKit(screen, dataSource, delegate);
    kit->tableView()->registerCell(QString::fromLatin1(kCell), [] { return new FenceClassCell; });
    return kit;
}
} // namespace

FenceGradeListScreen::FenceGradeListScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("CGGradeViewController"));
    addSegue(QStringLiteral("gotoClassListVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("CGClassListViewController")});
}

void FenceGradeListScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("年级列表"));
    // The kit has to exist before the request goes out, because the reply reloads the table
    // through m_kit.
    m_kit = makeList(this, this, this);
    requestData();
}

void FenceGradeListScreen::requestData()
{
    ContactsRequests::requestClassAndGradeGroupByGradeWithUserIdentity(
        this, BaseUser::shareInstance().userIdentity(),
        [this](const ContactsRequests::GradeGroups& groups, const std::optional<Error>&) {
            // Names and classes are replaced together: each name in m_dataSource serves as the key
            // into m_sourceDic when its row is opened.
            m_sourceDic = groups.classesByGrade;
            m_dataSource = groups.gradeNames;
            m_kit->reloadData();
        });
}

int FenceGradeListScreen::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* FenceGradeListScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell =
        static_cast<FenceClassCell*>(tableView->dequeueReusableCell(QString::fromLatin1(kCell)));
    cell->classNameLbl()->setText(m_dataSource.at(indexPath.row));
    return cell;
}

void FenceGradeListScreen::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row >= 0 && indexPath.row < m_dataSource.size()) {
        performSegue(QStringLiteral("gotoClassListVC"), m_dataSource.at(indexPath.row));
    }
}

void FenceGradeListScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    BaseScreen::prepareForSegue(segue, sender);
    if (auto* classes = qobject_cast<FenceClassListScreen*>(segue.destination)) {
        // The sender is the grade name passed by didSelectRow. A name without an entry yields an
        // empty class list.
        classes->setDataSource(m_sourceDic.value(sender.toString()));
    }
}

FenceClassListScreen::FenceClassListScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("CGClassListViewController"));
    addSegue(QStringLiteral("gotoMainFenceVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("CGMainFenceViewController")});
}

void FenceClassListScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("班级列表"));
    m_kit = makeList(this, this, this);
    m_kit->reloadData();
}

void FenceClassListScreen::setDataSource(const QList<ContactsClassInfoModel>& classes)
{
    m_dataSource = classes;
    // Classes set before viewDidLoad has made the kit are just stored, and viewDidLoad's own
    // reload shows them. Set later, they need this reload.
    if (m_kit) {
        m_kit->reloadData();
    }
}

int FenceClassListScreen::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* FenceClassListScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell =
        static_cast<FenceClassCell*>(tableView->dequeueReusableCell(QString::fromLatin1(kCell)));
    cell->setModel(m_dataSource.at(indexPath.row));
    return cell;
}

void FenceClassListScreen::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row >= 0 && indexPath.row < m_dataSource.size()) {
        // The row number travels as the sender, and prepareForSegue reads it back with toInt to
        // find the class.
        performSegue(QStringLiteral("gotoMainFenceVC"), indexPath.row);
    }
}

void FenceClassListScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    BaseScreen::prepareForSegue(segue, sender);
    if (auto* fences = qobject_cast<FenceListScreen*>(segue.destination)) {
        fences->setClassID(m_dataSource.value(sender.toInt()).class_id);
    }
}

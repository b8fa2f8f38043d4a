#include "location/fence/CGGradeViewController.h"

#include "location/fence/CGClassCell.h"
#include "location/fence/CGMainFenceViewController.h"
#include "messages/ContactsConnector.h"
#include "platform/NavigationItem.h"
#include "platform/StoryboardSegue.h"
#include "session/BaseUser.h"
#include "ui/ListScreenKit.h"

namespace
{
const char kCell[] = "classCell";

ListScreenKit* makeList(BaseViewController* screen, TableViewDataSource* dataSource,
                        TableViewDelegate* delegate)
{
    auto* kit = new ListScreenKit(screen, dataSource, delegate);
    kit->tableView()->registerCell(QString::fromLatin1(kCell), [] { return new CGClassCell; });
    return kit;
}
} // namespace

CGGradeViewController::CGGradeViewController(QWidget* parent) : BaseViewController(parent)
{
    setObjectName(QStringLiteral("CGGradeViewController"));
    addSegue(QStringLiteral("gotoClassListVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("CGClassListViewController")});
}

void CGGradeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("年级列表"));
    m_kit = makeList(this, this, this);
    requestData();
}

void CGGradeViewController::requestData()
{
    ContactsConnector::requestClassAndGradeGroupByGradeWithUserIdentity(
        this, BaseUser::shareInstance().userIdentity(),
        [this](const ContactsConnector::GradeGroups& groups, const std::optional<Error>&) {
            m_sourceDic = groups.classesByGrade;
            m_dataSource = groups.gradeNames;
            m_kit->reloadData();
        });
}

int CGGradeViewController::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* CGGradeViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell =
        static_cast<CGClassCell*>(tableView->dequeueReusableCell(QString::fromLatin1(kCell)));
    cell->classNameLbl()->setText(m_dataSource.at(indexPath.row));
    return cell;
}

void CGGradeViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row >= 0 && indexPath.row < m_dataSource.size()) {
        performSegue(QStringLiteral("gotoClassListVC"), m_dataSource.at(indexPath.row));
    }
}

void CGGradeViewController::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    BaseViewController::prepareForSegue(segue, sender);
    if (auto* classes = qobject_cast<CGClassListViewController*>(segue.destination)) {
        classes->setDataSource(m_sourceDic.value(sender.toString()));
    }
}

CGClassListViewController::CGClassListViewController(QWidget* parent) : BaseViewController(parent)
{
    setObjectName(QStringLiteral("CGClassListViewController"));
    addSegue(QStringLiteral("gotoMainFenceVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("CGMainFenceViewController")});
}

void CGClassListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("班级列表"));
    m_kit = makeList(this, this, this);
    m_kit->reloadData();
}

void CGClassListViewController::setDataSource(const QList<ContactsClassInfoModel>& classes)
{
    m_dataSource = classes;
    if (m_kit) {
        m_kit->reloadData();
    }
}

int CGClassListViewController::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* CGClassListViewController::cellForRow(TableView* tableView,
                                                     const IndexPath& indexPath)
{
    auto* cell =
        static_cast<CGClassCell*>(tableView->dequeueReusableCell(QString::fromLatin1(kCell)));
    cell->setModel(m_dataSource.at(indexPath.row));
    return cell;
}

void CGClassListViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row >= 0 && indexPath.row < m_dataSource.size()) {
        performSegue(QStringLiteral("gotoMainFenceVC"), indexPath.row);
    }
}

void CGClassListViewController::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    BaseViewController::prepareForSegue(segue, sender);
    if (auto* fences = qobject_cast<CGMainFenceViewController*>(segue.destination)) {
        fences->setClassID(m_dataSource.value(sender.toInt()).class_id);
    }
}

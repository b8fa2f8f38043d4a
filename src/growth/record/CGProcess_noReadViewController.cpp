#include "growth/record/CGProcess_noReadViewController.h"

#include "common/Tools.h"
#include "growth/record/CGProcess_noReadView_Cell.h"
#include "growth/record/GrowthProcessConnector.h"
#include "growth/record/ProcessDetailsVC.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "ui/ListScreenKit.h"

CGProcess_noReadViewController::CGProcess_noReadViewController(QWidget* parent)
    : GGViewController(parent)
{
    setObjectName(QStringLiteral("CGProcess_noReadViewController"));
}

TableView* CGProcess_noReadViewController::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

void CGProcess_noReadViewController::viewDidLoad()
{
    GGViewController::viewDidLoad();
    setTitle(QStringLiteral("消息"));
    m_kit = new ListScreenKit(this, this, this);
    TableView* table = tableView();
    table->setRowHeight(65);
    table->setSectionHeaderHeight(1);
    for (const char* id : {CGProcess_noReadView_Cell::kImageIdentifier,
                           CGProcess_noReadView_Cell::kLabelIdentifier}) {
        const QString identifier = QString::fromLatin1(id);
        table->registerCell(identifier,
                            [identifier] { return new CGProcess_noReadView_Cell(identifier); });
    }
    m_kit->setLoadFirstPage([this] { networkWork_reload(); });
}

void CGProcess_noReadViewController::viewWillAppear(bool animated)
{
    GGViewController::viewWillAppear(animated);
    // Entries read on the detail screen disappear when the user comes back.
    m_isReload = true;
    m_kit->beginRefreshing();
}

void CGProcess_noReadViewController::networkWork_reload()
{
    m_isReload = true;
    GrowthProcessConnector::unreadList(
        this, [this](const Result<QList<Process_NoRead_Model_Count>>& result) {
            m_kit->endLoading(false);
            if (!result.value) {
                return;
            }
            m_isReload = false;
            m_dataSource = *result.value;
            m_kit->reloadData();
            m_kit->showEmpty(m_dataSource.isEmpty());
        });
}

int CGProcess_noReadViewController::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* CGProcess_noReadViewController::cellForRow(TableView* tableView,
                                                          const IndexPath& indexPath)
{
    const Process_NoRead_Model_Count& entry = m_dataSource.at(indexPath.row);
    auto* cell = static_cast<CGProcess_noReadView_Cell*>(
        tableView->dequeueReusableCell(CGProcess_noReadView_Cell::identifierFor(entry)));
    cell->setModel(entry);
    return cell;
}

void CGProcess_noReadViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row >= m_dataSource.size()) {
        return;
    }
    const Process_NoRead_Model_Count entry = m_dataSource.at(indexPath.row);
    if (NavigationController* nav = navigationController()) {
        auto* detail = new ProcessDetailsVC;
        detail->setGrowth_id(entry.grow_up_id());
        nav->pushViewController(detail, true);
    }
    networkWithClearListByNoID(entry.noRead_id(), entry.grow_up_id());
}

void CGProcess_noReadViewController::networkWithClearListByNoID(const QString& noReadId,
                                                                const QString& growId)
{
    GrowthProcessConnector::markRead(this, noReadId, [this, growId](const Result<bool>& result) {
        if (!result.value.value_or(false)) {
            return;
        }
        int n = 0;
        for (const Process_NoRead_Model_Count& entry : m_dataSource) {
            n += entry.grow_up_id() == growId ? 1 : 0;
        }
        Tools::applicationIconBadgeNumberMinus(n);
    });
}

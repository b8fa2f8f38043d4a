#include "growth/record/GrowthUnreadScreen.h"

#include "common/Tools.h"
#include "growth/record/GrowthRecordRequests.h"
#include "growth/record/GrowthRecordScreen.h"
#include "growth/record/GrowthUnreadCell.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "ui/ListScreenKit.h"
#include "ui/ReloadAfterUnsettledWrites.h"

GrowthUnreadScreen::GrowthUnreadScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("CGProcess_noReadViewController"));
}

TableView* GrowthUnreadScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

void GrowthUnreadScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setTitle(QStringLiteral("消息"));
    m_kit = new ListScreenKit(this, this, this);
    TableView* table = tableView();
    table->setRowHeight(65);
    table->setSectionHeaderHeight(1);
    for (const char* id :
         {GrowthUnreadCell::kImageIdentifier, GrowthUnreadCell::kLabelIdentifier}) {
        const QString identifier = QString::fromLatin1(id);
        table->registerCell(identifier, [identifier] { return new GrowthUnreadCell(identifier); });
    }
    m_kit->setLoadFirstPage([this] { networkWork_reload(); });
    // Back from a record whose like or comment went unanswered, the service may be silent: that
    // load runs under the list's own header only, so the list can be used meanwhile.
    m_reloadAfterWrites =
        new ReloadAfterUnsettledWrites(this, [this] { m_kit->reloadFirstPageQuietly(); });
}

void GrowthUnreadScreen::viewWillAppear(bool animated)
{
    FormScreen::viewWillAppear(animated);
    // Entries read on the detail screen disappear when the user comes back.
    m_isReload = true;
    if (!m_reloadAfterWrites->reloadsWhenShown()) {
        m_kit->beginRefreshing();
    }
}

void GrowthUnreadScreen::networkWork_reload()
{
    m_isReload = true;
    GrowthRecordRequests::unreadList(
        this,
        [this](const Result<QList<GrowthUnreadModel>>& result) {
            m_kit->endLoading(false);
            if (m_reloadAfterWrites->answered(result.value.has_value()) || !result.value) {
                return;
            }
            m_isReload = false;
            m_dataSource = *result.value;
            m_kit->reloadData();
            m_kit->showEmpty(m_dataSource.isEmpty());
        },
        m_kit->isQuietLoad());
}

int GrowthUnreadScreen::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* GrowthUnreadScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    const GrowthUnreadModel& entry = m_dataSource.at(indexPath.row);
    auto* cell = static_cast<GrowthUnreadCell*>(
        tableView->dequeueReusableCell(GrowthUnreadCell::identifierFor(entry)));
    cell->setModel(entry);
    return cell;
}

void GrowthUnreadScreen::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row >= m_dataSource.size()) {
        return;
    }
    const GrowthUnreadModel entry = m_dataSource.at(indexPath.row);
    if (NavigationController* nav = navigationController()) {
        auto* detail = new GrowthRecordScreen;
        detail->setGrowth_id(entry.grow_up_id());
        nav->pushViewController(detail, true);
    }
    networkWithClearListByNoID(entry.noRead_id(), entry.grow_up_id());
}

void GrowthUnreadScreen::networkWithClearListByNoID(const QString& noReadId, const QString& growId)
{
    GrowthRecordRequests::markRead(this, noReadId, [this, growId](const Result<bool>& result) {
        if (!result.value.value_or(false)) {
            return;
        }
        int n = 0;
        for (const GrowthUnreadModel& entry : m_dataSource) {
            n += entry.grow_up_id() == growId ? 1 : 0;
        }
        Tools::applicationIconBadgeNumberMinus(n);
    });
}

#include "location/fence/TerminalFenceListScreen.h"

#include "location/fence/FenceEditCell.h"
#include "location/fence/FenceRowActions.h"
#include "platform/NavigationItem.h"
#include "platform/TabBarController.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "ui/ListScreenKit.h"
#include "ui/ReloadAfterUnsettledWrites.h"

#include <utility>

TerminalFenceListScreen::TerminalFenceListScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("FenceSettingViewController"));
}

TableView* TerminalFenceListScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

void TerminalFenceListScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    m_kit = new ListScreenKit(this, this, this);
    TableView* table = m_kit->tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->registerCell(QStringLiteral("FenceEditCell"), [] { return new FenceEditCell; });
    m_kit->setLoadFirstPage([this] { requestData(m_kit->isQuietLoad()); });
    m_swipe.attach(table);
    m_swipe.closeWhenListMoves();
    // After a delete the list loads again, also over a load still on its way, which may have
    // been read before that delete landed.
    m_actions = new FenceRowActions(this, FenceRowActions::Rights::Checked,
                                    [this] { m_kit->reloadFirstPage(); });
    setRightItemTitle(QStringLiteral("新增"));
    // The load on return from an editor left during its save may have been answered before the
    // save landed: the list loads again by the write flow's rule.
    m_reloadAfterWrites =
        new ReloadAfterUnsettledWrites(this, [this] { m_kit->reloadFirstPageQuietly(); });
}

void TerminalFenceListScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    // A write that ended while the list was covered has it load quietly as it shows.
    if (!m_reloadAfterWrites->reloadsWhenShown()) {
        m_kit->beginRefreshing();
    }
    setupUI();
}

void TerminalFenceListScreen::setupUI()
{
    setTitle(QStringLiteral("围栏编辑"));
    // Shown as a tab, the container carries the title and the add button.
    if (auto* tabs = qobject_cast<TabBarController*>(parentViewController())) {
        tabs->setTitle(QStringLiteral("围栏编辑"));
    }
}

void TerminalFenceListScreen::requestData(bool quietly)
{
    // Only the newest load's reply fills the list.
    const int generation = ++m_generation;
    TerminalSettingsRequests::requestFenceConfigInfoWithImei(
        this, m_imei,
        [this, generation](const Result<FenceSettingResultModel>& result) {
            if (generation != m_generation) {
                return;
            }
            m_kit->endLoading(false);
            m_resultModel = result.value.value_or(FenceSettingResultModel());
            m_dataSource = m_resultModel.mt_fence.value_or(QList<FenceModel>());
            m_swipe.forgetOpenRow();
            m_kit->reloadData();
            // A save given up on a silent service may land only after this answer.
            m_reloadAfterWrites->answered(!result.failed());
        },
        quietly);
}

void TerminalFenceListScreen::navBarButtonItemAction(QObject* sender)
{
    BaseScreen::navBarButtonItemAction(sender);
    if (sender == rightBtnItem()) {
        goAddNewFenceVC();
    }
}

void TerminalFenceListScreen::goAddNewFenceVC()
{
    m_actions->add(m_imei);
}

void TerminalFenceListScreen::fenceEditCellEditBtnClicked(int row)
{
    m_swipe.closeOpenRow(true);
    if (row >= 0 && row < m_dataSource.size()) {
        m_actions->edit(m_imei, m_dataSource.at(row));
    }
}

void TerminalFenceListScreen::fenceEditCellDeleteBtnClicked(int row)
{
    if (row >= 0 && row < m_dataSource.size()) {
        m_actions->remove(m_imei, m_dataSource.at(row));
    }
}

int TerminalFenceListScreen::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* TerminalFenceListScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<FenceEditCell*>(
        tableView->dequeueReusableCell(QStringLiteral("FenceEditCell")));
    cell->setModel(m_dataSource.at(indexPath.row));
    cell->setRowActions(indexPath, FenceEditCell::kHeight, this,
                        [this](const IndexPath& path, bool edit) {
                            if (edit) {
                                fenceEditCellEditBtnClicked(path.row);
                            } else {
                                fenceEditCellDeleteBtnClicked(path.row);
                            }
                        });
    if (indexPath.row == m_swipe.openedRow()) {
        cell->setOffset(cell->openWidth());
    }
    return cell;
}

int TerminalFenceListScreen::heightForRow(TableView*, const IndexPath&)
{
    return FenceEditCell::kHeight;
}

#include "growth/activity/ActivityListScreen.h"

#include "growth/activity/ActivityDetailScreen.h"
#include "growth/activity/ActivityRequests.h"
#include "growth/activity/EditActivityScreen.h"
#include "messages/ComposeScreen.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "session/BaseUser.h"
#include "session/UnreadClearRequests.h"
#include "session/UserIdentity.h"
#include "ui/ListScreenKit.h"
#include "ui/ReloadAfterUnsettledWrites.h"
#include "ui/WriteFlowBinding.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPointer>

namespace
{
constexpr int kSwipeSlop = 16;
const QString kPublishSuccess = QStringLiteral("publishSuccess");
} // namespace

ActivityListScreen::ActivityListScreen(QWidget* parent) : BaseScreen(parent)
{
    setTitle(QStringLiteral("活动"));
    addSegue(QStringLiteral("goDetailActivity"),
             {QStringLiteral("ActivityCenterSB"), QStringLiteral("ActivityDetailViewController")});
    addSegue(QStringLiteral("goNewPublishActivity"),
             {QStringLiteral("ActivityCenterSB"), QStringLiteral("PublishActivityViewController")});
    addSegue(QStringLiteral("goediterActivity"),
             {QStringLiteral("ActivityCenterSB"), QStringLiteral("EditerActivityViewController")});
}

ActivityListScreen::~ActivityListScreen()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

int ActivityListScreen::userType() const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return identity ? identity->user_type().toInt() : -1;
}

void ActivityListScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    NotificationCenter::defaultCenter().addObserver(kPublishSuccess, this,
                                                    [this](const auto&) { refreshActivityList(); });
    if (userType() == 0) {
        setRightItemTitle(QStringLiteral("发布活动"));
    }
    m_kit = new ListScreenKit(this, this, this);
    m_tableView = m_kit->tableView();
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->viewport()->installEventFilter(this);

    // Deleting is a write like any other: demo refusal, one at a time, the reply judged.
    m_deleteFlow = new WriteFlow(this);
    m_deleteFlow
        ->refuseDemo(QStringLiteral("体验账号不支持删除活动"))
        // A press names its row before it goes (deleteDateRow).
        .check([this] { return m_deleting ? QString() : QStringLiteral("删除失败"); })
        .write([this](const UploadedPictures&, WriteBlock done) {
            // The row rides with its answers: a late one may come after another row was pressed.
            const QVariantList row{m_deleting->mes_send_id, m_deleting->id};
            ActivityRequests::deleteRow(this, *m_deleting,
                                        [row, done = std::move(done)](const WriteResult& result) {
                                            WriteResult answered = result;
                                            answered.value = row;
                                            done(answered);
                                        });
        })
        // The activity's deletion and its change go in the order pressed; a row pressed again
        // while its deletion is open waits for that one's outcome. A delete of unknown outcome:
        // the list loads again by the write flow's rule.
        .writesTo([this] {
            return m_deleting ? WriteSubject::of(QStringLiteral("activity"),
                                                 QString::number(m_deleting->mes_send_id))
                              : QString();
        })
        .removes()
        .onDone([this](const WriteResult& result) {
            // The rows may have changed while the request ran: find the row again.
            const QVariantList row = result.value.toList();
            if (row.size() == 2) {
                if (const auto at = rowOf(row.at(0).toInt(), row.at(1).toInt())) {
                    m_modelFrames.removeAt(*at);
                    m_kit->reloadData();
                }
            }
        });
    // Back leaves during a delete: the delete still ends once, and the list shown then loads
    // again.
    WriteFlowBinding::bindLeaving(m_deleteFlow, this);
    // The reload the write flow's rule asks for runs under the list's own header, so the list
    // can be used while a silent service keeps it waiting.
    m_reloadAfterWrites =
        new ReloadAfterUnsettledWrites(this, [this] { m_kit->reloadFirstPageQuietly(); });

    UnreadClearRequests::requestRemoveNotiTipsNumber(this, 8);
    m_kit->setLoadFirstPage([this] { initializeDataSource(Refresh); });
    m_kit->setLoadNextPage([this] { initializeDataSource(LoadMore); });
    m_kit->beginRefreshing();
}

void ActivityListScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    // Back from an edit, which tells nobody: the row's title and state may have changed.
    if (m_refreshOnAppear) {
        m_refreshOnAppear = false;
        refreshActivityList();
    }
}

void ActivityListScreen::refreshActivityList()
{
    initializeDataSource(Refresh);
}

void ActivityListScreen::initializeDataSource(ListType type)
{
    // Each load carries its own kind and sortid; a refresh supersedes a page still loading,
    // and no page is asked for while a refresh is on its way.
    if (type == LoadMore && m_refreshing) {
        m_kit->endLoading(m_hasMore);
        return;
    }
    const int sortid = type == Refresh ? 0 : m_tempSortID;
    const RequestSerial::Ticket ticket = m_serial.next();
    m_refreshing = type == Refresh;
    QPointer<ActivityListScreen> self(this);
    ActivityRequests::requestList(
        this, sortid,
        [self, ticket, type, sortid](const Result<QList<ActivityListModel>>& result) {
            if (!self || !self->m_serial.isCurrent(ticket)) {
                return;
            }
            self->m_refreshing = false;
            // A page read before a write of unknown outcome landed: a newer load replaces it.
            if (self->m_reloadAfterWrites->answered(!result.failed() && result.value)) {
                return;
            }
            if (result.failed() || !result.value) {
                self->m_kit->endLoading(self->m_hasMore);
                return;
            }
            self->pageArrived(type, sortid, *result.value);
        },
        type == Refresh && m_kit->isQuietLoad());
}

void ActivityListScreen::pageArrived(ListType type, int sortid,
                                     const QList<ActivityListModel>& rows)
{
    if (type == LoadMore && sortid != m_tempSortID) {
        return; // the list changed under this page
    }
    if (type == Refresh) {
        m_modelFrames.clear();
    }
    const int width = m_tableView->viewport()->width() > 0 ? m_tableView->viewport()->width() : 375;
    for (const ActivityListModel& row : rows) {
        m_modelFrames.append(std::make_shared<ActivityCenterListCellFrame>(row, width));
    }
    m_tempSortID = m_modelFrames.isEmpty() ? 0 : m_modelFrames.last()->state().sortid;
    // A full page may have a next one; a refresh makes later pages reachable again.
    m_hasMore = rows.size() >= ActivityRequests::kPageSize;
    m_kit->endLoading(m_hasMore);
    m_kit->reloadData();
}

std::optional<int> ActivityListScreen::rowOf(int mesSendId, int receiverId) const
{
    for (int i = 0; i < m_modelFrames.size(); ++i) {
        const ActivityListModel& row = m_modelFrames.at(i)->state();
        if (row.mes_send_id == mesSendId && row.id == receiverId) {
            return i;
        }
    }
    return std::nullopt;
}

int ActivityListScreen::numberOfRows(TableView*, int)
{
    return int(m_modelFrames.size());
}

int ActivityListScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    const auto frame = m_modelFrames.value(indexPath.row);
    return frame ? frame->cellHeight() : 0;
}

TableViewCell* ActivityListScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = ActivityCenterListTableViewCell::activityListCellWithTableView(tableView);
    const auto frame = m_modelFrames.value(indexPath.row);
    cell->setCellFrame(frame, userType());
    using Swipe = ActivityCenterListTableViewCell::SwipeButton;
    QList<Swipe> buttons;
    if (frame) {
        const ActivityListModel& row = frame->state();
        if (!row.isOwn() || row.status == 1 || row.status == 2) {
            buttons = {Swipe::Delete};
        } else if (row.status == 0) {
            buttons = {Swipe::Edit, Swipe::Delete};
        }
    }
    cell->setRightButtons(buttons);
    QPointer<ActivityCenterListTableViewCell> guard(cell);
    cell->setOnButton([this, guard](int index) {
        if (!guard || !guard->cellFrame()) {
            return;
        }
        const ActivityListModel& state = guard->cellFrame()->state();
        guard->hideSwipeButtons();
        if (const auto row = rowOf(state.mes_send_id, state.id)) {
            swipeButtonTapped(*row, index);
        }
    });
    return cell;
}

void ActivityListScreen::swipeButtonTapped(int row, int index)
{
    const auto frame = m_modelFrames.value(row);
    if (!frame) {
        return;
    }
    const ActivityListModel& state = frame->state();
    if (userType() != 0 || !state.isOwn() || state.status != 0 || index == 1) {
        deleteDateRow(row);
        return;
    }
    m_mes_id = state.mes_send_id;
    m_refreshOnAppear = true;
    openCompose(1, m_mes_id);
}

ComposeScreen* ActivityListScreen::openCompose(int publishType, int mesId)
{
    NavigationController* nav = navigationController();
    if (!nav) {
        return nullptr;
    }
    // New activities and changes are written in the shared compose screen; the dedicated
    // publish and edit screens stay reachable by their storyboard segues.
    auto* compose = new ComposeScreen;
    compose->setControllerType(0);
    compose->setPublishType(publishType);
    compose->setMes_id(mesId);
    nav->pushViewController(compose, true);
    return compose;
}

void ActivityListScreen::deleteDateRow(int row)
{
    const auto frame = m_modelFrames.value(row);
    if (!frame) {
        return;
    }
    // A row pressed while another row's deletion is on its way is deleted after it; the same row
    // pressed again sends nothing more (the write flow's rule).
    m_deleting = frame->state();
    m_deleteFlow->submit();
}

void ActivityListScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    // A tap on a row with its buttons out puts them away first.
    if (hideAllSwipeButtons()) {
        return;
    }
    openRow(indexPath.row);
}

void ActivityListScreen::openRow(int row)
{
    const auto frame = m_modelFrames.value(row);
    if (!frame) {
        return;
    }
    const ActivityListModel& state = frame->state();
    m_mes_id = state.mes_send_id;
    m_is_send = 1;
    m_saveTempState = state.isOwn() ? state.status : 1;
    performSegue(QStringLiteral("goDetailActivity"));
}

void ActivityListScreen::prepareForSegue(StoryboardSegue& segue, const QVariant&)
{
    if (auto* detail = dynamic_cast<ActivityDetailScreen*>(segue.destination)) {
        detail->setIs_send(m_is_send);
        detail->setMes_id(m_mes_id);
        detail->setState(m_saveTempState);
    } else if (auto* edit = dynamic_cast<EditActivityScreen*>(segue.destination)) {
        edit->setMes_id(m_mes_id);
    }
}

void ActivityListScreen::navBarButtonItemAction(QObject* sender)
{
    BaseScreen::navBarButtonItemAction(sender);
    if (sender && sender == rightBtnItem()) {
        openCompose(0, 0);
    }
}

ActivityCenterListTableViewCell* ActivityListScreen::cellAt(const QPoint& point) const
{
    const auto indexPath = m_tableView->indexPathForRow(point);
    return indexPath
               ? dynamic_cast<ActivityCenterListTableViewCell*>(m_tableView->cellForRow(*indexPath))
               : nullptr;
}

bool ActivityListScreen::hideAllSwipeButtons()
{
    bool hidden = false;
    for (TableViewCell* cell : m_tableView->visibleCells()) {
        auto* row = dynamic_cast<ActivityCenterListTableViewCell*>(cell);
        if (row && row->areSwipeButtonsShown()) {
            row->hideSwipeButtons();
            hidden = true;
        }
    }
    return hidden;
}

bool ActivityListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_tableView || watched != m_tableView->viewport()) {
        return BaseScreen::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_pressed = mouse->button() == Qt::LeftButton;
        m_swiping = false;
        m_pressPos = mouse->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        if (!m_pressed) {
            break;
        }
        const QPoint delta = static_cast<QMouseEvent*>(event)->position().toPoint() - m_pressPos;
        if (!m_swiping && std::abs(delta.x()) > kSwipeSlop &&
            std::abs(delta.x()) > 2 * std::abs(delta.y())) {
            m_swiping = true;
            // The rest of the drag and its release are the row's: the list lets go of the press
            // now, so that it neither taps nor keeps a press that has ended.
            m_tableView->cancelPress();
            if (auto* cell = cellAt(m_pressPos)) {
                const bool show = delta.x() < 0;
                hideAllSwipeButtons();
                if (show) {
                    cell->showSwipeButtons();
                }
            }
        }
        // A sideways drag is the row's, not the list's scrolling.
        return m_swiping;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        if (m_swiping) {
            m_swiping = false;
            return true;
        }
        break;
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        if (auto* cell = cellAt(menu->pos())) {
            hideAllSwipeButtons();
            cell->showSwipeButtons();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return BaseScreen::eventFilter(watched, event);
}

/*
 * Shows the notices of one type in a table and runs their loading, searching, opening and
 * deletion. Types up to Mine are list pages, which load by themselves and continue from the cursor
 * m_endNotiID; higher types are search pages, which wait for networkWithSearchString and replace
 * their rows with each result. Both load through network(), which remembers m_generation so that
 * an answer to an outdated request is dropped. The rows live in m_listData, which the table reads
 * through the data methods here, while taps, edits, deletions and scrolling are reported to the
 * delegate.
 */
#include "messages/NotificationListView.h"

#include "common/Tools.h"
#include "messages/MessagesLog.h"
#include "messages/NoticeDetailScreen.h"
#include "messages/NoticeListHolder.h"
#include "messages/NoticeRequests.h"
#include "messages/NotificationListCell.h"
#include "net/Request.h"
#include "platform/NavigationController.h"
#include "session/BaseUser.h"
#include "session/UniqueRows.h"
#include "ui/BaseScreen.h"
#include "ui/ListScreenKit.h"
#include "ui/ReloadAfterUnsettledWrites.h"
#include "ui/RowActionButton.h"
#include "ui/RowDeletion.h"
#include "ui/SwipeActionCell.h"
#include "ui/ViewDecorations.h"
#include "uicore/AlertPresenter.h"

#include <QLabel>

NotificationListView::NotificationListView(const QRect& frame, int type, QWidget* parent)
    : QWidget(parent), m_type(type)
{
    setObjectName(QStringLiteral("NotificationListView_%1").arg(type));
    setGeometry(frame);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    m_kit = new ListScreenKit(this, this, this);
    TableView* table = m_kit->tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setRowHeight(isOwnType() ? 100 : 70);
    // Each mix of own and picture has its own identifier, so whatever cellForRow asks for finds a
    // factory. The factory captures the id by value, because it runs long after the loop variable
    // is gone.
    for (bool own : {false, true}) {
        for (bool image : {false, true}) {
            const QString id = NotificationListCell::identifierFor(own, image);
            table->registerCell(id, [id] { return new NotificationListCell(id); });
        }
    }
    m_swipe.attach(table);
    // The start of a swipe counts as scrolling, so the delegate hears of it and editing ends on
    // the screen.
    m_swipe.onSwipeStart([this](SwipeActionCell* cell) {
        cell->setHighlighted(false);
        scrolled();
    });
    connect(table, &TableView::didScroll, this, &NotificationListView::scrolled);
    m_kit->setLoadFirstPage([this] { reloadData(); });
    m_reloadAfterWrites = new ReloadAfterUnsettledWrites(this, [this] {
        if (m_type <= Mine) {
            m_kit->reloadFirstPage();
            return;
        }
        // What a search found may have changed too (a found notice deleted): the same search
        // runs again, quietly, in place of one still on its way; a search made with an empty
        // text (every notice) too. Only a page not searched yet has nothing to ask.
        if (!m_searchString.isNull()) {
            // Raising the generation is what makes the answer of the earlier search stale when it
            // arrives.
            ++m_generation;
            network(true);
        }
    });
    // Search pages get no loader for a next page, since their result comes in one answer.
    if (m_type <= Mine) {
        m_kit->setLoadNextPage([this] { addDatasource(); });
    }
    m_kit->showEmpty(true);
    if (m_type <= Mine) {
        // Comes last, so that the refresh finds its loaders already set.
        m_kit->beginRefreshing();
    }
}

TableView* NotificationListView::tableView() const
{
    return m_kit->tableView();
}

// Starts again from the first page. The old rows stay on show until the answer arrives, because
// m_isClear merely tells applyListPage to drop them then. If the request fails the flag stays set,
// and the next load is a first page again.
void NotificationListView::reloadData()
{
    m_endNotiID = 0;
    m_isClear = true;
    ++m_generation;
    network();
}

void NotificationListView::addDatasource()
{
    // A reload still owes its first page: paging on from the old cursor would mix two lists,
    // so the pull starts the first page again instead.
    if (m_isClear) {
        reloadData();
        return;
    }
    network();
}

// Leaves the generation and the search text as they are. NoticeSearchView calls it right before
// networkWithSearchString, which raises the generation.
void NotificationListView::reloadListData()
{
    m_listData.clear();
    m_swipe.forgetOpenRow();
}

void NotificationListView::networkWithSearchString(const QString& searchString)
{
    // A null m_searchString marks a page not searched yet, so a null text is stored as a non-null
    // one. Otherwise the reload after writes would pass this search over.
    m_searchString = searchString.isNull() ? QStringLiteral("") : searchString;
    ++m_generation;
    network();
}

void NotificationListView::beginLoadMore()
{
    if (RefreshControl* footer = tableView()->refreshFooter()) {
        footer->beginRefreshing();
    }
}

void NotificationListView::beginReload()
{
    m_kit->beginRefreshing();
}

// Sends one request for the current cursor and search text. Callers that want earlier answers
// dropped raise m_generation first; paging on does not. The quiet form is the repeated search
// after writes, whose failure must not wipe the rows found before.
void NotificationListView::network(bool quietly)
{
    tableView()->setRowHeight(isOwnType() ? 100 : 70);
    // Copied into the answer's handler: a request sent at generation 4 is dropped if a reload has
    // raised the member to 5 meanwhile.
    const quint64 generation = m_generation;
    // Noted at sending time, because m_isClear may have changed by the time the answer arrives.
    const bool loadMore = !m_isClear && m_type <= Mine;
    const bool sent = NoticeRequests::requestList(
        this, m_type, m_endNotiID, m_searchString,
        [this, generation, loadMore, quietly](const Result<QList<NotificationListModel>>& page) {
            if (generation != m_generation) {
                // Asked for before the latest reload or search: its rows belong to the old list.
                LPLOG(lcMessages) << "通知列表：丢弃过期的回复";
                // A stale next page still has to stop the footer it set turning. A stale first
                // page leaves the header alone, since the newer load is still on its way.
                if (loadMore) {
                    if (RefreshControl* footer = tableView()->refreshFooter()) {
                        footer->endRefreshing();
                    }
                }
                return;
            }
            // An answer read before a write of unknown outcome landed: a newer load replaces it.
            if (m_reloadAfterWrites->answered(page.value.has_value())) {
                return;
            }
            if (m_type <= Mine && page.value) {
                // The size is that of the reply, before applyListPage drops repeated rows, so a
                // full page with repeats still counts as full.
                m_kit->endLoading(page.value->size() >= kPageSize);
                applyListPage(*page.value);
            } else {
                // Reached by search pages and by failed list loads. A failed list load changes
                // neither rows nor cursor nor m_isClear, so the same page can be asked for again.
                if (RefreshControl* header = tableView()->refreshHeader()) {
                    header->endRefreshing();
                }
                if (RefreshControl* footer = tableView()->refreshFooter()) {
                    if (footer->isRefreshing()) {
                        footer->endRefreshing();
                    }
                }
                // A failed search shows nothing found; a failed search again that nobody asked
                // for keeps what was found.
                if (m_type > Mine && (page.value || !quietly)) {
                    applySearchPage(page.value.value_or(QList<NotificationListModel>()));
                }
            }
            // Runs after both branches and goes by the rows held now, so a failed load over a
            // filled list does not bring up the empty picture.
            m_kit->showEmpty(m_listData.isEmpty());
        },
        quietly);
    if (!sent) {
        // A search page asks nothing until it has a text.
        if (RefreshControl* header = tableView()->refreshHeader()) {
            header->endRefreshing();
        }
    }
}

void NotificationListView::applyListPage(const QList<NotificationListModel>& rows)
{
    // The flag falls here, when a first page has really arrived, and not when it was asked for.
    // Until then addDatasource keeps starting the first page again.
    if (m_isClear) {
        m_listData.clear();
        m_isClear = false;
    }
    // Pages can overlap when the list changes between two requests. With 9, 8 and 7 listed, a page
    // of 7 and 6 adds 6 alone.
    auto listed = UniqueRows::idsOf(m_listData, [](const auto& row) { return row.notiID; });
    for (const NotificationListModel& model : rows) {
        if (UniqueRows::isNew(listed, model.notiID)) {
            m_listData.append(model);
        }
    }
    // The next page continues after the last row held: a last sortid of "120" makes the cursor
    // 120. An empty list, or a sortid that is not a number, gives 0, the value a first page is
    // asked with.
    m_endNotiID = m_listData.isEmpty() ? 0 : m_listData.last().sortid.toInt();
    // The open row is remembered for the old rows, so it is forgotten before the table loads the
    // new ones.
    m_swipe.forgetOpenRow();
    tableView()->reloadData();
}

void NotificationListView::applySearchPage(const QList<NotificationListModel>& rows)
{
    // The answer replaces the rows whole. Cursor and m_isClear play no part on a search page.
    m_listData = rows;
    m_swipe.forgetOpenRow();
    tableView()->reloadData();
}

int NotificationListView::numberOfRows(TableView*, int)
{
    return int(m_listData.size());
}

int NotificationListView::heightForRow(TableView*, const IndexPath&)
{
    // The same two heights stand in the constructor and in network(), so a change has to be made
    // in all three places.
    return isOwnType() ? 100 : 70;
}

TableViewCell* NotificationListView::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    const NotificationListModel& model = m_listData.at(indexPath.row);
    const bool own = isOwnType();
    // The static cast holds because the constructor registers these identifiers with factories
    // that make NotificationListCell. A picture is marked by the text "1" in hasimage.
    auto* cell = static_cast<NotificationListCell*>(tableView->dequeueReusableCell(
        NotificationListCell::identifierFor(own, model.hasimage == QLatin1String("1"))));
    // Own notices show the time they are planned for, received ones the time they were received.
    const QString date = own ? model.plan_time : model.get_date;
    cell->dateLabel()->setText(Tools::formatShortDateForMessageToNSStringWithYear(date));
    cell->titleLabel()->setText(model.message_type_name);
    if (own) {
        QLabel* review = cell->reviewLabel();
        if (model.status_name == QLatin1String("0")) {
            review->setText(QStringLiteral("待审核"));
            review->setStyleSheet(QStringLiteral("color: rgb(47,186,204);"));
        } else if (model.status_name == QLatin1String("1")) {
            review->setText(QStringLiteral("审核通过"));
            review->setStyleSheet(QStringLiteral("color: rgb(0,209,126);"));
        } else if (model.status_name == QLatin1String("2")) {
            review->setText(QStringLiteral("审核未通过"));
            review->setStyleSheet(QStringLiteral("color: rgb(234,101,66);"));
        } else {
            // A reused cell still carries the last row's review text, which prepareForReuse does
            // not clear.
            review->clear();
        }
    } else {
        cell->setUnreadMarked(model.isUnread());
        cell->setTitleStyle(model.isUnread());
    }
    cell->setActions(makeActions(model, indexPath.row));
    return cell;
}

QList<RowActionButton*> NotificationListView::makeActions(const NotificationListModel& model,
                                                          int row)
{
    auto make = [&](int kind) {
        RowActionButton* button = SwipeActionCell::makeAction(
            kind, row, 100, this, [this](RowActionButton* tapped) { actionTapped(tapped); });
        // The button carries the notice itself, so a tap acts on that notice even if a reload has
        // moved its row.
        button->noti_Model = model;
        return button;
    };
    QList<RowActionButton*> actions;
    if (isOwnType()) {
        // Kind 0 deletes and kind 1 edits, as actionTapped reads them. A notice awaiting review
        // ("0") gets both, a reviewed one ("1" or "2") can just be deleted, and another state gets
        // no buttons.
        const QString state = model.status_name;
        if (state == QLatin1String("0") || state == QLatin1String("1") ||
            state == QLatin1String("2")) {
            actions << make(0);
        }
        if (state == QLatin1String("0")) {
            actions << make(1);
        }
    } else if (!BaseUser::shareInstance().isFreeExperience()) {
        // Received notices are deleted by swiping the row; the demo account may not delete them.
        actions << make(0);
    }
    return actions;
}

NotificationListCell* NotificationListView::cellAt(int row) const
{
    return static_cast<NotificationListCell*>(tableView()->cellForRow(IndexPath{0, row}));
}

void NotificationListView::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    rowTapped(indexPath.row);
}

// Opening is left to the delegate: it receives the rows and the index, and may put a detail screen
// on top. The code after that call looks for such a screen, so the order must stay.
void NotificationListView::rowTapped(int row)
{
    if (row < 0 || row >= m_listData.size()) {
        return;
    }
    closeOpenRow(true);
    if (m_delegate) {
        m_delegate->notificationListView(this, m_listData, row);
    }
    ViewController* screen = ViewDecorations::findViewController(this);
    NavigationController* nav = screen ? screen->navigationController() : nullptr;
    // Without a controller, a navigation or a detail screen on top, the cast gives null and no
    // callback is set.
    if (auto* detail =
            qobject_cast<NoticeDetailScreen*>(nav ? nav->topViewController() : nullptr)) {
        // The detail screen may outlive this page, so its callback holds a guarded pointer and
        // does nothing once the page is gone.
        detail->detailsBlockType([guard = QPointer<NotificationListView>(this)] {
            if (guard) {
                guard->detailLoaded();
            }
        });
    }
}

void NotificationListView::detailLoaded()
{
    closeOpenRow(false);
    if (m_type == All) {
        // The notice shown is read now; it was counted on the badge only if it was unread.
        if (const auto shown = NoticeListHolder::shareInstance().selectedRow()) {
            for (int i = 0; i < m_listData.size(); ++i) {
                if (m_listData.at(i).notiID == shown->notiID && m_listData.at(i).isUnread()) {
                    m_listData[i].status = QStringLiteral("1");
                    // A row without a cell at the moment needs no repaint here: cellForRow reads
                    // the changed status when it builds one.
                    if (NotificationListCell* cell = cellAt(i)) {
                        cell->setUnreadMarked(false);
                        cell->setTitleStyle(false);
                    }
                }
            }
            NoticeListHolder::shareInstance().lowerBadgeForNotice(*shown);
        }
    }
    if (m_delegate) {
        // Reported for each type, not just for All.
        m_delegate->notificationListView_Finish(this);
    }
}

void NotificationListView::actionTapped(RowActionButton* button)
{
    // Copied first, because what the delegate does next may rebuild the cells and take the button
    // with them.
    const NotificationListModel model = button->noti_Model;
    if (button->type == 1) {
        if (m_delegate) {
            m_delegate->notificationListView_Edit(this, model.notiID);
        }
        closeOpenRow(true);
        return;
    }
    // The row stays open behind the question; cancelling closes it.
    confirmDelete(model, isOwnType());
}

void NotificationListView::confirmDelete(const NotificationListModel& model, bool own)
{
    QPointer<NotificationListView> guard(this);
    AlertPresenter::shareInstance().showTitle(
        QStringLiteral("提示"),
        own ? QStringLiteral("确认删除该条通知？") : QStringLiteral("确认删除"),
        QStringLiteral("取消"), QStringLiteral("删除"), [guard, model, own](AlertView*, int index) {
            // The alert can be answered after the page is gone.
            if (!guard) {
                return;
            }
            // Index 1 is the delete button; another answer leaves the notice alone.
            if (index != 1) {
                guard->closeOpenRow(true);
                return;
            }
            guard->deleteNotice(model.notiID, own);
        });
}

void NotificationListView::deleteNotice(const QString& notiID, bool own)
{
    // Made at the first deletion, when the view sits inside its screen and the controller can be
    // looked up. Later deletions reuse it.
    if (!m_deletion) {
        // Back leaves during a delete (the screen, or the search over it): the delete still
        // ends once, and the lists shown then load again.
        m_deletion = new RowDeletion(
            this, qobject_cast<BaseScreen*>(ViewDecorations::findViewController(this)),
            QStringLiteral("notice"),
            [this](const QString& id, WriteBlock done) {
                // Reads m_deletingOwn when the deletion starts rather than capturing own, which
                // would stay fixed at the value of the first deletion. This is why the member is
                // set before remove() is called.
                NoticeRequests::deleteNotice(this, m_deletingOwn, id, std::move(done));
            },
            [this](const QString& id) {
                // The row goes before the delegate is told, so the delegate finds the list without
                // it.
                removeRow(id);
                if (m_delegate) {
                    m_delegate->notificationListView_Dele(this);
                }
            },
            WriteFlowBinding::Back::Leaves);
    }
    // Read as the press is taken: a press made while another deletion is on its way is taken
    // whole now and goes after it.
    m_deletingOwn = own;
    m_deletion->remove(notiID);
}

void NotificationListView::removeRow(const QString& notiID)
{
    // By id, not by the index the row had when its buttons were made: a reload may have moved
    // it since.
    for (int i = 0; i < m_listData.size(); ++i) {
        if (m_listData.at(i).notiID == notiID) {
            m_listData.removeAt(i);
            break;
        }
    }
    m_swipe.forgetOpenRow();
    tableView()->reloadData();
    m_kit->showEmpty(m_listData.isEmpty());
}

void NotificationListView::openRow(int row)
{
    m_swipe.openRow(row);
}

void NotificationListView::closeOpenRow(bool animated)
{
    m_swipe.closeOpenRow(animated);
}

// Runs for table scrolling and for the start of a swipe. The delegate is told first, then editing
// ends on the screen around the view, if there is one.
void NotificationListView::scrolled()
{
    if (m_delegate) {
        m_delegate->notificationListView_scroll(this);
    }
    if (ViewController* screen = ViewDecorations::findViewController(this)) {
        screen->endEditing();
    }
}

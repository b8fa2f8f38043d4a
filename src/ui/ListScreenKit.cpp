#include "ui/ListScreenKit.h"

#include "platform/ImageNamed.h"
#include "platform/ImageView.h"
#include "platform/NotificationCenter.h"
#include "ui/UiPictures.h"
#include "uicore/ProgressOverlay.h"

#include <QGridLayout>
#include <utility>

namespace
{
// The table spans a 3 x 3 grid; the picture sits in the middle cell, which the stretches make
// half the width and half the height of the list, and keeps its proportions inside it.
constexpr int kOuterStretch = 1;
constexpr int kMiddleStretch = 2;
} // namespace

ListScreenKit::ListScreenKit(QWidget* host, TableViewDataSource* dataSource,
                             TableViewDelegate* delegate, const QString& objectName)
    : QObject(host)
{
    Q_ASSERT(host && !host->layout());
    initUiPictures();
    m_tableView = new TableView(host);
    m_tableView->setObjectName(objectName);
    m_tableView->setDataSource(dataSource);
    m_tableView->setDelegate(delegate);
    // The layout sizes the table once it activates; until then it already covers the screen.
    m_tableView->setGeometry(host->rect());

    m_emptyView = new ImageView(imageNamed(QStringLiteral("nodatacut_1080_1920")).toImage(), host);
    m_emptyView->setObjectName(QStringLiteral("noDataImageView"));
    m_emptyView->setContentMode(ImageView::ContentMode::AspectFit);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Laid out while hidden too, so that it shows in place at once.
    policy.setRetainSizeWhenHidden(true);
    m_emptyView->setSizePolicy(policy);
    // Pulling down on an empty list still reaches the table under the picture.
    m_emptyView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyView->hide();

    NotificationCenter::defaultCenter().addObserver(ProgressOverlay::changedNotification(), this,
                                                    [this](const Notification&) { placeEmpty(); });

    m_layout = new QGridLayout(host);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_tableView, 0, 0, 3, 3);
    m_layout->addWidget(m_emptyView, 1, 1);
    for (int i = 0; i < 3; ++i) {
        const int stretch = i == 1 ? kMiddleStretch : kOuterStretch;
        m_layout->setRowStretch(i, stretch);
        m_layout->setColumnStretch(i, stretch);
    }
}

void ListScreenKit::setLoadFirstPage(std::function<void()> load)
{
    m_loadFirstPage = std::move(load);
    if (!m_tableView->refreshHeader()) {
        m_tableView->setRefreshHeader(RefreshControl::header([this] { headerPulled(); }));
    }
}

void ListScreenKit::setLoadNextPage(std::function<void()> load)
{
    m_loadNextPage = std::move(load);
    if (!m_tableView->refreshFooter()) {
        RefreshControl* footer = RefreshControl::footer([this] { footerPulled(); });
        // Nothing to page before the first rows are in.
        footer->setVisible(rowCount() > 0);
        m_tableView->setRefreshFooter(footer);
    }
}

void ListScreenKit::beginRefreshing()
{
    if (RefreshControl* header = m_tableView->refreshHeader()) {
        header->beginRefreshing();
    }
}

void ListScreenKit::reloadFirstPage()
{
    if (!m_loadFirstPage) {
        return;
    }
    // A page still loading belongs to the list this load replaces.
    if (RefreshControl* footer = m_tableView->refreshFooter(); footer && footer->isRefreshing()) {
        footer->endRefreshing();
    }
    RefreshControl* header = m_tableView->refreshHeader();
    if (header && !header->isRefreshing() && !header->isHidden()) {
        header->beginRefreshing();
        return;
    }
    placeEmpty();
    auto load = m_loadFirstPage;
    load();
}

void ListScreenKit::reloadFirstPageQuietly()
{
    // The hook sends while it runs: the flag holds for that one load.
    const bool wasQuiet = std::exchange(m_quietLoad, true);
    reloadFirstPage();
    m_quietLoad = wasQuiet;
}

bool ListScreenKit::isLoading() const
{
    const RefreshControl* header = m_tableView->refreshHeader();
    const RefreshControl* footer = m_tableView->refreshFooter();
    return (header && header->isRefreshing()) || (footer && footer->isRefreshing());
}

void ListScreenKit::headerPulled()
{
    // One load at a time: a first page landing under a page still loading would mix the two.
    RefreshControl* footer = m_tableView->refreshFooter();
    if (footer && footer->isRefreshing()) {
        m_tableView->refreshHeader()->endRefreshing();
        return;
    }
    if (m_loadFirstPage) {
        placeEmpty();
        auto load = m_loadFirstPage; // the load may replace the hook
        load();
    }
}

void ListScreenKit::footerPulled()
{
    RefreshControl* header = m_tableView->refreshHeader();
    if (header && header->isRefreshing()) {
        m_tableView->refreshFooter()->endRefreshing();
        return;
    }
    if (m_loadNextPage) {
        placeEmpty();
        auto load = m_loadNextPage;
        load();
    }
}

void ListScreenKit::endLoading(bool hasMore)
{
    if (RefreshControl* header = m_tableView->refreshHeader()) {
        header->endRefreshing();
    }
    if (RefreshControl* footer = m_tableView->refreshFooter()) {
        if (hasMore) {
            footer->endRefreshing();
            footer->resetNoMoreData();
        } else {
            footer->endRefreshingWithNoMoreData();
        }
    }
    placeEmpty();
}

void ListScreenKit::reloadData()
{
    m_tableView->reloadData();
    showEmpty(rowCount() == 0);
}

void ListScreenKit::showEmpty(bool empty)
{
    m_empty = empty;
    placeEmpty();
    if (RefreshControl* footer = m_tableView->refreshFooter()) {
        footer->setVisible(!empty);
    }
}

void ListScreenKit::placeEmpty()
{
    const bool shown = m_empty && !isLoading() && ProgressOverlay::visibleCount() == 0;
    m_emptyView->setVisible(shown);
    if (shown) {
        m_emptyView->raise();
    }
}

bool ListScreenKit::isEmptyShown() const
{
    return !m_emptyView->isHidden();
}

int ListScreenKit::rowCount() const
{
    int rows = 0;
    for (int section = 0; section < m_tableView->numberOfSections(); ++section) {
        rows += m_tableView->numberOfRows(section);
    }
    return rows;
}

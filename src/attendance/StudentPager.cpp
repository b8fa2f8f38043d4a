/*
 * Loads a list page by page and keeps the footer, header and empty picture in step with it.
 * loadNextPage and refresh send requests through m_send, and successful replies meet in applyPage,
 * which alone moves m_pageIndex. refresh raises m_generation, and a reply carrying an older number
 * is ignored.
 */
#include "attendance/StudentPager.h"

StudentPager::StudentPager(ListScreenKit* kit, StudentListTable* rows, SendBlock send)
    : QObject(kit), m_kit(kit), m_tableView(kit->tableView()), m_rows(rows), m_send(std::move(send))
{
}

void StudentPager::start()
{
    // Both loaders must be in place before the footer starts, since that sets off the first load.
    m_kit->setLoadNextPage([this] { loadNextPage(); });
    m_kit->setLoadFirstPage([this] { refresh(); });
    // The first page comes through the footer, which the kit keeps hidden over no rows.
    m_kit->showEmpty(false);
    m_tableView->refreshFooter()->beginRefreshing();
}

void StudentPager::loadNextPage()
{
    if (m_pageLoading || m_refreshing) {
        // One load at a time: a page landing under a running refresh would mix the two.
        if (!m_pageLoading && m_tableView->refreshFooter()) {
            m_tableView->refreshFooter()->endRefreshing();
        }
        return;
    }
    m_pageLoading = true;
    const quint64 generation = m_generation;
    m_send(this, m_pageIndex, false, [this, generation](const Result<QVariantList>& rows) {
        // A page sent at generation 0 finds 1 after a refresh. It must leave before touching
        // m_pageLoading, which may by then belong to a newer page load.
        if (generation != m_generation) {
            return; // a refresh has replaced the rows this page would follow
        }
        m_pageLoading = false;
        if (RefreshControl* footer = m_tableView->refreshFooter()) {
            footer->endRefreshing();
        }
        // A failed load leaves m_pageIndex alone, so the same page is asked for next time.
        if (rows.value) {
            applyPage(*rows.value, false);
        }
    });
}

void StudentPager::refresh()
{
    const quint64 generation = ++m_generation;
    // The overtaken page reply will no longer clear this flag, so it is cleared here; the footer
    // is ended below for the same reason.
    m_pageLoading = false;
    m_refreshing = true;
    m_send(this, 0, true, [this, generation](const Result<QVariantList>& rows) {
        if (generation != m_generation) {
            return;
        }
        m_refreshing = false;
        if (RefreshControl* header = m_tableView->refreshHeader()) {
            header->endRefreshing();
        }
        if (RefreshControl* footer = m_tableView->refreshFooter()) {
            footer->endRefreshing();
        }
        if (rows.value) {
            applyPage(*rows.value, true);
        }
    });
}

void StudentPager::applyPage(const QVariantList& rows, bool refresh)
{
    QList<StudentSwipeModel> records;
    for (const QVariant& row : rows) {
        records.append(StudentSwipeModel::fromDictionary(row.toMap()));
    }
    if (refresh) {
        m_pageIndex = records.isEmpty() ? 0 : 1;
        m_rows->setRecords(records);
    } else if (!records.isEmpty()) {
        ++m_pageIndex;
        m_rows->appendRecords(records);
    }
    RefreshControl* footer = m_tableView->refreshFooter();
    if (footer) {
        // A short page is the last one. With exactly 40 students the third request comes back
        // empty and ends the paging.
        if (records.size() < kPageSize) {
            footer->endRefreshingWithNoMoreData();
        } else {
            footer->resetNoMoreData();
        }
    }
    if (!refresh && records.isEmpty()) {
        m_tableView->reloadData();
    }
    m_kit->showEmpty(m_rows->dicStudentArray().isEmpty());
}

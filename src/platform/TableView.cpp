#include "platform/TableView.h"

#include "platform/MovedRowTapGuard.h"
#include "platform/RefreshControl.h"
#include "platform/TableChildDrag.h"

#include <QEasingCurve>
#include <QScrollBar>
#include <algorithm>
#include <utility>

TableView::TableView(QWidget* parent) : QAbstractScrollArea(parent)
{
    TableChildDrag::install();
    MovedRowTapGuard::install();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    // Rows and headers live on the viewport, and a widget takes its text colour from the role
    // that goes with its background: on a scroll area's Base background a label would draw in
    // Text and ignore the WindowText its screen coloured it with (and an area that sets its
    // own Window colour would not show it). The list's Window background, in the list's white,
    // keeps both as written.
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    viewport()->setPalette(palette);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    m_wheelRelease.setSingleShot(true);
    m_wheelRelease.setInterval(200);
    connect(&m_wheelRelease, &QTimer::timeout, this, [this] {
        const UserScroll scroll(this); // the header the wheel pulled is the user's doing
        releasePull();
    });
    m_scrollAnimation.setDuration(160);
    m_scrollAnimation.setEasingCurve(QEasingCurve::OutCubic);
    // A finished animation given a new end value reports that value at once, before it starts
    // again from the present offset: only a running glide moves the list, or every wheel notch
    // after the first would jump to its target and back.
    connect(&m_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) {
                if (m_scrollAnimation.state() == QAbstractAnimation::Running) {
                    verticalScrollBar()->setValue(value.toInt());
                }
            });
    connect(&m_scrollAnimation, &QAbstractAnimation::finished, this, [this] {
        if (std::exchange(m_glideByCode, false)) {
            rowsDidMove();
        }
    });
}

TableView::~TableView()
{
    m_scrollAnimation.stop();
    // The cells are viewport children and go with it.
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    for (const auto& [ip, cell] : m_visible) {
        cell->setSeparatorVisible(style == SeparatorStyle::SingleLine);
    }
}

void TableView::setTableHeaderView(QWidget* view)
{
    if (m_tableHeaderView == view) {
        return;
    }
    rowsWillMove();
    delete m_tableHeaderView.data();
    m_tableHeaderView = view;
    if (view) {
        view->setParent(viewport());
        view->show();
    }
    computeLayout();
    layoutContents();
    rowsDidMove();
}

void TableView::setTableFooterView(QWidget* view)
{
    if (m_tableFooterView == view) {
        return;
    }
    rowsWillMove();
    delete m_tableFooterView.data();
    m_tableFooterView = view;
    if (view) {
        view->setParent(viewport());
        view->show();
    }
    computeLayout();
    layoutContents();
    rowsDidMove();
}

void TableView::setRefreshHeader(RefreshControl* header)
{
    if (m_refreshHeader == header) {
        return;
    }
    delete m_refreshHeader.data();
    m_refreshHeader = header;
    if (header) {
        const bool hidden =
            header->testAttribute(Qt::WA_WState_ExplicitShowHide) && header->isHidden();
        header->setParent(viewport());
        header->m_table = this;
        if (!hidden) {
            header->show();
        }
    }
    refreshControlChanged();
}

void TableView::setRefreshFooter(RefreshControl* footer)
{
    if (m_refreshFooter == footer) {
        return;
    }
    delete m_refreshFooter.data();
    m_refreshFooter = footer;
    if (footer) {
        const bool hidden =
            footer->testAttribute(Qt::WA_WState_ExplicitShowHide) && footer->isHidden();
        footer->setParent(viewport());
        footer->m_table = this;
        if (!hidden) {
            footer->show();
        }
    }
    refreshControlChanged();
}

int TableView::numberOfRows(int section) const
{
    if (section < 0 || section >= int(m_sections.size())) {
        return 0;
    }
    return int(m_sections[size_t(section)].rowTops.size()) - 1;
}

int TableView::contentOffset() const
{
    return verticalScrollBar()->value();
}

void TableView::setContentOffset(int y, bool animated)
{
    y = std::clamp(y, 0, maxOffset());
    rowsWillMove();
    if (animated && isVisible()) {
        animateTo(y);
        m_glideByCode = true;
        return;
    }
    m_scrollAnimation.stop();
    m_glideByCode = false;
    if (y == verticalScrollBar()->value()) {
        layoutContents();
    } else {
        verticalScrollBar()->setValue(y);
    }
    rowsDidMove();
}

void TableView::animateTo(int target)
{
    m_scrollTarget = std::clamp(target, 0, maxOffset());
    m_scrollAnimation.stop();
    m_scrollAnimation.setStartValue(verticalScrollBar()->value());
    m_scrollAnimation.setEndValue(m_scrollTarget);
    m_scrollAnimation.start();
}

void TableView::reloadData()
{
    if (m_inLayout) {
        // Asked from inside a data-source call: do it once the current pass is over.
        QMetaObject::invokeMethod(this, &TableView::reloadData, Qt::QueuedConnection);
        return;
    }
    rowsWillMove();
    const int itemsBefore = itemCount();
    m_reloaded = true;
    m_selected.reset();
    holdFocus(indexPathsForVisibleRows());
    for (auto& [ip, cell] : m_visible) {
        enqueue(cell);
    }
    m_visible.clear();
    clearSectionViews();
    computeLayout();
    if (itemCount() < itemsBefore) {
        QPointer<TableView> self(this);
        emit rowsRemoved();
        if (!self) {
            return;
        }
    }
    layoutContents();
    giveFocusBack();
    rowsDidMove();
}

void TableView::reloadRows(const QList<IndexPath>& indexPaths)
{
    if (m_inLayout) {
        return;
    }
    rowsWillMove();
    const int itemsBefore = itemCount();
    holdFocus(indexPaths);
    for (const IndexPath& ip : indexPaths) {
        auto it = m_visible.find(ip);
        if (it != m_visible.end()) {
            enqueue(it->second);
            m_visible.erase(it);
        }
    }
    computeLayout();
    if (itemCount() < itemsBefore) {
        QPointer<TableView> self(this);
        emit rowsRemoved();
        if (!self) {
            return;
        }
    }
    layoutContents();
    giveFocusBack();
    rowsDidMove();
}

void TableView::holdFocus(const QList<IndexPath>& rows)
{
    m_heldFocus.reset();
    QWidget* focus = window()->focusWidget();
    if (!focus || !viewport()->isAncestorOf(focus)) {
        return;
    }
    for (const auto& [ip, cell] : m_visible) {
        if (rows.contains(ip) && cell->isAncestorOf(focus)) {
            // Parking the focus tells the input it went, which may make its screen reload the
            // table at once and empty m_visible: nothing of it is read after the take.
            const IndexPath row = ip;
            m_heldFocus = HeldInputFocus::take(cell, row, this);
            return;
        }
    }
}

void TableView::giveFocusBack()
{
    if (const std::optional<HeldInputFocus> held = std::exchange(m_heldFocus, std::nullopt)) {
        held->giveBack(held->row(), cellForRow(held->row()));
    }
}

void TableView::refreshControlChanged()
{
    // A refresh header coming or going moves every row by its height.
    rowsWillMove();
    computeLayout();
    layoutContents();
    rowsDidMove();
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (const auto& [ip, visible] : m_visible) {
        if (visible == cell) {
            return ip;
        }
    }
    return std::nullopt;
}

TableViewCell* TableView::cellForRow(const IndexPath& indexPath) const
{
    const auto it = m_visible.find(indexPath);
    return it == m_visible.end() ? nullptr : it->second;
}

QRect TableView::rectForRow(const IndexPath& indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= int(m_sections.size()) || indexPath.row < 0 ||
        indexPath.row >= numberOfRows(indexPath.section)) {
        return {};
    }
    const auto& tops = m_sections[size_t(indexPath.section)].rowTops;
    const int y = tops[size_t(indexPath.row)];
    return QRect(0, y, viewport()->width(), tops[size_t(indexPath.row) + 1] - y);
}

std::optional<IndexPath> TableView::indexPathForRow(const QPoint& point) const
{
    const int y = point.y() - m_pull + verticalScrollBar()->value();
    auto section = std::partition_point(m_sections.begin(), m_sections.end(),
                                        [y](const Section& s) { return s.bottom() <= y; });
    if (section == m_sections.end() || y < section->top) {
        return std::nullopt;
    }
    const auto& tops = section->rowTops;
    if (y < tops.front() || y >= tops.back()) {
        return std::nullopt; // on the section's header or footer
    }
    const auto row = std::upper_bound(tops.begin(), tops.end(), y) - tops.begin() - 1;
    return IndexPath{int(section - m_sections.begin()), int(row)};
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    QList<IndexPath> list;
    for (const auto& [ip, cell] : m_visible) {
        list.append(ip);
    }
    return list;
}

QList<TableViewCell*> TableView::visibleCells() const
{
    QList<TableViewCell*> list;
    for (const auto& [ip, cell] : m_visible) {
        list.append(cell);
    }
    return list;
}

void TableView::scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated)
{
    const QRect rect = rectForRow(indexPath);
    if (rect.isNull()) {
        return;
    }
    const int height = viewport()->height();
    const int current = verticalScrollBar()->value();
    int target = current;
    switch (position) {
    case ScrollPosition::Top:
        target = rect.top();
        break;
    case ScrollPosition::Middle:
        target = rect.center().y() - height / 2;
        break;
    case ScrollPosition::Bottom:
        target = rect.bottom() + 1 - height;
        break;
    case ScrollPosition::None:
        if (rect.top() < current) {
            target = rect.top();
        } else if (rect.bottom() + 1 > current + height) {
            target = rect.bottom() + 1 - height;
        }
        break;
    }
    setContentOffset(target, animated);
}

void TableView::selectRow(const IndexPath& indexPath, bool animated, ScrollPosition position)
{
    if (rectForRow(indexPath).isNull()) {
        return;
    }
    if (m_selected) {
        if (TableViewCell* old = cellForRow(*m_selected)) {
            old->setSelected(false, animated);
        }
    }
    m_selected = indexPath;
    if (TableViewCell* cell = cellForRow(indexPath)) {
        cell->setSelected(true, animated);
    }
    if (position != ScrollPosition::None || !animated) {
        scrollToRow(indexPath, position, animated);
    }
}

void TableView::deselectRow(const IndexPath& indexPath, bool animated)
{
    if (!m_selected || *m_selected != indexPath) {
        return;
    }
    m_selected.reset();
    if (TableViewCell* cell = cellForRow(indexPath)) {
        cell->setSelected(false, animated);
    }
}

void TableView::selectAndNotify(const IndexPath& indexPath)
{
    if (!m_allowsSelection) {
        return;
    }
    const auto previous = m_selected;
    selectRow(indexPath, false, ScrollPosition::None);
    if (!m_delegate) {
        return;
    }
    QPointer<TableView> self(this);
    if (previous && *previous != indexPath) {
        m_delegate->didDeselectRow(this, *previous);
    }
    if (self && m_delegate) {
        m_delegate->didSelectRow(this, indexPath);
    }
}

void TableView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutContents();
}

void TableView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    if (!m_reloaded && m_dataSource) {
        reloadData(); // a table shown for the first time asks its data source by itself
    }
}

void TableView::scrollContentsBy(int, int)
{
    if (m_settingRange) {
        return; // laid out by the caller once the range is set
    }
    layoutContents();
    emit didScroll();
}

int TableView::itemCount() const
{
    int count = int(m_sections.size());
    for (const Section& section : m_sections) {
        count += int(section.rowTops.size()) - 1;
    }
    return count;
}

ShownRows TableView::shownRows() const
{
    ShownRows shown;
    for (const auto& [ip, cell] : m_visible) {
        shown.add(ShownRows::Kind::Row, ip, cell);
    }
    // Headers and footers lie over the rows.
    for (const auto& [section, view] : m_headerViews) {
        shown.add(ShownRows::Kind::SectionHeader, IndexPath{section, -1}, view);
    }
    for (const auto& [section, view] : m_footerViews) {
        shown.add(ShownRows::Kind::SectionFooter, IndexPath{section, -1}, view);
    }
    shown.add(ShownRows::Kind::TableHeader, IndexPath{-1, -1}, m_tableHeaderView);
    shown.add(ShownRows::Kind::TableFooter, IndexPath{-1, -1}, m_tableFooterView);
    return shown;
}

void TableView::rowsWillMove()
{
    // What moves while the list is out of sight, or with the user's own scroll or pull, the
    // user sees as it is now. Rows that a tap of the user's brings in or takes out move all the
    // same: the next tap may already be on its way to where they were.
    if (m_userScrolling > 0 || !isVisible()) {
        m_moveMemory.forget();
        return;
    }
    // A press already down taps nothing now: it was aimed at what is moving away.
    if (m_pressed && !m_dragging) {
        m_moved = true;
        unhighlightPressedRow();
    }
    MovedRowTapGuard::rowsMoving(this);
    // A change made at another time is another move even if no pass has ended between (a
    // frozen event loop, a long pass): a picture that stood only a glance counts for nothing.
    const qint64 now = m_moveMemory.now();
    if (m_movePassAt != now) {
        if (!m_movePassAt) {
            QMetaObject::invokeMethod(
                this, [this] { m_movePassAt.reset(); }, Qt::QueuedConnection);
        }
        m_movePassAt = now;
        m_moveMemory.willMove([this] { return shownRows(); });
    }
}

void TableView::rowsDidMove()
{
    if (m_userScrolling == 0 && isVisible()) {
        m_moveMemory.didMove();
    }
}

bool TableView::holdsPressAt(const QPoint& point) const
{
    return m_moveMemory.isInMoment() && m_moveMemory.pressWasAimedElsewhere(point, shownRows());
}

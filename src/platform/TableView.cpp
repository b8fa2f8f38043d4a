#include "platform/TableView.h"

#include "platform/PlatformLog.h"
#include "platform/RefreshControl.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace
{
constexpr int kDragSlop = 6;
constexpr int kWheelStep = 100; // pixels per wheel notch
constexpr int kPoolLimit = 48;  // kept cells per identifier beyond which extras are deleted
} // namespace

// Watches presses on the widgets inside tables (rows, headers, their buttons). A press that
// turns into a vertical drag belongs to the table: the control lets go of it, so that a full
// width header button, for example, still lets the user scroll and pull the list.
class TableChildDrag : public QObject
{
public:
    static void install()
    {
        static QPointer<TableChildDrag> filter;
        if (!filter && QCoreApplication::instance()) {
            filter = new TableChildDrag(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            press(watched, static_cast<QMouseEvent*>(event));
            return false;
        case QEvent::MouseMove:
            return move(watched, static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return release(static_cast<QMouseEvent*>(event));
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    // The table whose rows hold w (not the viewport itself, which the table serves directly).
    static TableView* tableAround(QWidget* w)
    {
        for (QWidget* child = w; child && !child->isWindow(); child = child->parentWidget()) {
            QWidget* parent = child->parentWidget();
            if (!parent) {
                return nullptr;
            }
            if (auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
                area && area->viewport() == parent) {
                return qobject_cast<TableView*>(area);
            }
            if (qobject_cast<QAbstractScrollArea*>(parent)) {
                return nullptr; // a scroll bar or the corner of another area
            }
        }
        return nullptr;
    }

    void press(QObject* watched, QMouseEvent* event)
    {
        m_table = nullptr;
        m_taken = false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || event->button() != Qt::LeftButton || w->inherits("QLineEdit") ||
            w->inherits("QAbstractSlider")) {
            return;
        }
        TableView* table = tableAround(w);
        if (!table || w == table->viewport()) {
            return;
        }
        m_table = table;
        m_pressed = w;
        m_pressGlobal = event->globalPosition().toPoint();
        m_decided = false;
    }

    bool move(QObject* watched, QMouseEvent* event)
    {
        if (!m_table || watched != m_pressed || !(event->buttons() & Qt::LeftButton)) {
            return false;
        }
        const QPoint at = event->globalPosition().toPoint();
        const int y = m_table->viewport()->mapFromGlobal(at).y();
        if (m_taken) {
            m_table->continueDrag(y);
            return true;
        }
        if (m_decided) {
            return false;
        }
        const QPoint d = at - m_pressGlobal;
        if (std::max(std::abs(d.x()), std::abs(d.y())) < kDragSlop) {
            return false;
        }
        m_decided = true; // a sideways move (a row's swipe) stays with the control
        if (std::abs(d.y()) <= std::abs(d.x())) {
            return false;
        }
        if (!m_table->takeOverDrag(m_table->viewport()->mapFromGlobal(m_pressGlobal), y)) {
            return false;
        }
        m_taken = true;
        if (auto* button = qobject_cast<QAbstractButton*>(m_pressed)) {
            button->setDown(false); // no click on the release
        }
        return true;
    }

    bool release(QMouseEvent* event)
    {
        if (event->button() != Qt::LeftButton) {
            return false;
        }
        const bool taken = m_taken && m_table;
        if (taken) {
            m_table->endDrag();
        }
        m_table = nullptr;
        m_pressed = nullptr;
        m_taken = false;
        return taken;
    }

    QPointer<TableView> m_table;
    QPointer<QWidget> m_pressed;
    QPoint m_pressGlobal;
    bool m_decided = false;
    bool m_taken = false;
};

TableView::TableView(QWidget* parent) : QAbstractScrollArea(parent)
{
    TableChildDrag::install();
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
    // A thin phone-style indicator rather than a desktop scroll bar.
    verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { width: 4px; background: transparent; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(0, 0, 0, 90); border-radius: 2px;"
        " min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    m_wheelRelease.setSingleShot(true);
    m_wheelRelease.setInterval(200);
    connect(&m_wheelRelease, &QTimer::timeout, this, &TableView::releasePull);
    m_scrollAnimation.setDuration(160);
    m_scrollAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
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
    delete m_tableHeaderView.data();
    m_tableHeaderView = view;
    if (view) {
        view->setParent(viewport());
        view->show();
    }
    computeLayout();
    layoutContents();
}

void TableView::setTableFooterView(QWidget* view)
{
    if (m_tableFooterView == view) {
        return;
    }
    delete m_tableFooterView.data();
    m_tableFooterView = view;
    if (view) {
        view->setParent(viewport());
        view->show();
    }
    computeLayout();
    layoutContents();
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

void TableView::registerCell(const QString& identifier, std::function<TableViewCell*()> factory)
{
    m_factories.insert(identifier, std::move(factory));
}

TableViewCell* TableView::dequeueReusableCell(const QString& identifier)
{
    auto it = m_pool.find(identifier);
    if (it != m_pool.end() && !it->empty()) {
        TableViewCell* cell = it->back();
        it->pop_back();
        cell->prepareForReuse();
        return cell;
    }
    const auto factory = m_factories.constFind(identifier);
    if (factory != m_factories.constEnd() && *factory) {
        return (*factory)();
    }
    return nullptr;
}

void TableView::enqueue(TableViewCell* cell)
{
    cell->hide();
    const QString id = cell->reuseIdentifier();
    auto& pool = m_pool[id];
    if (id.isEmpty() || int(pool.size()) >= kPoolLimit) {
        cell->deleteLater();
        return;
    }
    pool.push_back(cell);
}

int TableView::liveCellCount() const
{
    int count = int(m_visible.size());
    for (const auto& pool : m_pool) {
        count += int(pool.size());
    }
    return count;
}

int TableView::numberOfRows(int section) const
{
    if (section < 0 || section >= int(m_sections.size())) {
        return 0;
    }
    return int(m_sections[size_t(section)].rowTops.size()) - 1;
}

int TableView::headerInset() const
{
    return m_refreshHeader && !m_refreshHeader->isHidden() && m_refreshHeader->isRefreshing()
               ? m_refreshHeader->height()
               : 0;
}

int TableView::footerControlHeight() const
{
    return m_refreshFooter && !m_refreshFooter->isHidden() ? m_refreshFooter->height() : 0;
}

void TableView::computeLayout()
{
    m_sections.clear();
    int y = headerInset();
    if (m_tableHeaderView) {
        y += m_tableHeaderView->height();
    }
    m_sectionsTop = y;
    if (m_dataSource && m_reloaded) {
        const int count = std::max(0, m_dataSource->numberOfSections(this));
        m_sections.resize(size_t(count));
        for (int s = 0; s < count; ++s) {
            Section& section = m_sections[size_t(s)];
            section.top = y;
            section.header = std::max(0, m_delegate ? m_delegate->heightForHeader(this, s)
                                                    : m_sectionHeaderHeight);
            const int rows = std::max(0, m_dataSource->numberOfRows(this, s));
            section.rowTops.resize(size_t(rows) + 1);
            y += section.header;
            for (int r = 0; r < rows; ++r) {
                section.rowTops[size_t(r)] = y;
                y += std::max(0, m_delegate ? m_delegate->heightForRow(this, IndexPath{s, r})
                                            : m_rowHeight);
            }
            section.rowTops[size_t(rows)] = y;
            section.footer = std::max(0, m_delegate ? m_delegate->heightForFooter(this, s)
                                                    : m_sectionFooterHeight);
            y += section.footer;
        }
    }
    if (m_tableFooterView) {
        y += m_tableFooterView->height();
    }
    y += footerControlHeight();
    m_contentHeight = y;
    updateScrollRange();
}

int TableView::maxOffset() const
{
    return std::max(0, m_contentHeight - viewport()->height());
}

void TableView::updateScrollRange()
{
    QScrollBar* bar = verticalScrollBar();
    const QSignalBlocker block(bar); // the layout below places everything once
    bar->setPageStep(viewport()->height());
    bar->setRange(0, maxOffset());
}

int TableView::contentOffset() const
{
    return verticalScrollBar()->value();
}

void TableView::setContentOffset(int y, bool animated)
{
    y = std::clamp(y, 0, maxOffset());
    if (animated && isVisible()) {
        animateTo(y);
        return;
    }
    m_scrollAnimation.stop();
    if (y == verticalScrollBar()->value()) {
        layoutContents();
    } else {
        verticalScrollBar()->setValue(y);
    }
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
    m_reloaded = true;
    m_selected.reset();
    for (auto& [ip, cell] : m_visible) {
        enqueue(cell);
    }
    m_visible.clear();
    clearSectionViews();
    computeLayout();
    layoutContents();
}

void TableView::reloadRows(const QList<IndexPath>& indexPaths)
{
    if (m_inLayout) {
        return;
    }
    for (const IndexPath& ip : indexPaths) {
        auto it = m_visible.find(ip);
        if (it != m_visible.end()) {
            enqueue(it->second);
            m_visible.erase(it);
        }
    }
    computeLayout();
    layoutContents();
}

void TableView::clearSectionViews()
{
    for (auto* views : {&m_headerViews, &m_footerViews}) {
        for (auto& [section, view] : *views) {
            if (view) {
                view->hide();
                view->deleteLater();
            }
        }
        views->clear();
    }
}

void TableView::layoutContents()
{
    if (m_inLayout) {
        return;
    }
    m_inLayout = true;
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int shift = m_pull - verticalScrollBar()->value(); // content y + shift = viewport y
    const int top = -shift;
    const int bottom = top + height;

    if (m_refreshHeader) {
        m_refreshHeader->setGeometry(0, headerInset() - m_refreshHeader->height() + shift, width,
                                     m_refreshHeader->height());
    }
    if (m_tableHeaderView) {
        m_tableHeaderView->setGeometry(0, headerInset() + shift, width,
                                       m_tableHeaderView->height());
    }
    const int sectionsBottom = m_sections.empty() ? m_sectionsTop : m_sections.back().bottom();
    if (m_tableFooterView) {
        m_tableFooterView->setGeometry(0, sectionsBottom + shift, width,
                                       m_tableFooterView->height());
    }
    if (m_refreshFooter) {
        const int y = sectionsBottom + (m_tableFooterView ? m_tableFooterView->height() : 0);
        m_refreshFooter->setGeometry(0, y + shift, width, m_refreshFooter->height());
    }

    // What is in view: rows, section headers and footers.
    std::vector<std::pair<IndexPath, QRect>> rows;
    std::vector<std::pair<int, QRect>> headers;
    std::vector<std::pair<int, QRect>> footers;
    auto first = std::partition_point(m_sections.begin(), m_sections.end(),
                                      [top](const Section& s) { return s.bottom() <= top; });
    for (auto it = first; it != m_sections.end() && it->top < bottom; ++it) {
        const int s = int(it - m_sections.begin());
        if (it->header > 0 && it->top + it->header > top) {
            headers.push_back({s, QRect(0, it->top + shift, width, it->header)});
        }
        const auto& tops = it->rowTops;
        // First row whose bottom edge is below the top of the view.
        auto row = std::upper_bound(tops.begin() + 1, tops.end(), top);
        for (int r = int(row - tops.begin()) - 1;
             r + 1 < int(tops.size()) && tops[size_t(r)] < bottom; ++r) {
            const int h = tops[size_t(r) + 1] - tops[size_t(r)];
            if (h > 0) {
                rows.push_back({IndexPath{s, r}, QRect(0, tops[size_t(r)] + shift, width, h)});
            }
        }
        if (it->footer > 0 && it->bottom() > top && it->rowTops.back() < bottom) {
            footers.push_back({s, QRect(0, it->rowTops.back() + shift, width, it->footer)});
        }
    }

    // Rows gone out of view give their cells back first, so the new rows can reuse them.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        const bool keep =
            std::binary_search(rows.begin(), rows.end(), std::make_pair(it->first, QRect()),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
        if (keep) {
            ++it;
        } else {
            enqueue(it->second);
            it = m_visible.erase(it);
        }
    }
    for (const auto& [ip, rect] : rows) {
        TableViewCell* cell = nullptr;
        auto found = m_visible.find(ip);
        if (found != m_visible.end()) {
            cell = found->second;
        } else if (m_dataSource) {
            cell = m_dataSource->cellForRow(this, ip);
            if (!cell) {
                LPLOG(lcPlatform) << "cellForRow gave no cell for " << ip.section << "/" << ip.row;
                continue;
            }
            if (cell->parentWidget() != viewport()) {
                cell->setParent(viewport());
            }
            m_visible.emplace(ip, cell);
            cell->setSeparatorVisible(m_separatorStyle == SeparatorStyle::SingleLine);
            cell->setSelected(m_selected && *m_selected == ip);
            cell->setGeometry(rect);
            if (m_delegate) {
                m_delegate->willDisplayCell(this, cell, ip);
            }
            cell->show();
            continue;
        }
        if (cell) {
            cell->setGeometry(rect);
        }
    }

    // Section headers and footers: made when they come into view, deleted when they leave.
    auto place = [this](std::map<int, QPointer<QWidget>>& views,
                        const std::vector<std::pair<int, QRect>>& wanted, bool header) {
        for (auto it = views.begin(); it != views.end();) {
            const bool keep = std::any_of(wanted.begin(), wanted.end(),
                                          [&](const auto& w) { return w.first == it->first; });
            if (keep && it->second) {
                ++it;
                continue;
            }
            if (it->second) {
                it->second->hide();
                it->second->deleteLater();
            }
            it = views.erase(it);
        }
        for (const auto& [section, rect] : wanted) {
            auto found = views.find(section);
            QWidget* view = found != views.end() ? found->second.data() : nullptr;
            if (!view) {
                if (m_delegate) {
                    view = header ? m_delegate->viewForHeader(this, section)
                                  : m_delegate->viewForFooter(this, section);
                }
                if (!view && m_dataSource) {
                    const QString title = header ? m_dataSource->titleForHeader(this, section)
                                                 : m_dataSource->titleForFooter(this, section);
                    if (!title.isEmpty()) {
                        auto* label = new QLabel(title);
                        label->setObjectName(header ? QStringLiteral("sectionHeader")
                                                    : QStringLiteral("sectionFooter"));
                        label->setContentsMargins(15, 0, 15, 0);
                        label->setStyleSheet(
                            QStringLiteral("background: rgb(247, 247, 247); color: rgb(109, 109, "
                                           "114); font-size: 14px;"));
                        view = label;
                    }
                }
                if (!view) {
                    continue;
                }
                view->setParent(viewport());
                views[section] = view;
                view->show();
            }
            view->setGeometry(rect);
            view->raise();
        }
    };
    place(m_headerViews, headers, true);
    place(m_footerViews, footers, false);
    m_inLayout = false;
}

void TableView::refreshControlChanged()
{
    computeLayout();
    layoutContents();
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

std::optional<IndexPath> TableView::neighbour(const IndexPath& from, int step) const
{
    int s = from.section;
    int r = from.row + step;
    while (s >= 0 && s < int(m_sections.size())) {
        const int rows = numberOfRows(s);
        if (r >= 0 && r < rows) {
            return IndexPath{s, r};
        }
        s += step;
        if (s < 0 || s >= int(m_sections.size())) {
            break;
        }
        r = step > 0 ? 0 : numberOfRows(s) - 1;
    }
    return std::nullopt;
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
    layoutContents();
    emit didScroll();
}

void TableView::setPull(int pull)
{
    const bool headerOn = m_refreshHeader && !m_refreshHeader->isHidden() &&
                          m_refreshHeader->state() != RefreshControl::State::Refreshing;
    const bool footerOn = m_refreshFooter && !m_refreshFooter->isHidden() &&
                          m_refreshFooter->state() != RefreshControl::State::Refreshing;
    // Pulling is allowed toward a control that can start (a no-more-data footer still shows
    // its text but never starts).
    if ((pull > 0 && !headerOn) || (pull < 0 && !footerOn)) {
        pull = 0;
    }
    pull = std::clamp(pull, -viewport()->height() / 2, viewport()->height() / 2);
    if (pull == m_pull) {
        return;
    }
    m_pull = pull;
    if (m_refreshHeader && headerOn) {
        m_refreshHeader->setPullDistance(std::max(0, pull));
    }
    if (m_refreshFooter && footerOn &&
        m_refreshFooter->state() != RefreshControl::State::NoMoreData) {
        m_refreshFooter->setPullDistance(std::max(0, -pull));
    }
    layoutContents();
}

void TableView::releasePull()
{
    const int pull = m_pull;
    m_pull = 0;
    layoutContents();
    if (pull > 0 && m_refreshHeader) {
        if (m_refreshHeader->state() == RefreshControl::State::Pulling) {
            m_refreshHeader->beginRefreshing();
        }
    } else if (pull < 0 && m_refreshFooter) {
        if (m_refreshFooter->state() == RefreshControl::State::Pulling) {
            m_refreshFooter->beginRefreshing();
        }
    }
}

void TableView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_scrollAnimation.stop();
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position().toPoint();
    m_pressOffset = verticalScrollBar()->value();
    if (const auto ip = indexPathForRow(m_pressPos); ip && m_allowsSelection) {
        m_pressedCell = cellForRow(*ip);
        if (m_pressedCell) {
            m_pressedCell->setHighlighted(true);
        }
    }
    event->accept();
}

void TableView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        return;
    }
    const int dy = event->position().toPoint().y() - m_pressPos.y();
    if (!m_dragging && std::abs(dy) < kDragSlop) {
        return;
    }
    if (!m_dragging) {
        m_dragging = true;
        if (m_pressedCell) {
            m_pressedCell->setHighlighted(false);
            m_pressedCell = nullptr;
        }
    }
    dragTo(event->position().toPoint().y());
    event->accept();
}

void TableView::dragTo(int y)
{
    const int wanted = m_pressOffset - (y - m_pressPos.y());
    const int max = maxOffset();
    if (wanted < 0) {
        verticalScrollBar()->setValue(0);
        setPull(-wanted / 2); // pulling past the end moves at half speed
    } else if (wanted > max) {
        verticalScrollBar()->setValue(max);
        setPull(-(wanted - max) / 2);
    } else {
        setPull(0);
        verticalScrollBar()->setValue(wanted);
    }
}

void TableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) {
        return;
    }
    m_pressed = false;
    if (m_pressedCell) {
        m_pressedCell->setHighlighted(false);
        m_pressedCell = nullptr;
    }
    if (m_dragging) {
        m_dragging = false;
        releasePull();
        return;
    }
    if (const auto ip = indexPathForRow(event->position().toPoint())) {
        selectAndNotify(*ip);
    }
    event->accept();
}

bool TableView::takeOverDrag(const QPoint& pressPos, int y)
{
    if (m_pressed) {
        return false; // the table has the press itself
    }
    m_scrollAnimation.stop();
    m_pressed = true;
    m_dragging = true;
    m_pressPos = pressPos;
    m_pressOffset = verticalScrollBar()->value();
    dragTo(y);
    return true;
}

void TableView::continueDrag(int y)
{
    if (m_pressed && m_dragging) {
        dragTo(y);
    }
}

void TableView::endDrag()
{
    if (m_pressed && m_dragging) {
        m_pressed = false;
        m_dragging = false;
        releasePull();
    }
}

void TableView::wheelEvent(QWheelEvent* event)
{
    int delta = event->pixelDelta().y();
    if (delta == 0) {
        delta = event->angleDelta().y() * kWheelStep / 120;
    }
    if (delta == 0) {
        return;
    }
    event->accept();
    const int value = verticalScrollBar()->value();
    const bool idle = m_scrollAnimation.state() != QAbstractAnimation::Running;
    // At an end (and not still gliding toward it), the wheel pulls like a drag would.
    if (idle && ((delta > 0 && value == 0) || (delta < 0 && value == maxOffset()))) {
        // A whole notch pulls far enough to start the control; a touchpad's small steps add up.
        setPull(m_pull + delta);
        if (m_pull != 0) {
            m_wheelRelease.start();
        }
        return;
    }
    const int from = idle ? value : m_scrollTarget;
    animateTo(from - delta);
}

void TableView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int step = event->key() == Qt::Key_Down ? 1 : -1;
        std::optional<IndexPath> next;
        if (m_selected) {
            next = neighbour(*m_selected, step);
        } else {
            next = neighbour(IndexPath{step > 0 ? 0 : numberOfSections() - 1,
                                       step > 0 ? -1 : numberOfRows(numberOfSections() - 1)},
                             step);
        }
        if (next && m_allowsSelection) {
            selectRow(*next, false, ScrollPosition::None);
        }
        event->accept();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selected) {
            selectAndNotify(*m_selected);
        }
        event->accept();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

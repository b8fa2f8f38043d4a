// Row geometry from the heights alone, the placing of what is in view, and the pool of cells
// kept for reuse by identifier.
#include "platform/PlatformLog.h"
#include "platform/RefreshControl.h"
#include "platform/TableView.h"

#include <QLabel>
#include <QScrollBar>
#include <algorithm>

namespace
{
constexpr int kPoolLimit = 48; // kept cells per identifier beyond which extras are deleted

// Whether w's updates are off only for the moment Qt sends it a size or position it was given
// while hidden. Qt does that for every hidden widget of a window whenever it renders a widget of
// that window through a buffer (an overlay fading in or out, a grab), and turns w's updates off
// and on again around it without passing either on to w's children. A child put on w in that
// moment takes the "off" and keeps it: it never paints, and being opaque, leaves on screen
// whatever was drawn there before. Updates someone turned off on purpose (w or a widget above it
// holds the force flag) are passed on to the children when turned on again, so they do no harm.
bool updatesOffForAMoment(const QWidget* w)
{
    if (w->updatesEnabled()) {
        return false;
    }
    for (const QWidget* up = w; up; up = up->isWindow() ? nullptr : up->parentWidget()) {
        if (up->testAttribute(Qt::WA_ForceUpdatesDisabled)) {
            return false;
        }
    }
    return true;
}
} // namespace

void TableView::registerCell(const QString& identifier, std::function<TableViewCell*()> factory)
{
    m_factories.insert(identifier, std::move(factory));
}

TableViewCell* TableView::dequeueReusableCell(const QString& identifier)
{
    auto it = m_pool.find(identifier);
    if (it != m_pool.end() && !it->empty()) {
        auto pick = std::prev(it->end());
        // While a row's input holds the focus, its cell is kept for that row alone.
        TableViewCell* held = m_heldFocus ? m_heldFocus->cell() : nullptr;
        const auto own = held ? std::find(it->begin(), it->end(), held) : it->end();
        if (own != it->end()) {
            if (m_askingRow == m_heldFocus->row()) {
                pick = own;
            } else if (pick == own) {
                pick = pick == it->begin() ? it->end() : std::prev(pick);
            }
        }
        if (pick != it->end()) {
            TableViewCell* cell = *pick;
            it->erase(pick);
            cell->prepareForReuse();
            return cell;
        }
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
    // The layout below places everything once, so a value clamped by the new range moves
    // nothing here. The bar's signals still go out: the scroll area shows or hides the
    // indicator on them, and a list that came to fit would keep an indicator over nothing.
    m_settingRange = true;
    bar->setPageStep(viewport()->height());
    bar->setRange(0, maxOffset());
    m_settingRange = false;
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
    if (!m_layoutLate && updatesOffForAMoment(viewport())) {
        // Rows and headers made now would never paint: they are placed once the moment is over
        // (Qt ends it before it goes back to its event loop), and then whatever the state.
        if (!m_layoutPending) {
            m_layoutPending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_layoutPending = false;
                    m_layoutLate = true;
                    layoutContents();
                    m_layoutLate = false;
                },
                Qt::QueuedConnection);
        }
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
            m_askingRow = ip;
            cell = m_dataSource->cellForRow(this, ip);
            m_askingRow.reset();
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

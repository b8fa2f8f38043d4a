#pragma once
// A sectioned list of rows with a data source and a delegate. Row geometry is computed from
// the heights alone; cells are asked for only when their row comes into view and are reused
// by identifier as rows scroll out, so ten thousand rows cost about what a screenful does.
// Mouse drags and the wheel scroll it; pulling past the ends starts its refresh controls.
// When its rows move without the user scrolling them (a reload, a refresh header shown or hidden,
// the offset set by code), a press that lands a moment later on something other than what lay
// there taps nothing (MovedRowTapGuard): it was aimed at what moved away.
#include "platform/HeldInputFocus.h"
#include "platform/IndexPath.h"
#include "platform/RefreshControl.h"
#include "platform/RowMoveMemory.h"
#include "platform/ShownRows.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class TableView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class ScrollPosition { None, Top, Middle, Bottom };
    enum class SeparatorStyle { None, SingleLine };

    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    TableViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TableViewDelegate* delegate) { m_delegate = delegate; }

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height) { m_rowHeight = height; }
    int sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(int height) { m_sectionHeaderHeight = height; }
    int sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(int height) { m_sectionFooterHeight = height; }
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }

    // Widgets above the first section and below the last (their height is kept); owned.
    QWidget* tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(QWidget* view);
    QWidget* tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(QWidget* view);

    // Pull-to-refresh header and footer; owned. nullptr removes them.
    RefreshControl* refreshHeader() const { return m_refreshHeader; }
    void setRefreshHeader(RefreshControl* header);
    RefreshControl* refreshFooter() const { return m_refreshFooter; }
    void setRefreshFooter(RefreshControl* footer);

    // dequeueReusableCell makes a cell with factory when no kept cell of identifier is free.
    void registerCell(const QString& identifier, std::function<TableViewCell*()> factory);
    // A kept cell of identifier (after prepareForReuse), a new one from a registered
    // factory, or nullptr.
    TableViewCell* dequeueReusableCell(const QString& identifier);

    // Asks the data source again for everything; selection is cleared.
    void reloadData();
    // Asks again for these rows (and every height).
    void reloadRows(const QList<IndexPath>& indexPaths);
    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRows(int section) const;

    // The cell shown for a row, or nullptr when the row is not in view.
    TableViewCell* cellForRow(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    // The row at a point of the viewport.
    std::optional<IndexPath> indexPathForRow(const QPoint& point) const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    QList<TableViewCell*> visibleCells() const;
    // A row's rectangle in content coordinates.
    QRect rectForRow(const IndexPath& indexPath) const;

    int contentHeight() const { return m_contentHeight; }
    int contentOffset() const;
    void setContentOffset(int y, bool animated = false);
    void scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated);

    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRow(const IndexPath& indexPath, bool animated, ScrollPosition position);
    void deselectRow(const IndexPath& indexPath, bool animated);

    // Cells alive in the table: those shown plus those kept for reuse.
    int liveCellCount() const;

    // Lets go of the press in progress, as a drag that ends here: no row is tapped by it. For a
    // gesture of the rows (a swipe) that takes the rest of the press, release included.
    void cancelPress();

    // Whether a press at point (viewport coordinates) would now be held off the rows: they moved
    // less than RowMoveMemory::kMomentMs ago without the user scrolling them, and something else
    // lies there than before.
    bool holdsPressAt(const QPoint& point) const;
    // Tests give the moment a clock of their own.
    void setMoveClock(RowMoveMemory::Clock clock) { m_moveMemory.setClock(std::move(clock)); }

signals:
    void didScroll();
    // A press on the list has become a drag of it (whether or not the list can scroll: a short
    // list only pulls).
    void willBeginDragging();
    // A reload left fewer rows or sections than there were: what stood below the one that went
    // has moved up. Sent before the rows are asked for again; a receiver does not reload.
    void rowsRemoved();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class RefreshControl;
    friend class TableChildDrag;
    friend class MovedRowTapGuard;

    // A vertical drag that began on a control inside a row or header (a button takes the
    // press, so the table never sees it) is handed over once it is clearly a drag.
    bool takeOverDrag(const QPoint& pressPos, int y);
    void continueDrag(int y);
    void endDrag();

    // The guard's side. A press kept off the rows: it may still drag the list, but it highlights,
    // taps and selects nothing, and its release ends it.
    void pressOffRows(const QPoint& point);
    void moveOffRows(const QPoint& point);
    void releaseOffRows();
    // Around each move of the rows that the user did not make.
    void rowsWillMove();
    void rowsDidMove();
    // Sections and rows together.
    int itemCount() const;
    // What the list shows now, item by item.
    ShownRows shownRows() const;
    // A press has moved to point: past the slop it no longer taps, and an upright one scrolls.
    void pressMovedTo(const QPoint& point);

    struct Section {
        int top = 0;
        int header = 0;
        int footer = 0;
        std::vector<int> rowTops; // rows + 1 entries; the last is where the footer starts
        int bottom() const { return rowTops.back() + footer; }
    };

    void computeLayout();
    void updateScrollRange();
    void layoutContents();
    void enqueue(TableViewCell* cell);
    void clearSectionViews();
    int headerInset() const;
    int footerControlHeight() const;
    int maxOffset() const;
    void selectAndNotify(const IndexPath& indexPath);
    void unhighlightPressedRow();
    // Lets go of the press; true when it had become a drag, whose pull it then releases.
    bool endPress();
    std::optional<IndexPath> neighbour(const IndexPath& from, int step) const;
    void setPull(int pull);
    void releasePull();
    void dragTo(int y);
    void refreshControlChanged();
    void animateTo(int target);
    // Holds the focus of an input in one of the rows about to be asked again, and gives it back
    // once they show.
    void holdFocus(const QList<IndexPath>& rows);
    void giveFocusBack();

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    std::vector<Section> m_sections;
    int m_contentHeight = 0;
    int m_sectionsTop = 0;
    int m_rowHeight = 44;
    int m_sectionHeaderHeight = 0;
    int m_sectionFooterHeight = 0;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    bool m_allowsSelection = true;
    bool m_reloaded = false;
    bool m_inLayout = false;
    bool m_settingRange = false;
    // A placing put off while the viewport's updates were off for a moment (see layoutContents),
    // and that placing running: it places whatever the viewport's state by then.
    bool m_layoutPending = false;
    bool m_layoutLate = false;

    std::map<IndexPath, TableViewCell*> m_visible;
    QHash<QString, std::vector<TableViewCell*>> m_pool;
    QHash<QString, std::function<TableViewCell*()>> m_factories;
    std::map<int, QPointer<QWidget>> m_headerViews;
    std::map<int, QPointer<QWidget>> m_footerViews;
    QPointer<QWidget> m_tableHeaderView;
    QPointer<QWidget> m_tableFooterView;
    QPointer<RefreshControl> m_refreshHeader;
    QPointer<RefreshControl> m_refreshFooter;
    std::optional<IndexPath> m_selected;
    std::optional<HeldInputFocus> m_heldFocus;
    std::optional<IndexPath> m_askingRow; // the row whose cell the data source is making

    // Dragging and pulling.
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_moved = false; // the press went further than a tap may
    QPoint m_pressPos;
    int m_pressOffset = 0;
    QPointer<TableViewCell> m_pressedCell;
    int m_pull = 0; // > 0: pulled down past the top; < 0: pulled up past the bottom
    QTimer m_wheelRelease;
    QVariantAnimation m_scrollAnimation;
    int m_scrollTarget = 0;
    // The glide running was set by code, not by the wheel: its end is a move of the rows.
    bool m_glideByCode = false;

    RowMoveMemory m_moveMemory;
    // Above 0 while the table moves its rows for a scroll or pull of the user's: the user sees
    // them go.
    int m_userScrolling = 0;
    // What the table does while one lives it does for a scroll or pull of the user's.
    class UserScroll
    {
    public:
        explicit UserScroll(TableView* table) : m_table(table) { ++table->m_userScrolling; }
        ~UserScroll()
        {
            if (m_table) {
                --m_table->m_userScrolling;
            }
        }
        UserScroll(const UserScroll&) = delete;
        UserScroll& operator=(const UserScroll&) = delete;

    private:
        QPointer<TableView> m_table;
    };
    // When (on the move clock) the rows began to move in this pass of the event loop, if they
    // have: further changes before the list is drawn again belong to the same move.
    std::optional<qint64> m_movePassAt;
};

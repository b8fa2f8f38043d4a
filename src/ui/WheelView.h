#pragma once
// The wheel picker the date and time pickers are built on: side-by-side wheels of text rows,
// each snapping to a row after a drag, a wheel turn or an up/down key. Rows come from
// callbacks; only the visible rows are drawn, so wheels of thousands of rows stay cheap.
#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class WheelView : public QWidget
{
    Q_OBJECT
public:
    // How one row is drawn; a default-constructed style means the wheel's own look.
    struct RowStyle {
        std::optional<QFont> font;
        QColor color; // invalid: the wheel's text colour, fading towards the edges
    };

    explicit WheelView(QWidget* parent = nullptr);

    // Data source and delegate. Rows and titles are required; the rest are optional.
    std::function<int()> numberOfComponents;
    std::function<int(int component)> numberOfRowsInComponent;
    std::function<QString(int row, int component)> titleForRow;
    std::function<int(int component)> widthForComponent;     // default: equal shares
    std::function<int(int component)> rowHeightForComponent; // default: defaultRowHeight()
    std::function<RowStyle(int row, int component)> styleForRow;
    // Runs only when the user settles a wheel on a row, never for selectRow().
    std::function<void(int row, int component)> didSelectRow;

    static constexpr int defaultRowHeight() { return 32; }
    // A press and release closer than this (in pixels) is a tap on a row, not a drag.
    static constexpr int kTapSlop = 4;

    // Asks the callbacks again; selections past a wheel's new end move to its last row.
    void reloadAllComponents();
    void reloadComponent(int component);

    // Moves a wheel from code; the row is clamped to the wheel. No callback runs. The move is
    // drawn at once whether or not animated is asked.
    void selectRow(int row, int component, bool animated = false);
    // The selected row, or -1 for a wheel that does not exist or has no rows.
    int selectedRowInComponent(int component) const;
    int components() const { return static_cast<int>(m_selected.size()); }
    int rowsInComponent(int component) const;
    QString textForRow(int row, int component) const;

    // A cyclic wheel continues at its first row after its last (and back): drags and keys
    // wrap instead of stopping at an end.
    void setCyclic(int component, bool cyclic);
    bool isCyclic(int component) const;

    // The wheel that up/down keys move; left/right change it.
    int currentComponent() const { return m_current; }
    void setCurrentComponent(int component);

    bool showsSelectionIndicator() const { return m_showsIndicator; }
    void setShowsSelectionIndicator(bool shows);
    // The band of the selected rows, in this widget's coordinates (for overlays behind it).
    QRect selectionIndicatorRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int rowHeight(int component) const;
    QRect componentRect(int component) const;
    int componentAt(const QPoint& pos) const;
    // Moves a wheel by a number of rows as the user does, wrapping or clamping, and tells
    // the delegate.
    void userMove(int component, int rows);

    std::vector<int> m_selected;
    std::vector<int> m_rowCounts;
    std::vector<bool> m_cyclic;
    int m_current = 0;
    bool m_showsIndicator = true;

    int m_dragComponent = -1;
    int m_dragStartY = 0;
    int m_dragOffset = 0;
    int m_wheelAngle = 0;
};

/*
 * Draws side-by-side wheels of rows and turns mouse, wheel and key input into whole-row moves. The
 * per-wheel vectors hold selection, row count and wrapping, and the length of m_selected is the
 * number of wheels. The reload methods fill them from the callbacks, so nothing shows until
 * reloadAllComponents has run. User input ends in userMove, which wraps or clamps and then reports
 * through didSelectRow, while selectRow changes the selection silently. During a drag only
 * m_dragOffset changes; the selection moves on release.
 */
#include "ui/WheelView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

WheelView::WheelView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void WheelView::reloadAllComponents()
{
    const int count = numberOfComponents ? std::max(0, numberOfComponents()) : 0;
    // Resizing keeps the selections of wheels that remain and starts added ones at row 0. It comes
    // before the loop because reloadComponent checks its index against this size.
    m_selected.resize(static_cast<size_t>(count), 0);
    m_rowCounts.resize(static_cast<size_t>(count), 0);
    m_cyclic.resize(static_cast<size_t>(count), false);
    for (int c = 0; c < count; ++c)
        reloadComponent(c);
    m_current = std::clamp(m_current, 0, std::max(0, count - 1));
    update();
}

void WheelView::reloadComponent(int component)
{
    if (component < 0 || component >= components())
        return;
    const auto c = static_cast<size_t>(component);
    m_rowCounts[c] = numberOfRowsInComponent ? std::max(0, numberOfRowsInComponent(component)) : 0;
    // With row 9 selected and 5 rows left, row 4 becomes selected. An empty wheel stores 0, which
    // selectedRowInComponent reports as -1.
    m_selected[c] = std::clamp(m_selected[c], 0, std::max(0, m_rowCounts[c] - 1));
    update();
}

void WheelView::selectRow(int row, int component, bool animated)
{
    Q_UNUSED(animated)
    if (component < 0 || component >= components())
        return;
    const auto c = static_cast<size_t>(component);
    // Clamps on cyclic wheels too; wrapping belongs to userMove.
    m_selected[c] = std::clamp(row, 0, std::max(0, m_rowCounts[c] - 1));
    update();
}

int WheelView::selectedRowInComponent(int component) const
{
    if (component < 0 || component >= components() || rowsInComponent(component) == 0)
        return -1;
    return m_selected[static_cast<size_t>(component)];
}

int WheelView::rowsInComponent(int component) const
{
    if (component < 0 || component >= components())
        return 0;
    return m_rowCounts[static_cast<size_t>(component)];
}

QString WheelView::textForRow(int row, int component) const
{
    if (!titleForRow || row < 0 || row >= rowsInComponent(component))
        return {};
    return titleForRow(row, component);
}

void WheelView::setCyclic(int component, bool cyclic)
{
    if (component < 0)
        return;
    // Grows on demand, so a wheel can be made cyclic before the first reload has created it.
    if (component >= static_cast<int>(m_cyclic.size()))
        m_cyclic.resize(static_cast<size_t>(component) + 1, false);
    m_cyclic[static_cast<size_t>(component)] = cyclic;
}

bool WheelView::isCyclic(int component) const
{
    return component >= 0 && component < static_cast<int>(m_cyclic.size()) &&
           m_cyclic[static_cast<size_t>(component)];
}

void WheelView::setCurrentComponent(int component)
{
    if (component >= 0 && component < components())
        m_current = component;
}

void WheelView::setShowsSelectionIndicator(bool shows)
{
    m_showsIndicator = shows;
    update();
}

int WheelView::rowHeight(int component) const
{
    const int h = rowHeightForComponent ? rowHeightForComponent(component) : 0;
    // Zero and negative heights fall back to the default, as painting and dragging divide by the
    // result.
    return h > 0 ? h : defaultRowHeight();
}

// The component must be a valid index. Widths of 60, 80 and 60 in a 300 pixel widget total 200, so
// the group starts at x 50 and the second wheel at x 110.
QRect WheelView::componentRect(int component) const
{
    const int count = components();
    std::vector<int> widths(static_cast<size_t>(count), count ? width() / count : 0);
    if (widthForComponent) {
        for (int c = 0; c < count; ++c)
            widths[static_cast<size_t>(c)] = std::max(0, widthForComponent(c));
    }
    int total = 0;
    for (int w : widths)
        total += w;
    // The wheels sit side by side, centred as a group.
    int x = (width() - total) / 2;
    for (int c = 0; c < component; ++c)
        x += widths[static_cast<size_t>(c)];
    return QRect(x, 0, widths[static_cast<size_t>(component)], height());
}

int WheelView::componentAt(const QPoint& pos) const
{
    for (int c = 0; c < components(); ++c) {
        if (componentRect(c).contains(pos))
            return c;
    }
    // Reached in the margins beside the group, where a press starts no drag.
    return -1;
}

QRect WheelView::selectionIndicatorRect() const
{
    // The band spans all wheels but takes its height from the first one.
    const int h = components() ? rowHeight(0) : defaultRowHeight();
    return QRect(0, (height() - h) / 2, width(), h);
}

void WheelView::userMove(int component, int rows)
{
    const int count = rowsInComponent(component);
    if (count == 0 || rows == 0)
        return;
    const auto c = static_cast<size_t>(component);
    int row = m_selected[c] + rows;
    if (isCyclic(component))
        row = ((row % count) + count) % count;
    else
        row = std::clamp(row, 0, count - 1);
    if (row == m_selected[c])
        return; // pushed against the end of a wheel that does not wrap
    // Stored before the callback, so didSelectRow can read the new selection back.
    m_selected[c] = row;
    update();
    if (didSelectRow)
        didSelectRow(row, component);
}

void WheelView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int mid = height() / 2;
    for (int c = 0; c < components(); ++c) {
        const QRect area = componentRect(c);
        const int rh = rowHeight(c);
        const int count = rowsInComponent(c);
        if (count == 0)
            continue;
        const int offset = (c == m_dragComponent) ? m_dragOffset : 0;
        const int sel = m_selected[static_cast<size_t>(c)];
        // Rows are drawn this far either side of the selection: a height of 200 with 32 pixel rows
        // gives 3 + 2 = 5.
        const int reach = height() / (2 * rh) + 2;
        p.save();
        // Keeps a long title from running into the neighbouring wheel; the restore below lifts the
        // clip before the next wheel and the band lines.
        p.setClipRect(area);
        for (int d = -reach; d <= reach; ++d) {
            int row = sel + d;
            // A short cyclic wheel repeats its rows to fill the height, while other wheels leave
            // blank space past their ends.
            if (isCyclic(c))
                row = ((row % count) + count) % count;
            else if (row < 0 || row >= count)
                continue;
            const int top = mid - rh / 2 + d * rh + offset;
            const QRect rect(area.x(), top, area.width(), rh);
            RowStyle style = styleForRow ? styleForRow(row, c) : RowStyle{};
            // Rows fade towards the wheel's edges, as on a turning drum.
            const double dist = std::abs(rect.center().y() - mid) / double(std::max(1, mid));
            QColor color = style.color.isValid() ? style.color : palette().color(QPalette::Text);
            // Only the wheel's own colour fades; a colour from styleForRow is drawn as given. In a
            // 200 pixel wheel, a 32 pixel row two below the middle lies 63 pixels off, giving an
            // opacity of about 0.5.
            if (!style.color.isValid())
                color.setAlphaF(std::max(0.25, 1.0 - dist * 0.8));
            p.setPen(color);
            p.setFont(style.font.value_or(font()));
            p.drawText(rect, Qt::AlignCenter, titleForRow ? titleForRow(row, c) : QString());
        }
        p.restore();
    }
    if (m_showsIndicator) {
        const QRect band = selectionIndicatorRect();
        p.setPen(QColor(200, 200, 200));
        p.drawLine(0, band.top(), width(), band.top());
        p.drawLine(0, band.bottom(), width(), band.bottom());
    }
}

void WheelView::mousePressEvent(QMouseEvent* event)
{
    m_dragComponent = componentAt(event->position().toPoint());
    m_dragStartY = event->position().toPoint().y();
    m_dragOffset = 0;
    if (m_dragComponent >= 0)
        m_current = m_dragComponent;
}

void WheelView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragComponent < 0)
        return;
    m_dragOffset = event->position().toPoint().y() - m_dragStartY;
    update();
}

void WheelView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragComponent < 0)
        return;
    // The drag state is copied and cleared first, so the wheel is already at rest when userMove
    // runs the callback.
    const int component = m_dragComponent;
    const int offset = event->position().toPoint().y() - m_dragStartY;
    m_dragComponent = -1;
    m_dragOffset = 0;
    const int rh = rowHeight(component);
    if (std::abs(offset) <= kTapSlop) {
        // A tap on a row above or below the middle turns the wheel to that row.
        const int top = height() / 2 - rh / 2;
        // With height 200 and 32 pixel rows the middle row starts at 84. A press at 150 gives 2
        // rows down; one at 70 gives -0.44, which floor makes -1 where truncation would give 0.
        const int rows = static_cast<int>(std::floor((m_dragStartY - top) / double(rh)));
        update();
        userMove(component, rows);
        return;
    }
    // Dragging down brings earlier rows to the middle; the wheel settles on the nearest row.
    const int rows = static_cast<int>(std::lround(-offset / double(rh)));
    if (rows == 0) {
        update();
        return;
    }
    userMove(component, rows);
}

void WheelView::wheelEvent(QWheelEvent* event)
{
    const int component = componentAt(event->position().toPoint());
    if (component < 0)
        return;
    m_current = component;
    // Each notch turns one row; finer (touchpad) steps add up until they make one.
    m_wheelAngle += event->angleDelta().y();
    const int rows = m_wheelAngle / 120;
    if (rows == 0)
        return;
    // The remainder carries over: three steps of 50 make 150, which turns one row and leaves 30.
    // Division truncates towards zero, so negative sums work the same way.
    m_wheelAngle -= rows * 120;
    // A positive angle moves to earlier rows, hence the minus.
    userMove(component, -rows);
    event->accept();
}

void WheelView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        userMove(m_current, -1);
        break;
    case Qt::Key_Down:
        userMove(m_current, 1);
        break;
    case Qt::Key_Left:
        // An index past either end is ignored by setCurrentComponent, so left and right stop at
        // the outer wheels.
        setCurrentComponent(m_current - 1);
        update();
        break;
    case Qt::Key_Right:
        setCurrentComponent(m_current + 1);
        update();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

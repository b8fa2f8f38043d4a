// Pressing, dragging and pulling past the ends, the wheel, and the arrow and Enter keys.
#include "platform/KeyboardMonitor.h"
#include "platform/RefreshControl.h"
#include "platform/TableChildDrag.h"
#include "platform/TableView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int kWheelStep = 100; // pixels per wheel notch
} // namespace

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
    // A press on a row's text box (its margins pass it on) begins editing there: it neither
    // takes the focus away nor taps the row.
    if (KeyboardMonitor::pressIsInTextInput(viewport(), event->position())) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_scrollAnimation.stop();
    m_glideByCode = false;
    m_pressed = true;
    m_dragging = false;
    m_moved = false;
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
    pressMovedTo(event->position().toPoint());
    event->accept();
}

void TableView::pressMovedTo(const QPoint& point)
{
    const QPoint d = point - m_pressPos;
    // A press that has moved is a drag, whichever way it went: it no longer taps its row, even
    // where a sideways drag has nothing to reveal. Only an upright one scrolls.
    if (!m_moved && std::max(std::abs(d.x()), std::abs(d.y())) >= kDragSlop) {
        m_moved = true;
        unhighlightPressedRow();
    }
    if (!m_dragging && std::abs(d.y()) < kDragSlop) {
        return;
    }
    if (!m_dragging) {
        m_dragging = true;
        // The user moves the rows now: what they see is what they aim at.
        m_moveMemory.forget();
        emit willBeginDragging();
    }
    dragTo(point.y());
}

void TableView::pressOffRows(const QPoint& point)
{
    m_scrollAnimation.stop();
    m_glideByCode = false;
    unhighlightPressedRow();
    m_pressed = true;
    m_dragging = false;
    m_moved = true; // taps nothing, however little it moves
    m_pressPos = point;
    m_pressOffset = verticalScrollBar()->value();
}

void TableView::moveOffRows(const QPoint& point)
{
    if (m_pressed) {
        pressMovedTo(point);
    }
}

void TableView::releaseOffRows()
{
    if (m_pressed) {
        endPress();
    }
}

void TableView::dragTo(int y)
{
    const UserScroll scroll(this);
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
    if (endPress()) {
        return;
    }
    const QPoint d = event->position().toPoint() - m_pressPos;
    const bool moved = m_moved || std::max(std::abs(d.x()), std::abs(d.y())) >= kDragSlop;
    if (const auto ip = indexPathForRow(event->position().toPoint()); ip && !moved) {
        selectAndNotify(*ip);
    }
    event->accept();
}

void TableView::unhighlightPressedRow()
{
    if (m_pressedCell) {
        m_pressedCell->setHighlighted(false);
        m_pressedCell = nullptr;
    }
}

void TableView::cancelPress()
{
    if (m_pressed) {
        endPress();
    }
}

bool TableView::endPress()
{
    m_pressed = false;
    unhighlightPressedRow();
    if (!m_dragging) {
        return false;
    }
    m_dragging = false;
    const UserScroll scroll(this);
    releasePull();
    return true;
}

bool TableView::takeOverDrag(const QPoint& pressPos, int y)
{
    if (m_pressed) {
        return false; // the table has the press itself
    }
    m_scrollAnimation.stop();
    m_glideByCode = false;
    m_pressed = true;
    m_dragging = true;
    m_pressPos = pressPos;
    m_pressOffset = verticalScrollBar()->value();
    m_moveMemory.forget();
    emit willBeginDragging();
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
        const UserScroll scroll(this);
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
        // A list scrolls only upright: a sideways wheel is for what holds it (pages side by
        // side).
        event->ignore();
        return;
    }
    event->accept();
    // The user scrolls: what they see from now on is what they aim at.
    m_moveMemory.forget();
    m_glideByCode = false;
    const UserScroll scroll(this);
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
            const UserScroll scroll(this); // the list follows the user's keys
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
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Nothing to scroll sideways: the keys are for what holds the list.
        event->ignore();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

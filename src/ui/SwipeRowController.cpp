#include "ui/SwipeRowController.h"

#include "platform/TableView.h"
#include "ui/SwipeActionCell.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QChildEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <cstdlib>

namespace
{
constexpr int kSwipeSlop = 10;
} // namespace

SwipeRowController::~SwipeRowController()
{
    releaseGrab();
}

void SwipeRowController::attach(TableView* table)
{
    m_table = table;
    m_viewport = table->viewport();
    watch(m_viewport);
    connect(table, &TableView::rowsRemoved, this, &SwipeRowController::closeAllRows);
}

void SwipeRowController::closeAllRows()
{
    if (m_swiping) {
        // The rest of the drag opens nothing: the row it began on may be another one by now.
        m_swiping = false;
        releaseGrab();
    }
    m_press = kNone;
    closeOpenRow(false);
    if (!m_table) {
        return;
    }
    for (TableViewCell* shown : m_table->visibleCells()) {
        if (auto* cell = qobject_cast<SwipeActionCell*>(shown)) {
            cell->setOffset(0);
        }
    }
}

void SwipeRowController::watch(QWidget* widget)
{
    // Installing again only moves the filter to the front: a widget is never filtered twice.
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

void SwipeRowController::closeWhenListMoves()
{
    if (!m_table) {
        return;
    }
    const auto close = [this] {
        if (!m_swiping) {
            closeOpenRow(true);
        }
    };
    connect(m_table, &TableView::didScroll, this, close);
    connect(m_table, &TableView::willBeginDragging, this, close);
}

SwipeActionCell* SwipeRowController::cellAt(const IndexPath& path) const
{
    return m_table && path.row >= 0 ? qobject_cast<SwipeActionCell*>(m_table->cellForRow(path))
                                    : nullptr;
}

void SwipeRowController::openRow(const IndexPath& path)
{
    closeRowsBut(path);
    if (SwipeActionCell* cell = cellAt(path)) {
        cell->setOffset(cell->openWidth(), true);
        m_open = cell->openWidth() > 0 ? path : kNone;
    }
}

void SwipeRowController::closeOpenRow(bool animated)
{
    if (SwipeActionCell* cell = cellAt(m_open)) {
        cell->setOffset(0, animated);
    }
    m_open = kNone;
}

bool SwipeRowController::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    switch (type) {
    case QEvent::ChildAdded:
        // Rows come onto the viewport whole, and rows add pictures and buttons as they are
        // filled: each is watched from the moment it is there (it may still be being made).
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType()) {
            watch(static_cast<QWidget*>(child));
        }
        return false;
    case QEvent::FocusIn:
        // A click gives the focus before its press arrives here.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
            m_focusedByPress = qobject_cast<QWidget*>(watched);
        }
        return false;
    case QEvent::Hide:
        if (watched == m_viewport && m_swiping) {
            finishSwipe(); // the list went (a screen popped) while the mouse was held for it
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    auto* on = qobject_cast<QWidget*>(watched);
    if (!on || !m_viewport || !m_table || (on != m_viewport && !m_viewport->isAncestorOf(on))) {
        return false; // taken off the list since
    }
    return mouse(type, *static_cast<QMouseEvent*>(event), on);
}

bool SwipeRowController::isPassedOnPress(QWidget* on, const QMouseEvent& event) const
{
    return m_pressHeld && m_pressWidget && on != m_pressWidget && on->isAncestorOf(m_pressWidget) &&
           event.timestamp() == m_pressTime && event.globalPosition().toPoint() == m_pressGlobal;
}

bool SwipeRowController::mouse(QEvent::Type type, const QMouseEvent& event, QWidget* on)
{
    const QPoint at = m_viewport->mapFromGlobal(event.globalPosition().toPoint());
    switch (type) {
    case QEvent::MouseButtonPress: {
        if (event.button() != Qt::LeftButton || isPassedOnPress(on, event)) {
            break;
        }
        if (m_swiping) {
            // A press while a swipe holds the mouse: its release went missing.
            finishSwipe();
        }
        if (m_onPress) {
            m_onPress();
        }
        m_pressWidget = on;
        m_pressGlobal = event.globalPosition().toPoint();
        m_pressTime = event.timestamp();
        m_pressHeld = true;
        m_pressPos = at;
        const auto ip = m_table->indexPathForRow(m_pressPos);
        m_press = ip ? *ip : kNone;
        const SwipeActionCell* cell = cellAt(m_press);
        m_pressOffset = cell ? cell->offset() : 0;
        m_pressOnSlider = false;
        for (QWidget* w = on; w && w != m_viewport; w = w->parentWidget()) {
            m_pressOnSlider = m_pressOnSlider || qobject_cast<QAbstractSlider*>(w);
        }
        // Only a focus the press gave counts: one that stays from an earlier press is kept.
        const bool gave =
            m_focusedByPress && (m_focusedByPress == on || m_focusedByPress->isAncestorOf(on));
        m_pressGaveFocus = gave ? m_focusedByPress : nullptr;
        m_focusedByPress = nullptr;
        break;
    }
    case QEvent::MouseMove: {
        if (m_swiping && !(event.buttons() & Qt::LeftButton)) {
            finishSwipe(); // the button went up where no release reached us
            return true;
        }
        // Until it is a swipe the drag is followed where it started (it also passes on up
        // through what holds that); a swipe holds the mouse, so the rest comes to the viewport
        // whatever widget is under it.
        if (!(event.buttons() & Qt::LeftButton) || m_press.row < 0 ||
            (!m_swiping && (on != m_pressWidget || m_pressOnSlider))) {
            break;
        }
        const QPoint delta = at - m_pressPos;
        if (!m_swiping) {
            if (std::abs(delta.x()) < kSwipeSlop || std::abs(delta.x()) <= std::abs(delta.y())) {
                break;
            }
            startSwipe();
        }
        m_dragLeft = delta.x() < 0;
        if (SwipeActionCell* cell = cellAt(m_press)) {
            cell->setOffset(m_pressOffset - delta.x());
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (event.button() == Qt::LeftButton) {
            m_pressHeld = false;
        }
        if (!m_swiping) {
            break;
        }
        finishSwipe();
        return true;
    default:
        break;
    }
    return false;
}

void SwipeRowController::startSwipe()
{
    m_swiping = true;
    if (!QWidget::mouseGrabber()) {
        m_viewport->grabMouse();
        m_grabbed = true;
    }
    // The table gets neither the rest of the drag nor its release: it lets go now, so that it
    // neither taps the row nor keeps a press that has ended.
    m_table->cancelPress();
    // Also a row with nothing under it: the drag closes the open row all the same.
    closeRowsBut(m_press);
    letGoOfPress();
    if (SwipeActionCell* cell = cellAt(m_press); cell && m_onSwipeStart) {
        m_onSwipeStart(cell);
    }
}

void SwipeRowController::letGoOfPress()
{
    // The drag is the row's: what the press took of it (a button held down, a selection, the
    // focus it gave) goes back. The release goes to the viewport, so no button clicks.
    for (QWidget* w = m_pressWidget; w && w != m_viewport; w = w->parentWidget()) {
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            button->setDown(false);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->deselect();
        }
    }
    if (m_pressGaveFocus && m_pressGaveFocus->hasFocus()) {
        m_pressGaveFocus->clearFocus();
    }
}

void SwipeRowController::finishSwipe()
{
    m_swiping = false;
    releaseGrab();
    if (SwipeActionCell* cell = cellAt(m_press)) {
        // Dragged left of where it began: open (a row already open all the way stays open,
        // its offset cannot grow); anything else closes.
        if (cell->offset() > m_pressOffset || (m_dragLeft && cell->offset() > 0)) {
            openRow(m_press);
        } else {
            cell->setOffset(0, true);
            if (m_open == m_press) {
                m_open = kNone;
            }
        }
    }
}

void SwipeRowController::closeRowsBut(const IndexPath& keep)
{
    if (m_open != keep) {
        closeOpenRow(true);
    }
    if (!m_table) {
        return;
    }
    for (TableViewCell* shown : m_table->visibleCells()) {
        auto* cell = qobject_cast<SwipeActionCell*>(shown);
        const auto path = cell ? m_table->indexPathForCell(cell) : std::nullopt;
        if (cell && cell->offset() > 0 && path && *path != keep) {
            cell->setOffset(0, true);
        }
    }
}

void SwipeRowController::releaseGrab()
{
    if (m_grabbed && m_viewport && QWidget::mouseGrabber() == m_viewport) {
        m_viewport->releaseMouse();
    }
    m_grabbed = false;
}

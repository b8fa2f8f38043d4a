#include "ui/SwipeRowController.h"

#include "platform/TableView.h"
#include "ui/SwipeActionCell.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace
{
constexpr int kSwipeSlop = 10;
// Marks a control whose drags the controller follows.
const char* const kFollowed = "swipeRowFollowsDrags";
} // namespace

SwipeRowController::~SwipeRowController()
{
    releaseGrab();
}

void SwipeRowController::attach(TableView* table)
{
    m_table = table;
    m_viewport = table->viewport();
    m_viewport->installEventFilter(this);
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

void SwipeRowController::followDrags(QWidget* control)
{
    if (!control) {
        return;
    }
    // The control's own buttons (a text field's clear button) take their presses too: a drag
    // that starts on one is followed as well.
    QList<QWidget*> followed{control};
    for (QAbstractButton* button : control->findChildren<QAbstractButton*>()) {
        followed << button;
    }
    for (QWidget* widget : followed) {
        widget->setProperty(kFollowed, true);
        widget->installEventFilter(this);
    }
}

QWidget* SwipeRowController::followedOwner(QWidget* control)
{
    while (control && control->parentWidget() &&
           control->parentWidget()->property(kFollowed).toBool()) {
        control = control->parentWidget();
    }
    return control;
}

bool SwipeRowController::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
        // A click gives the focus before its press arrives here.
        m_focusedByPress = qobject_cast<QWidget*>(watched);
    }
    if (type == QEvent::Hide && watched == m_viewport && m_swiping) {
        finishSwipe(); // the list went (a screen popped) while the mouse was held for it
    }
    const bool mouseEvent = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                            type == QEvent::MouseButtonRelease;
    if (!mouseEvent || !m_viewport || !m_table) {
        return QObject::eventFilter(watched, event);
    }
    const auto* e = static_cast<QMouseEvent*>(event);
    if (watched == m_viewport) {
        return mouse(type, *e, e->position().toPoint(), nullptr);
    }
    auto* control = qobject_cast<QWidget*>(watched);
    if (control && control->property(kFollowed).toBool() && m_viewport->isAncestorOf(control)) {
        return mouse(type, *e, m_viewport->mapFromGlobal(e->globalPosition().toPoint()), control);
    }
    return QObject::eventFilter(watched, event);
}

bool SwipeRowController::mouse(QEvent::Type type, const QMouseEvent& event, const QPoint& at,
                               QWidget* control)
{
    switch (type) {
    case QEvent::MouseButtonPress: {
        if (m_swiping) {
            // A press while a swipe holds the mouse: its release went missing.
            finishSwipe();
        }
        if (m_onPress) {
            m_onPress();
        }
        m_pressPos = at;
        const auto ip = m_table->indexPathForRow(m_pressPos);
        m_press = ip ? *ip : kNone;
        const SwipeActionCell* cell = cellAt(m_press);
        m_pressOffset = cell ? cell->offset() : 0;
        m_pressControl = control;
        // A press on a field's button gives the field the focus: the field is what it had.
        QWidget* owner = followedOwner(control);
        m_controlHadFocus = owner && owner->hasFocus() && m_focusedByPress != owner;
        m_focusedByPress = nullptr;
        break;
    }
    case QEvent::MouseMove: {
        if (m_swiping && !(event.buttons() & Qt::LeftButton)) {
            finishSwipe(); // the button went up where no release reached us
            return true;
        }
        // Until it is a swipe the drag is followed where it started; a swipe holds the mouse,
        // so the rest comes to the list whatever widget is under it.
        if (!(event.buttons() & Qt::LeftButton) || m_press.row < 0 ||
            (!m_swiping && control != m_pressControl)) {
            break;
        }
        SwipeActionCell* cell = cellAt(m_press);
        const QPoint delta = at - m_pressPos;
        if (!m_swiping) {
            if (!cell || cell->openWidth() == 0 || std::abs(delta.x()) < kSwipeSlop ||
                std::abs(delta.x()) <= std::abs(delta.y())) {
                break;
            }
            startSwipe(cell, control);
        }
        if (cell) {
            cell->setOffset(m_pressOffset - delta.x());
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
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

void SwipeRowController::startSwipe(SwipeActionCell* cell, QWidget* control)
{
    m_swiping = true;
    if (!QWidget::mouseGrabber()) {
        m_viewport->grabMouse();
        m_grabbed = true;
    }
    // The table gets neither the rest of the drag nor its release: it lets go now, so that it
    // neither taps the row nor keeps a press that has ended.
    m_table->cancelPress();
    closeRowsBut(m_press);
    if (control) {
        // The drag is the row's: what the control took of it (a selection, the focus the press
        // gave it, a button held down) goes back.
        QWidget* owner = followedOwner(control);
        if (auto* edit = qobject_cast<QLineEdit*>(owner)) {
            edit->deselect();
        }
        if (!m_controlHadFocus) {
            owner->clearFocus();
        }
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            button->setDown(false);
        }
    }
    if (m_onSwipeStart) {
        m_onSwipeStart(cell);
    }
}

void SwipeRowController::finishSwipe()
{
    m_swiping = false;
    releaseGrab();
    if (SwipeActionCell* cell = cellAt(m_press)) {
        // Dragged further left than where the drag began: open; anything else closes.
        if (cell->offset() > m_pressOffset) {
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

/*
 * An event filter on the application that follows one left press at a time. press() records the
 * widget and the table around it, move() decides once, after kDragSlop, whether the drag goes to
 * the table, and release() ends it. While the filter returns false the control gets its events as
 * usual; once m_taken is set, moves of the press go to continueDrag and are kept from the control.
 */
#include "platform/TableChildDrag.h"

#include "platform/TableView.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <cstdlib>

void TableChildDrag::install()
{
    // The filter is a child of the application and dies with it; the QPointer then reads null, so
    // a later application gets a new one.
    static QPointer<TableChildDrag> filter;
    if (!filter && QCoreApplication::instance()) {
        filter = new TableChildDrag(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

bool TableChildDrag::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // A click gives the focus before its press arrives here.
        // (Styles see the same event after the widget: only the widget counts.)
        if (auto* w = qobject_cast<QWidget*>(watched);
            w && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
            m_focusedByPress = w;
        }
        return false;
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

TableView* TableChildDrag::tableAround(QWidget* w)
{
    for (QWidget* child = w; child && !child->isWindow(); child = child->parentWidget()) {
        QWidget* parent = child->parentWidget();
        if (!parent) {
            return nullptr;
        }
        // The innermost scroll area decides: a press in a text area inside a row gives null, so
        // the drag stays with that area even though a table lies further out.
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

void TableChildDrag::press(QObject* watched, QMouseEvent* event)
{
    // Qt offers a press that a widget ignores to its parents in turn, and each arrival passes
    // here, so the last widget wins, and a press that reaches the viewport leaves no table to
    // follow.
    m_table = nullptr;
    m_taken = false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || event->button() != Qt::LeftButton || w->inherits("QAbstractSlider")) {
        return;
    }
    TableView* table = tableAround(w);
    if (!table || w == table->viewport()) {
        return;
    }
    m_table = table;
    m_pressed = w;
    // True only if the widget had the focus before this press; move() then leaves a field's focus
    // where it was.
    m_hadFocus = w->hasFocus() && m_focusedByPress != w;
    m_focusedByPress = nullptr;
    m_pressGlobal = event->globalPosition().toPoint();
    m_decided = false;
}

bool TableChildDrag::move(QObject* watched, QMouseEvent* event)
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
    // With a slop of 6, a move of (4, 5) is still undecided, (2, -7) is offered to the table, and
    // (6, 6) stays with the control, since a tie counts as sideways.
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
    } else if (auto* field = qobject_cast<QLineEdit*>(m_pressed)) {
        // The drag is the list's: what the field took of it (a selection, the focus the press
        // gave it) goes back.
        field->deselect();
        if (!m_hadFocus) {
            field->clearFocus();
        }
    }
    return true;
}

bool TableChildDrag::release(QMouseEvent* event)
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

#include "platform/MovedRowTapGuard.h"

#include "platform/TableView.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>

QPointer<MovedRowTapGuard>& MovedRowTapGuard::instance()
{
    static QPointer<MovedRowTapGuard> guard;
    return guard;
}

void MovedRowTapGuard::install()
{
    QPointer<MovedRowTapGuard>& guard = instance();
    if (!guard && QCoreApplication::instance()) {
        guard = new MovedRowTapGuard(QCoreApplication::instance());
        // Filters installed later run first: installed after the table's drag watcher, the
        // guard decides before anything of the table's sees a press.
        QCoreApplication::instance()->installEventFilter(guard);
    }
}

TableView* MovedRowTapGuard::tableOf(QObject* watched)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (auto* table = qobject_cast<TableView*>(w)) {
        return table;
    }
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* table = qobject_cast<TableView*>(w->parentWidget());
            table && table->viewport() == w) {
            return table;
        }
    }
    return nullptr;
}

void MovedRowTapGuard::rowsMoving(TableView* table)
{
    MovedRowTapGuard* guard = instance();
    if (!guard || guard->m_holding || !guard->m_pressTable || guard->m_pressTable != table ||
        guard->m_pressWidget == table->viewport() || table->m_dragging) {
        return;
    }
    // What the press went down on lets go of it: a button pressed does not click.
    for (QWidget* w = guard->m_pressWidget; w && w != table->viewport(); w = w->parentWidget()) {
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            button->setDown(false);
        }
    }
    guard->hold(table, guard->m_pressGlobal);
}

bool MovedRowTapGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return mouse(watched, static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

bool MovedRowTapGuard::mouse(QObject* watched, QMouseEvent* event)
{
    // The second press of a quick pair comes as a double click, and a widget takes it as a press
    // (a header, a button): a tap, judged as any other press.
    const QEvent::Type type =
        event->type() == QEvent::MouseButtonDblClick ? QEvent::MouseButtonPress : event->type();
    const bool left = event->button() == Qt::LeftButton;
    if (type == QEvent::MouseButtonRelease && left) {
        m_pressTable = nullptr;
        m_pressWidget = nullptr;
        // A press a header or row passed on to the list has dragged the list, and the header
        // with it: let go of over the same header, it ends the scroll and is no tap on it. The
        // release goes to the list alone.
        TableView* table = m_holding ? nullptr : tableOf(watched);
        QWidget* viewport = table ? table->viewport() : nullptr;
        if (table && watched != viewport && table->m_pressed && table->m_dragging) {
            const QPointF global = event->globalPosition();
            QMouseEvent release(type, viewport->mapFromGlobal(global), global, event->button(),
                                event->buttons(), event->modifiers());
            QCoreApplication::sendEvent(viewport, &release);
            return true;
        }
    }
    if (m_holding) {
        const QPoint at = m_holding->viewport()->mapFromGlobal(event->globalPosition().toPoint());
        if (type == QEvent::MouseButtonPress && left) {
            endHolding(); // a new press: the release of the one held went missing
        } else if (type == QEvent::MouseMove && !(event->buttons() & Qt::LeftButton)) {
            endHolding();
            return false;
        } else {
            if (type == QEvent::MouseMove) {
                m_holding->moveOffRows(at);
            } else if (type == QEvent::MouseButtonRelease && left) {
                endHolding();
            }
            return true;
        }
    }
    if (type != QEvent::MouseButtonPress || !left) {
        return false;
    }
    TableView* table = tableOf(watched);
    if (!table) {
        return false;
    }
    // A press the widget under it ignored comes again to the widgets holding it: it is judged
    // anew, with the same answer, and was first met where it landed.
    const QPoint global = event->globalPosition().toPoint();
    auto* on = qobject_cast<QWidget*>(watched);
    const bool passedOn = m_pressTable == table && m_pressWidget && on &&
                          on->isAncestorOf(m_pressWidget) && global == m_pressGlobal;
    if (!passedOn) {
        m_pressTable = table;
        m_pressWidget = on;
        m_pressGlobal = global;
    }
    if (!table->holdsPressAt(table->viewport()->mapFromGlobal(global))) {
        return false;
    }
    hold(table, global);
    return true;
}

void MovedRowTapGuard::hold(TableView* table, const QPoint& globalPos)
{
    m_holding = table;
    m_pressTable = nullptr;
    m_pressWidget = nullptr;
    table->pressOffRows(table->viewport()->mapFromGlobal(globalPos));
}

void MovedRowTapGuard::endHolding()
{
    if (m_holding) {
        m_holding->releaseOffRows();
    }
    m_holding = nullptr;
}

#include "platform/MovedRowTapGuard.h"

#include "platform/TableView.h"

#include <QCoreApplication>
#include <QMouseEvent>

void MovedRowTapGuard::install()
{
    static QPointer<MovedRowTapGuard> guard;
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
    const QEvent::Type type = event->type();
    if (m_holding) {
        const QPoint at = m_holding->viewport()->mapFromGlobal(event->globalPosition().toPoint());
        if (type == QEvent::MouseButtonPress && event->button() == Qt::LeftButton) {
            endHolding(); // a new press: the release of the one held went missing
        } else if (type == QEvent::MouseMove && !(event->buttons() & Qt::LeftButton)) {
            endHolding();
            return false;
        } else {
            if (type == QEvent::MouseMove) {
                m_holding->moveOffRows(at);
            } else if (type == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton) {
                endHolding();
            }
            return true;
        }
    }
    if (type != QEvent::MouseButtonPress || event->button() != Qt::LeftButton) {
        return false;
    }
    TableView* table = tableOf(watched);
    if (!table) {
        return false;
    }
    // A press the widget under it ignored comes again to the widgets holding it: it is judged
    // anew, with the same answer.
    const QPoint at = table->viewport()->mapFromGlobal(event->globalPosition().toPoint());
    if (!table->holdsPressAt(at)) {
        return false;
    }
    m_holding = table;
    table->pressOffRows(at);
    return true;
}

void MovedRowTapGuard::endHolding()
{
    if (m_holding) {
        m_holding->releaseOffRows();
    }
    m_holding = nullptr;
}

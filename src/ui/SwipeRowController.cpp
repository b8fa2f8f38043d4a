#include "ui/SwipeRowController.h"

#include "platform/TableView.h"
#include "ui/SwipeActionCell.h"

#include <QMouseEvent>

namespace
{
constexpr int kSwipeSlop = 10;
} // namespace

void SwipeRowController::attach(TableView* table)
{
    m_table = table;
    m_viewport = table->viewport();
    m_viewport->installEventFilter(this);
}

SwipeActionCell* SwipeRowController::cellAt(const IndexPath& path) const
{
    return m_table && path.row >= 0 ? qobject_cast<SwipeActionCell*>(m_table->cellForRow(path))
                                    : nullptr;
}

void SwipeRowController::openRow(const IndexPath& path)
{
    if (m_open != path) {
        closeOpenRow(true);
    }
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
    if (!m_viewport || watched != m_viewport || !m_table) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (m_onPress) {
            m_onPress();
        }
        m_pressPos = static_cast<QMouseEvent*>(event)->position().toPoint();
        const auto ip = m_table->indexPathForRow(m_pressPos);
        m_press = ip ? *ip : kNone;
        const SwipeActionCell* cell = cellAt(m_press);
        m_pressOffset = cell ? cell->offset() : 0;
        m_swiping = false;
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!(e->buttons() & Qt::LeftButton) || m_press.row < 0) {
            break;
        }
        SwipeActionCell* cell = cellAt(m_press);
        const QPoint delta = e->position().toPoint() - m_pressPos;
        if (!m_swiping) {
            if (!cell || cell->openWidth() == 0 || std::abs(delta.x()) < kSwipeSlop ||
                std::abs(delta.x()) <= std::abs(delta.y())) {
                break;
            }
            m_swiping = true;
            // The table gets neither the rest of the drag nor its release: it lets go now, so
            // that it neither taps the row nor keeps a press that has ended.
            m_table->cancelPress();
            if (m_open != m_press) {
                closeOpenRow(true);
            }
            if (m_onSwipeStart) {
                m_onSwipeStart(cell);
            }
        }
        if (cell) {
            cell->setOffset(m_pressOffset - delta.x());
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_swiping) {
            break;
        }
        m_swiping = false;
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
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

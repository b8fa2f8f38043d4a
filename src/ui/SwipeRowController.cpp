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

SwipeActionCell* SwipeRowController::cellAt(int row) const
{
    return m_table ? qobject_cast<SwipeActionCell*>(m_table->cellForRow(IndexPath{0, row}))
                   : nullptr;
}

void SwipeRowController::openRow(int row)
{
    if (m_openRow != row) {
        closeOpenRow(true);
    }
    if (SwipeActionCell* cell = cellAt(row)) {
        cell->setOffset(cell->openWidth(), true);
        m_openRow = cell->openWidth() > 0 ? row : -1;
    }
}

void SwipeRowController::closeOpenRow(bool animated)
{
    if (m_openRow >= 0) {
        if (SwipeActionCell* cell = cellAt(m_openRow)) {
            cell->setOffset(0, animated);
        }
    }
    m_openRow = -1;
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
        m_pressRow = ip ? ip->row : -1;
        const SwipeActionCell* cell = m_pressRow >= 0 ? cellAt(m_pressRow) : nullptr;
        m_pressOffset = cell ? cell->offset() : 0;
        m_swiping = false;
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!(e->buttons() & Qt::LeftButton) || m_pressRow < 0) {
            break;
        }
        SwipeActionCell* cell = cellAt(m_pressRow);
        const QPoint delta = e->position().toPoint() - m_pressPos;
        if (!m_swiping) {
            if (!cell || cell->openWidth() == 0 || std::abs(delta.x()) < kSwipeSlop ||
                std::abs(delta.x()) <= std::abs(delta.y())) {
                break;
            }
            m_swiping = true;
            if (m_openRow != m_pressRow) {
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
        if (SwipeActionCell* cell = cellAt(m_pressRow)) {
            // Dragged further left than where the drag began: open; anything else closes.
            if (cell->offset() > m_pressOffset) {
                openRow(m_pressRow);
            } else {
                cell->setOffset(0, true);
                if (m_openRow == m_pressRow) {
                    m_openRow = -1;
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

#include "platform/HeldInputFocus.h"

#include "platform/TableViewCell.h"

#include <QLineEdit>

std::optional<HeldInputFocus> HeldInputFocus::take(TableViewCell* cell, const IndexPath& row,
                                                   QWidget* keeper)
{
    QWidget* focus = cell ? cell->window()->focusWidget() : nullptr;
    if (!focus || !cell->isAncestorOf(focus)) {
        return std::nullopt;
    }
    HeldInputFocus held;
    held.m_widget = focus;
    held.m_cell = cell;
    held.m_keeper = keeper;
    held.m_row = row;
    if (const auto* line = qobject_cast<const QLineEdit*>(focus)) {
        held.m_text = line->text();
        held.m_cursor = line->cursorPosition();
        held.m_selectionStart = line->selectionStart();
        held.m_selectionLength = int(line->selectedText().size());
    }
    // The input hears its focus go (and ends its editing) while its row is still whole.
    keeper->setFocus(Qt::OtherFocusReason);
    return held;
}

void HeldInputFocus::giveBack(const IndexPath& row, const TableViewCell* shown) const
{
    if (!m_widget || !m_cell || !m_keeper || shown != m_cell || row != m_row ||
        !m_cell->isAncestorOf(m_widget) || !m_widget->isVisible() || !m_widget->isEnabled()) {
        return;
    }
    // Something the rows did on purpose (a row that focuses an input of its own) stands.
    if (m_keeper->window()->focusWidget() != m_keeper) {
        return;
    }
    m_widget->setFocus(Qt::OtherFocusReason);
    auto* line = qobject_cast<QLineEdit*>(m_widget.data());
    if (!line || line->text() != m_text) {
        return;
    }
    if (m_selectionLength > 0) {
        // Selected towards its start or its end, as the user selected it.
        if (m_cursor == m_selectionStart) {
            line->setSelection(m_selectionStart + m_selectionLength, -m_selectionLength);
        } else {
            line->setSelection(m_selectionStart, m_selectionLength);
        }
    } else {
        line->setCursorPosition(m_cursor);
    }
}

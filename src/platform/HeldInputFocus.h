#pragma once
// The focus of a widget inside a table row, held while the table asks for its rows again. A
// reload hides every row's cell, and a hidden widget loses the focus: an answer that redraws
// a list while the user types in one of its rows would take the keyboard away, and the keys
// typed next would go elsewhere. The focus is parked on the table while the rows are made
// again (so it does not wander through the other rows' inputs) and given back when the same
// row shows the same cell again; a line edit gets its selection back too.
#include "platform/IndexPath.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class TableViewCell;

class HeldInputFocus
{
public:
    // Takes the focus of cell's window when it lies inside cell (the row at row), parking it
    // on keeper; nothing when the focus is elsewhere.
    static std::optional<HeldInputFocus> take(TableViewCell* cell, const IndexPath& row,
                                              QWidget* keeper);

    TableViewCell* cell() const { return m_cell; }
    const IndexPath& row() const { return m_row; }

    // Gives the focus back when the cell shows again with the widget in it and the focus is
    // still where it was parked.
    void giveBack(const IndexPath& row, const TableViewCell* shown) const;

private:
    QPointer<QWidget> m_widget;
    QPointer<TableViewCell> m_cell;
    QPointer<QWidget> m_keeper;
    IndexPath m_row;
    // A line edit drops its selection when it loses the focus.
    QString m_text;
    int m_cursor = -1;
    int m_selectionStart = -1;
    int m_selectionLength = 0;
};

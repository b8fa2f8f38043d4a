#pragma once
// The horizontal swipe on a table of SwipeActionCell rows: a drag to the left opens a row over
// its action buttons, one row open at a time; a mostly vertical drag is left to the table.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class SwipeActionCell;
class TableView;

class SwipeRowController : public QObject
{
    Q_OBJECT
public:
    explicit SwipeRowController(QObject* parent = nullptr) : QObject(parent) {}

    // Watches the table's viewport; until then nothing opens or closes.
    void attach(TableView* table);

    // The open row, -1 when none.
    int openedRow() const { return m_openRow; }
    bool isSwiping() const { return m_swiping; }
    // Opening one row closes the others; a row without buttons stays closed.
    void openRow(int row);
    void closeOpenRow(bool animated);
    // The rows were built again: none of them is open.
    void forgetOpenRow() { m_openRow = -1; }

    // Called on each press on the table, before anything else.
    void onPress(std::function<void()> block) { m_onPress = std::move(block); }
    // Called once a drag has become a swipe of cell.
    void onSwipeStart(std::function<void(SwipeActionCell*)> block)
    {
        m_onSwipeStart = std::move(block);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SwipeActionCell* cellAt(int row) const;

    QPointer<TableView> m_table;
    QPointer<QWidget> m_viewport;
    std::function<void()> m_onPress;
    std::function<void(SwipeActionCell*)> m_onSwipeStart;
    int m_openRow = -1;
    // The swipe in progress.
    QPoint m_pressPos;
    int m_pressRow = -1;
    int m_pressOffset = 0;
    bool m_swiping = false;
};

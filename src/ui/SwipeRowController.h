#pragma once
// The horizontal swipe on a table of SwipeActionCell rows: a drag to the left opens a row over
// its action buttons, one row open at a time (in any section); a mostly vertical drag is left
// to the table. Once a drag has become a swipe the rest of it is the swipe's, whatever the press
// started on: a row may hide or move its content as it opens.
#include "platform/IndexPath.h"

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class QMouseEvent;
class SwipeActionCell;
class TableView;

class SwipeRowController : public QObject
{
    Q_OBJECT
public:
    explicit SwipeRowController(QObject* parent = nullptr) : QObject(parent) {}
    ~SwipeRowController() override;

    // Watches the table's viewport; until then nothing opens or closes.
    void attach(TableView* table);
    // From now on the open row closes as the attached list scrolls and as soon as the user
    // starts dragging it, also where the list is too short to scroll; a swipe in progress
    // keeps its row.
    void closeWhenListMoves();

    // The open row of section 0, -1 when none is open there.
    int openedRow() const { return m_open.section == 0 ? m_open.row : -1; }
    // The open row, with row -1 when none.
    IndexPath openedIndexPath() const { return m_open; }
    bool isSwiping() const { return m_swiping; }
    // Opening one row closes the others; a row without buttons stays closed.
    void openRow(int row) { openRow(IndexPath{0, row}); }
    void openRow(const IndexPath& path);
    void closeOpenRow(bool animated);
    // The rows were built again: none of them is open.
    void forgetOpenRow() { m_open = kNone; }

    // A control on a row that takes its own presses (a text field), with its own buttons: a
    // sideways drag that starts on it swipes its row as one on the row would; a tap stays the
    // control's.
    void followDrags(QWidget* control);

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
    static constexpr IndexPath kNone{0, -1};

    SwipeActionCell* cellAt(const IndexPath& path) const;
    // The followed control that control belongs to: itself, or the field whose button it is.
    static QWidget* followedOwner(QWidget* control);
    // A press, move or release at `at` (viewport coordinates); true when the swipe took it.
    bool mouse(QEvent::Type type, const QMouseEvent& event, const QPoint& at, QWidget* control);
    // A drag has become a swipe of cell: the list and the control let go of it.
    void startSwipe(SwipeActionCell* cell, QWidget* control);
    // The swipe's release: the row snaps open or closed.
    void finishSwipe();
    // Closes every row but keep, the open one and any left part-way open.
    void closeRowsBut(const IndexPath& keep);
    void releaseGrab();

    QPointer<TableView> m_table;
    QPointer<QWidget> m_viewport;
    std::function<void()> m_onPress;
    std::function<void(SwipeActionCell*)> m_onSwipeStart;
    IndexPath m_open = kNone;
    // The swipe in progress.
    QPoint m_pressPos;
    IndexPath m_press = kNone;
    int m_pressOffset = 0;
    bool m_swiping = false;
    // The swipe holds the mouse: the widget the press went to may be hidden as the row opens,
    // and a hidden widget keeps no press, so the rest of the drag would go nowhere.
    bool m_grabbed = false;
    // The followed control the press was on, and whether it had the focus before it.
    QPointer<QWidget> m_pressControl;
    bool m_controlHadFocus = false;
    QPointer<QWidget> m_focusedByPress;
};

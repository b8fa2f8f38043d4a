#pragma once
// The horizontal swipe on a table of SwipeActionCell rows: a drag to the left opens a row over
// its action buttons, one row open at a time (in any section); a mostly vertical drag is left
// to the table. The drag may start on any part of a row, its buttons, pictures and fields
// included: those still take a tap, but once the press moves sideways the rest of it is the
// row's, and what the press started on lets go of it (a button does not click). A sideways drag
// on a row with nothing under it moves nothing and closes the open row, as one on another row
// does.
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

    // Watches the table's viewport and everything put on it; until then nothing opens or
    // closes. From then on a row that leaves the list (a delete answered, late or not) closes
    // the open row: the row under its buttons may no longer be the one the user opened.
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

    // Called on each press on the table or anything on it, before anything else.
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

    // Filters widget and everything on it, and from then on whatever is put on them.
    void watch(QWidget* widget);
    SwipeActionCell* cellAt(const IndexPath& path) const;
    // A press the widget under the mouse ignored, passed on to one holding it: seen already.
    bool isPassedOnPress(QWidget* on, const QMouseEvent& event) const;
    // A press, move or release that reached `on`; true when the swipe took it.
    bool mouse(QEvent::Type type, const QMouseEvent& event, QWidget* on);
    // A drag has become a swipe of the pressed row: the list and what the press started on let
    // go of it.
    void startSwipe();
    void letGoOfPress();
    // The swipe's release: the row snaps open or closed.
    void finishSwipe();
    // Closes every row but keep, the open one and any left part-way open.
    void closeRowsBut(const IndexPath& keep);
    // A row has gone: nothing stays open or half-swiped, and a swipe in progress ends here.
    void closeAllRows();
    void releaseGrab();

    QPointer<TableView> m_table;
    QPointer<QWidget> m_viewport;
    std::function<void()> m_onPress;
    std::function<void(SwipeActionCell*)> m_onSwipeStart;
    IndexPath m_open = kNone;
    // The press in progress: the widget it reached first and where (viewport coordinates).
    QPointer<QWidget> m_pressWidget;
    QPoint m_pressGlobal;
    quint64 m_pressTime = 0;
    bool m_pressHeld = false;
    QPoint m_pressPos;
    IndexPath m_press = kNone;
    int m_pressOffset = 0;
    // The swipe's drag ends left of where it began.
    bool m_dragLeft = false;
    // A slider keeps its sideways drags.
    bool m_pressOnSlider = false;
    // The widget the press gave the focus to; a swipe takes it back.
    QPointer<QWidget> m_focusedByPress;
    QPointer<QWidget> m_pressGaveFocus;
    bool m_swiping = false;
    // The swipe holds the mouse: the widget the press went to may be hidden as the row opens,
    // and a hidden widget keeps no press, so the rest of the drag would go nowhere. The same
    // keeps the release from a button the drag started on.
    bool m_grabbed = false;
};

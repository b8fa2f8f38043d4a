#pragma once
// Watches presses on the widgets inside tables (rows, headers, their buttons). A press that
// turns into a vertical drag belongs to the table: the control lets go of it, so that a full
// width header button or a row's text field, for example, still lets the user scroll and pull
// the list. A sideways drag stays with the control (a text field's selection, a row's swipe).
#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;
class TableView;

// How far a press may move before it counts as a drag.
inline constexpr int kDragSlop = 6;

class TableChildDrag : public QObject
{
public:
    // Installs the one application-wide watcher, once there is an application.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;

    // The table whose rows hold w (not the viewport itself, which the table serves directly).
    static TableView* tableAround(QWidget* w);

    void press(QObject* watched, QMouseEvent* event);
    bool move(QObject* watched, QMouseEvent* event);
    bool release(QMouseEvent* event);

    QPointer<TableView> m_table;
    QPointer<QWidget> m_pressed;
    QPointer<QWidget> m_focusedByPress;
    QPoint m_pressGlobal;
    bool m_decided = false;
    bool m_taken = false;
    bool m_hadFocus = false;
};

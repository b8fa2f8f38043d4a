#pragma once
// Keeps a tap from landing on a row that has just moved under it. Every press on a table (its
// rows, headers, their buttons) is first shown to the table: when the rows moved a moment ago
// without the user scrolling them, and something else now lies where the press lands, the press
// and the rest of its click reach nothing on the list. A press already down when the rows move
// ends the same way: its release taps nothing. Either still scrolls the list if it drags, and the
// release of any drag of the list taps nothing the list carried along under the finger.
#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;
class TableView;

class MovedRowTapGuard : public QObject
{
public:
    // Installs the one application-wide guard, once there is an application.
    static void install();
    // The table's rows are moving without the user scrolling them: a press down on one of its
    // rows, headers or their buttons (not on the list itself, which lets go of it on its own)
    // taps nothing when it is let go.
    static void rowsMoving(TableView* table);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;

    static QPointer<MovedRowTapGuard>& instance();
    // The innermost table that w is, or whose viewport w is or lies on.
    static TableView* tableOf(QObject* watched);
    bool mouse(QObject* watched, QMouseEvent* event);
    // Keeps the rest of the press in progress off table's rows.
    void hold(TableView* table, const QPoint& globalPos);
    void endHolding();

    // The table whose press is being kept off its rows, until its release.
    QPointer<TableView> m_holding;
    // The press that reached something on a table, until its release: what it reached first
    // (the widget under it) and where.
    QPointer<TableView> m_pressTable;
    QPointer<QWidget> m_pressWidget;
    QPoint m_pressGlobal;
};

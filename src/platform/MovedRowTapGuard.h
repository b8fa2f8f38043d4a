#pragma once
// Keeps a tap from landing on a row that has just moved under it. Every press on a table (its
// rows, headers, their buttons) is first shown to the table: when the rows moved a moment ago
// without the user scrolling them, and something else now lies where the press lands, the press
// and the rest of its click reach nothing on the list. The table still scrolls with it if it
// becomes a drag.
#include <QObject>
#include <QPointer>

class QMouseEvent;
class QWidget;
class TableView;

class MovedRowTapGuard : public QObject
{
public:
    // Installs the one application-wide guard, once there is an application.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;

    // The innermost table that w is, or whose viewport w is or lies on.
    static TableView* tableOf(QObject* watched);
    bool mouse(QObject* watched, QMouseEvent* event);
    void endHolding();

    // The table whose press is being kept off its rows, until its release.
    QPointer<TableView> m_holding;
};

#pragma once
// Synthetic mouse and key input for screen tests (sent through QApplication, so ignored
// mouse events travel up to the parent widgets as real ones do).
#include "platform/TableView.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace screentest
{

inline void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const QPointF global = w->mapToGlobal(QPointF(pos));
    QMouseEvent event(type, QPointF(pos), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Waits, as a user looks before they tap, until no list holding w would keep a press at pos off
// its rows for having just moved them (a load, a refresh header coming or going). A test of that
// keeping sends its presses with mouse() instead.
inline void waitForListsToStandStill(QWidget* w, QPoint pos)
{
    for (QWidget* up = w; up; up = up->parentWidget()) {
        if (auto* table = qobject_cast<TableView*>(up)) {
            const QPointer<QWidget> at(w);
            const QPointer<TableView> list(table);
            testsupport::waitUntil([&] {
                return !at || !list ||
                       !list->holdsPressAt(list->viewport()->mapFromGlobal(at->mapToGlobal(pos)));
            });
        }
    }
}

inline void press(QWidget* w, QPoint pos)
{
    waitForListsToStandStill(w, pos);
    mouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton);
}

inline void move(QWidget* w, QPoint pos)
{
    mouse(w, QEvent::MouseMove, pos, Qt::LeftButton);
}

inline void release(QWidget* w, QPoint pos)
{
    mouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

inline void click(QWidget* w, QPoint pos)
{
    press(w, pos);
    release(w, pos);
}

// A click in the middle of the widget.
inline void click(QWidget* w)
{
    click(w, w->rect().center());
}

// A press, a drag by (0, dy) in a few steps, and a release, all sent to w.
inline void drag(QWidget* w, QPoint from, QPoint by)
{
    press(w, from);
    for (int step = 1; step <= 4; ++step) {
        move(w, from + by * step / 4);
    }
    release(w, from + by);
}

inline void key(QWidget* w, int k)
{
    QKeyEvent pressEvent(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &pressEvent);
    QKeyEvent releaseEvent(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(w, &releaseEvent);
}

// One wheel notch (positive: away from the user, scrolling up).
inline void wheel(QWidget* w, QPoint pos, int notches)
{
    QWheelEvent event(QPointF(pos), w->mapToGlobal(QPointF(pos)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(w, &event);
}

} // namespace screentest

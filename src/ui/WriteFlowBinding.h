#pragma once
// Ties a screen's controls to its write flow: while a write is in flight the controls that
// start or change the write are off, and they come back when it ends. One rule for leaving
// every form: after a write whose answer did not come (it may have been made), or while a press
// waits that cannot go on without the screen, back first asks whether to leave; a press that
// waits and can go on without the screen goes on as pressed once its turn comes.
#include <QList>
#include <QPointer>
#include <QWidget>

class WriteFlow;
class BaseScreen;
class BarButtonItem;

class WriteFlowBinding
{
public:
    // Waits: back is off while a write is in flight (free while a press only waits for an
    // earlier write). Leaves: back is free at any time; leaving drops the answer of the write
    // on its way. Both ask before leaving as said above. Asks: the screen asks its own question
    // and abandons the flow itself when it really leaves. Free: as Leaves, never asking: a
    // list's or a map's own actions, where leaving loses nothing the user wrote. FreeUnlessDropped:
    // as Free, but back asks first while a press waits that leaving would drop (a record to look
    // up in the screen's list before it is made again).
    enum class Back { Waits, Leaves, Asks, Free, FreeUnlessDropped };

    // The screen's back button follows the flow (or, with Back::Leaves, leaves at any time),
    // and so do the given widgets and bar buttons.
    static void bind(WriteFlow* flow, BaseScreen* screen, const QList<QWidget*>& controls = {},
                     const QList<BarButtonItem*>& barButtons = {}, Back back = Back::Waits);
    // The back button stays free while a write is in flight; leaving abandons the write.
    static void bindLeaving(WriteFlow* flow, BaseScreen* screen,
                            const QList<QWidget*>& controls = {})
    {
        bind(flow, screen, controls, {}, Back::Leaves);
    }
};

#pragma once
// Ties a screen's controls to its write flow: while a write is in flight the controls that
// start or change the write are off, and they come back when it ends. The back button either
// waits for the write too, or stays free: leaving then drops the write's answer with the
// screen (the request is not repeated; the list shown next loads what the service holds).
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
    // earlier write, and leaving drops that press). Leaves: back is free, leaving drops the
    // write's answer. Asks: as Waits, but back first asks the screen's own question, so a
    // press that waits is dropped only when the screen really leaves (the screen calls
    // WriteFlow::abandon then).
    enum class Back { Waits, Leaves, Asks };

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

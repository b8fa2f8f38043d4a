/*
 * Connects a write flow to the screen that shows it in two ways. A leave guard on the screen says
 * what is at stake when the user goes back, and abandons the flow once the screen has been left. A
 * second lambda, run on the flow's two state signals, turns the back button, widgets and bar
 * buttons on and off. Both hold guarded pointers and check them before use, since they can outlive
 * what they point to.
 */
#include "ui/WriteFlowBinding.h"

#include "platform/BarButtonItem.h"
#include "platform/Button.h"
#include "ui/BaseScreen.h"
#include "ui/PublishLeaveQuestion.h"
#include "write/WriteFlow.h"

void WriteFlowBinding::bind(WriteFlow* flow, BaseScreen* screen, const QList<QWidget*>& controls,
                            const QList<BarButtonItem*>& barButtons, Back back)
{
    if (!flow) {
        return;
    }
    // Asks counts as waiting too: it gets no leave guard here, yet its back button is off during a
    // write just as with Waits.
    const bool backWaits = back == Back::Waits || back == Back::Asks;
    if (screen && back != Back::Asks) {
        QPointer<WriteFlow> guardFlow(flow);
        const bool asks = back != Back::Free;
        const bool onlyDropped = back == Back::FreeUnlessDropped;
        screen->addLeaveGuard(
            flow,
            [guardFlow, asks, onlyDropped] {
                // Free always gives the empty stake, FreeUnlessDropped gives it until
                // leavingDropsPress() is true, and Waits and Leaves go on to stakeOf().
                if (!asks || !guardFlow || (onlyDropped && !guardFlow->leavingDropsPress())) {
                    return PublishLeaveQuestion::Stake();
                }
                return PublishLeaveQuestion::stakeOf(guardFlow);
            },
            // The back button's own action (cancel the requests, pop) has run; whatever the
            // write still answers belongs to a screen that has gone.
            [guardFlow, backWaits] {
                // With Waits a write in flight is abandoned only if it still waits for an earlier
                // one or has a pending press; the other guarded modes abandon any write in flight.
                if (guardFlow && guardFlow->isInFlight() &&
                    (!backWaits || guardFlow->isWaitingForEarlierWrite() ||
                     guardFlow->hasPendingPress())) {
                    guardFlow->abandon();
                }
            });
        if (asks) {
            // The question asked on back speaks of this flow: a late answer, or the press
            // that waited going, changes what it has to say.
            QObject::connect(flow, &WriteFlow::lastOutcomeUnknownChanged, screen,
                             &BaseScreen::leaveGuardsChanged);
            QObject::connect(flow, &WriteFlow::inFlightChanged, screen,
                             &BaseScreen::leaveGuardsChanged);
            QObject::connect(flow, &WriteFlow::waitingForEarlierWriteChanged, screen,
                             &BaseScreen::leaveGuardsChanged);
        }
    }
    QPointer<BaseScreen> guardScreen(screen);
    QList<QPointer<QWidget>> widgets;
    for (QWidget* control : controls) {
        widgets.append(control);
    }
    QList<QPointer<BarButtonItem>> items;
    for (BarButtonItem* item : barButtons) {
        items.append(item);
    }
    QPointer<WriteFlow> guardFlow(flow);
    auto follow = [guardFlow, guardScreen, widgets, items, backWaits] {
        if (!guardFlow) {
            return;
        }
        const bool inFlight = guardFlow->isInFlight();
        if (backWaits && guardScreen && guardScreen->backBtnItem()) {
            // A press that waits for an earlier write counts as in flight, so back is on while the
            // widgets and bar buttons below stay off.
            guardScreen->backBtnItem()->setEnabled(!inFlight ||
                                                   guardFlow->isWaitingForEarlierWrite());
        }
        for (const QPointer<QWidget>& widget : widgets) {
            if (widget) {
                widget->setEnabled(!inFlight);
            }
        }
        for (const QPointer<BarButtonItem>& item : items) {
            if (item) {
                item->setEnabled(!inFlight);
            }
        }
    };
    // The flow is also the context object, so these connections end with it. The second signal is
    // needed because waiting can end while the flow stays in flight, and back must then go off.
    QObject::connect(flow, &WriteFlow::inFlightChanged, flow, follow);
    QObject::connect(flow, &WriteFlow::waitingForEarlierWriteChanged, flow, follow);
}

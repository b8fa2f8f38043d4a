#include "ui/WriteFlowBinding.h"

#include "platform/BarButtonItem.h"
#include "platform/Button.h"
#include "ui/BaseScreen.h"
#include "write/WriteFlow.h"

void WriteFlowBinding::bind(WriteFlow* flow, BaseScreen* screen, const QList<QWidget*>& controls,
                            const QList<BarButtonItem*>& barButtons, Back back)
{
    if (!flow) {
        return;
    }
    const bool backWaits = back == Back::Waits;
    if (!backWaits && screen && screen->backBtnItem()) {
        // The back button's own action (cancel the requests, pop) runs first; whatever the
        // write still answers then belongs to a screen that has gone.
        QPointer<WriteFlow> guardFlow(flow);
        QObject::connect(screen->backBtnItem(), &QAbstractButton::clicked, flow, [guardFlow] {
            if (guardFlow && guardFlow->isInFlight()) {
                guardFlow->abandon();
            }
        });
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
    QObject::connect(flow, &WriteFlow::inFlightChanged, flow,
                     [guardScreen, widgets, items, backWaits](bool inFlight) {
                         if (backWaits && guardScreen && guardScreen->backBtnItem()) {
                             guardScreen->backBtnItem()->setEnabled(!inFlight);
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
                     });
}

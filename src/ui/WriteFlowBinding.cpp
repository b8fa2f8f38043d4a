#include "ui/WriteFlowBinding.h"

#include "platform/BarButtonItem.h"
#include "platform/Button.h"
#include "ui/BaseScreen.h"
#include "write/WriteFlow.h"

void WriteFlowBinding::bind(WriteFlow* flow, BaseScreen* screen, const QList<QWidget*>& controls,
                            const QList<BarButtonItem*>& barButtons)
{
    if (!flow) {
        return;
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
                     [guardScreen, widgets, items](bool inFlight) {
                         if (guardScreen && guardScreen->backBtnItem()) {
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

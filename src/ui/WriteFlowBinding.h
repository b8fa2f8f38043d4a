#pragma once
// Ties a screen's controls to its write flow: while a write is in flight the back button and
// the controls that start or change the write are off, and they come back when it ends.
#include <QList>
#include <QPointer>
#include <QWidget>

class WriteFlow;
class BaseScreen;
class BarButtonItem;

class WriteFlowBinding
{
public:
    // The screen's back button follows the flow, as do the given widgets and bar buttons.
    static void bind(WriteFlow* flow, BaseScreen* screen, const QList<QWidget*>& controls = {},
                     const QList<BarButtonItem*>& barButtons = {});
};

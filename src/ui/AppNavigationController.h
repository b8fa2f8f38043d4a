#pragma once
// A navigation stack whose rotation rules are those of its top screen, so a stack of base
// screens stays portrait while a base screen is on top.
#include "platform/NavigationController.h"

class AppNavigationController : public NavigationController
{
    Q_OBJECT
public:
    explicit AppNavigationController(ViewController* rootViewController = nullptr,
                                     QWidget* parent = nullptr)
        : NavigationController(rootViewController, parent)
    {
    }

    bool shouldAutorotate() const override
    {
        const ViewController* top = topViewController();
        return top ? top->shouldAutorotate() : NavigationController::shouldAutorotate();
    }
    InterfaceOrientationMask supportedInterfaceOrientations() const override
    {
        const ViewController* top = topViewController();
        return top ? top->supportedInterfaceOrientations()
                   : NavigationController::supportedInterfaceOrientations();
    }
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const override
    {
        const ViewController* top = topViewController();
        return top ? top->shouldAutorotateToInterfaceOrientation(orientation)
                   : NavigationController::shouldAutorotateToInterfaceOrientation(orientation);
    }
};

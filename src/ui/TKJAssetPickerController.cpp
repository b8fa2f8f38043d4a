/*
 * Starts a navigation stack on the asset group list and hands that list a pointer back to this
 * picker.
 */
#include "ui/TKJAssetPickerController.h"

#include "ui/TKJAssetGroupViewController.h"

TKJAssetPickerController::TKJAssetPickerController()
    : NavigationController(new TKJAssetGroupViewController)
{
    setObjectName(QStringLiteral("assetPickerController"));
    if (auto* groups = qobject_cast<TKJAssetGroupViewController*>(viewControllers().value(0)))
        groups->setPicker(this);
}

void TKJAssetPickerController::cancel()
{
    // The delegate is optional, and hears of the cancel before the dismissal starts.
    if (delegate)
        delegate->assetPickerControllerDidCancel(this);
    dismissViewController(true);
}

/*
 * Starts the navigation on an album list and gives that list the picker, whose settings it reads.
 */
#include "ui/AlbumPicker.h"

#include "ui/AlbumListScreen.h"

AlbumPicker::AlbumPicker() : NavigationController(new AlbumListScreen)
{
    setObjectName(QStringLiteral("assetPickerController"));
    if (auto* groups = qobject_cast<AlbumListScreen*>(viewControllers().value(0)))
        groups->setPicker(this);
}

void AlbumPicker::cancel()
{
    // The delegate is told before the closing starts.
    if (delegate)
        delegate->assetPickerControllerDidCancel(this);
    dismissViewController(true);
}

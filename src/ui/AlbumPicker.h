#pragma once
// The album picker of one use: a navigation container over the album list that carries the
// limits of this use (how many, how large, which assets) and the selection made so far.
#include "platform/NavigationController.h"
#include "platform/PhotoLibrary.h"

#include <QList>
#include <QString>
#include <functional>

class AlbumPicker;

// What the picker tells its user. Only the finish notice is required.
class AlbumPickerDelegate
{
public:
    virtual ~AlbumPickerDelegate() = default;
    // didFinishPickingAssets: the selected assets in selection order.
    virtual void assetPickerController(AlbumPicker* picker, const QList<Asset>& assets) = 0;
    virtual void assetPickerControllerDidCancel(AlbumPicker* picker) { (void)picker; }
    virtual void assetPickerControllerDidSelectAsset(AlbumPicker* picker, const Asset& asset)
    {
        (void)picker;
        (void)asset;
    }
    virtual void assetPickerControllerDidDeselectAsset(AlbumPicker* picker, const Asset& asset)
    {
        (void)picker;
        (void)asset;
    }
    virtual void assetPickerControllerDidMaximum(AlbumPicker* picker) { (void)picker; }
    virtual void assetPickerControllerDidMinimum(AlbumPicker* picker) { (void)picker; }
};

class AlbumPicker : public NavigationController
{
    Q_OBJECT
public:
    using SelectionFilter = std::function<bool(const Asset& asset)>;

    AlbumPicker();

    int maximumNumberOfSelection = 10;
    int minimumNumberOfSelection = 0;
    // Megabytes; a picture this large or larger is refused (at 0, every picture).
    int maximumSizeOfSelection = 0;
    // What the user is told when a picture is refused for its size.
    QString oversizeMessage = QStringLiteral("该张图片过大，无法选择!");
    AssetsFilter assetsFilter = AssetsFilter::AllAssets;
    SelectionFilter selectionFilter = [](const Asset&) { return true; };
    bool showCancelButton = true;
    bool showEmptyGroups = false;
    bool isFinishDismissViewController = true;
    // The selected assets, in selection order, across the albums opened in this use.
    QList<Asset> indexPathsForSelectedItems;
    // Not owned.
    AlbumPickerDelegate* delegate = nullptr;

    // The popover size where a platform shows the picker in one.
    static QSize contentSizeForViewInPopover() { return {320, 480}; }

    // Closes the picker without a result (the album list's cancel button).
    void cancel();
};

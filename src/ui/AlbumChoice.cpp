#include "ui/AlbumChoice.h"

#include "ui/AlbumPicker.h"

#include <QObject>

namespace
{

// Lives as a child of its picker, so it goes when the picker closes.
class SinglePictureDelegate : public QObject, public AlbumPickerDelegate
{
public:
    SinglePictureDelegate(AlbumPicker* picker, std::function<void(const Asset&)> picked)
        : QObject(picker), m_picked(std::move(picked))
    {
    }
    void assetPickerController(AlbumPicker*, const QList<Asset>& assets) override
    {
        if (!assets.isEmpty() && m_picked) {
            // Once: the picker may be finished again while it animates away.
            auto picked = std::move(m_picked);
            m_picked = nullptr;
            picked(assets.first());
        }
    }

private:
    std::function<void(const Asset&)> m_picked;
};

} // namespace

ViewController* AlbumChoice::pickOne(ViewController* screen, int maximumMegabytes,
                                     std::function<void(const Asset& asset)> picked,
                                     const QString& oversizeMessage)
{
    if (!screen) {
        return nullptr;
    }
    auto* picker = new AlbumPicker;
    picker->maximumNumberOfSelection = 1;
    // The picker's own limit is 0 until set, which refuses every picture.
    picker->maximumSizeOfSelection = maximumMegabytes;
    if (!oversizeMessage.isEmpty()) {
        picker->oversizeMessage = oversizeMessage;
    }
    picker->assetsFilter = AssetsFilter::AllPhotos;
    picker->showEmptyGroups = false;
    picker->delegate = new SinglePictureDelegate(picker, std::move(picked));
    screen->presentViewController(picker, true);
    return picker;
}

#pragma once
// What the program needs of the device's camera and sound. The QtMultimedia side lives in a
// plugin (lumapost_media.so) loaded on first use: linking QtMultimedia into the program made
// every start map the sound server's client and a dozen codec libraries.
#include <QImage>
#include <QtPlugin>
#include <functional>
#include <optional>

class QWidget;

class MediaPlugin
{
public:
    using PhotoDone = std::function<void(std::optional<QImage> image)>;

    virtual ~MediaPlugin() = default;

    // Whether the device has a camera.
    virtual bool hasCamera() = 0;
    // Shows the camera over parent's window; done gets the photo, or std::nullopt on cancel.
    virtual void takePhoto(QWidget* parent, PhotoDone done) = 0;
};

#define LumapostMediaPlugin_iid "net.lumapost.MediaPlugin/1"
Q_DECLARE_INTERFACE(MediaPlugin, LumapostMediaPlugin_iid)

#pragma once
// What the program needs of the device's camera and sound. The QtMultimedia side lives in a
// plugin (lumapost_media.so) loaded on first use: linking QtMultimedia into the program made
// every start map the sound server's client and a dozen codec libraries.
#include <QByteArray>
#include <QImage>
#include <QtPlugin>
#include <functional>
#include <optional>

class QObject;
class QWidget;

class MediaPlugin
{
public:
    using PhotoDone = std::function<void(std::optional<QImage> image)>;
    using FrameArrived = std::function<void(const QImage& frame)>;
    // 16-bit mono samples at the rate asked for, as they come from the microphone.
    using SamplesArrived = std::function<void(const QByteArray& samples)>;

    virtual ~MediaPlugin() = default;

    // Whether the device has a camera.
    virtual bool hasCamera() = 0;
    // Shows the camera over parent's window; done gets the photo, or std::nullopt on cancel.
    virtual void takePhoto(QWidget* parent, PhotoDone done) = 0;
    // Plays 16-bit mono samples on the default sound output. The returned object is the sound:
    // deleting it stops it. nullptr when the device has no sound output.
    virtual QObject* playSamples(const QByteArray& samples, int sampleRate, QObject* parent) = 0;
    // Whether the device has a sound input.
    virtual bool hasMicrophone() = 0;
    // Starts recording the default sound input as 16-bit mono samples at sampleRate, each
    // chunk to samplesArrived on the main thread. The returned object is the recording:
    // deleting it stops it. nullptr when there is no input or it cannot start.
    virtual QObject* startRecording(int sampleRate, QObject* parent,
                                    SamplesArrived samplesArrived) = 0;
    // Starts the default camera's live picture; each frame goes to frameArrived on the main
    // thread. The returned object is the stream: deleting it stops the camera. nullptr when
    // the device has no camera.
    virtual QObject* startFrames(QObject* parent, FrameArrived frameArrived) = 0;
    // Switches the torch of a stream's camera; false when it has none.
    virtual bool setTorch(QObject* stream, bool on) = 0;
};

#define LumapostMediaPlugin_iid "net.lumapost.MediaPlugin/2"
Q_DECLARE_INTERFACE(MediaPlugin, LumapostMediaPlugin_iid)

#include "media/QtMediaPlugin.h"

#include "media/CameraDialog.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

bool QtMediaPlugin::hasCamera()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

void QtMediaPlugin::takePhoto(QWidget* parent, PhotoDone done)
{
    auto* dialog = new CameraDialog(parent ? parent->window() : nullptr, std::move(done));
    dialog->open();
}

namespace
{
// One sound: its samples and the sink that plays them; stops when deleted.
class SamplesPlayback : public QObject
{
public:
    SamplesPlayback(const QAudioDevice& device, const QByteArray& samples, int sampleRate,
                    QObject* parent)
        : QObject(parent), m_buffer(this)
    {
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        m_buffer.setData(samples);
        m_buffer.open(QIODevice::ReadOnly);
        m_sink = new QAudioSink(device, format, this);
        m_sink->start(&m_buffer);
    }
    ~SamplesPlayback() override { m_sink->stop(); }

private:
    QBuffer m_buffer;
    QAudioSink* m_sink = nullptr;
};
} // namespace

QObject* QtMediaPlugin::playSamples(const QByteArray& samples, int sampleRate, QObject* parent)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return nullptr;
    }
    return new SamplesPlayback(device, samples, sampleRate, parent);
}

namespace
{
// The camera's live picture for a reader: the camera, its session and the sink whose frames
// go to the reader; stops the camera when deleted.
class FrameStream : public QObject
{
public:
    FrameStream(QObject* parent, MediaPlugin::FrameArrived frameArrived)
        : QObject(parent), m_camera(new QCamera(this)), m_sink(new QVideoSink(this))
    {
        m_session.setCamera(m_camera);
        m_session.setVideoSink(m_sink);
        connect(m_sink, &QVideoSink::videoFrameChanged, this,
                [frameArrived = std::move(frameArrived)](const QVideoFrame& frame) {
                    frameArrived(frame.toImage());
                });
        m_camera->start();
    }
    ~FrameStream() override { m_camera->stop(); }

    QCamera* camera() const { return m_camera; }

private:
    QMediaCaptureSession m_session;
    QCamera* m_camera = nullptr;
    QVideoSink* m_sink = nullptr;
};
} // namespace

QObject* QtMediaPlugin::startFrames(QObject* parent, FrameArrived frameArrived)
{
    if (!hasCamera()) {
        return nullptr;
    }
    return new FrameStream(parent, std::move(frameArrived));
}

bool QtMediaPlugin::setTorch(QObject* stream, bool on)
{
    auto* frames = dynamic_cast<FrameStream*>(stream);
    if (!frames || !frames->camera()->isTorchModeSupported(QCamera::TorchOn)) {
        return false;
    }
    frames->camera()->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
    return true;
}

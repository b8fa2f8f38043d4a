#include "media/QtMediaPlugin.h"

#include "media/CameraDialog.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCameraDevice>
#include <QMediaDevices>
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

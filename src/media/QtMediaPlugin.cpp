/*
 * Provides camera, sound output and microphone access through QtMultimedia. Photos are left to
 * CameraDialog, while playback, recording and live frames each get a small QObject that starts its
 * device in the constructor and stops it in the destructor. The caller sees these only as QObject
 * pointers: deleting one, or its parent, ends the stream, and null means that it could not be
 * started. Recorded samples and camera frames come back through the callbacks passed in.
 */
#include "media/QtMediaPlugin.h"

#include "media/CameraDialog.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

#include <algorithm>

bool QtMediaPlugin::hasCamera()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

void QtMediaPlugin::takePhoto(QWidget* parent, PhotoDone done)
{
    // open() returns at once and the result comes later through done; the dialog frees itself, so
    // no pointer is kept.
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
        // The data has to be set before the buffer is opened, as QBuffer ignores setData while
        // open.
        m_buffer.setData(samples);
        m_buffer.open(QIODevice::ReadOnly);
        m_sink = new QAudioSink(device, format, this);
        m_sink->start(&m_buffer);
    }
    // The sink reads from m_buffer, and members are destroyed before the child sink is, so
    // playback has to stop here first.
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
    // The object stays alive after the sound has ended, until the caller or the parent deletes it.
    return new SamplesPlayback(device, samples, sampleRate, parent);
}

bool QtMediaPlugin::hasMicrophone()
{
    return !QMediaDevices::defaultAudioInput().isNull();
}

namespace
{
// One recording from a sound input: 16-bit mono at the rate asked for. An input that cannot
// give that format records in its own, and the samples are mixed down and resampled here.
class SamplesRecording : public QObject
{
public:
    SamplesRecording(const QAudioDevice& device, int sampleRate, QObject* parent,
                     MediaPlugin::SamplesArrived samplesArrived)
        : QObject(parent), m_rate(sampleRate), m_arrived(std::move(samplesArrived))
    {
        QAudioFormat wanted;
        wanted.setSampleRate(sampleRate);
        wanted.setChannelCount(1);
        wanted.setSampleFormat(QAudioFormat::Int16);
        // m_format records what the device really delivers; deliver compares it with the wanted
        // format to decide whether to convert.
        m_format = device.isFormatSupported(wanted) ? wanted : device.preferredFormat();
        m_source = new QAudioSource(device, m_format, this);
        m_io = m_source->start();
        if (m_io) {
            connect(m_io, &QIODevice::readyRead, this, [this] { deliver(m_io->readAll()); });
        }
    }
    ~SamplesRecording() override { m_source->stop(); }

    bool isRecording() const { return m_io != nullptr && m_format.isValid(); }

private:
    // Passes samples on unchanged when the format already fits, and otherwise converts them chunk
    // by chunk. m_pending and m_position carry the state between calls, so the output runs on
    // without gaps however the input is cut.
    void deliver(const QByteArray& bytes)
    {
        if (bytes.isEmpty()) {
            return;
        }
        if (m_format.sampleRate() == m_rate && m_format.channelCount() == 1 &&
            m_format.sampleFormat() == QAudioFormat::Int16) {
            m_arrived(bytes);
            return;
        }
        m_pending.append(bytes);
        const int frameBytes = m_format.bytesPerFrame();
        const int sampleBytes = m_format.bytesPerSample();
        const int channels = m_format.channelCount();
        // Only whole frames are converted; the bytes of a partial frame stay in m_pending until
        // the rest arrives.
        const qsizetype frames = m_pending.size() / frameBytes;
        // Input frames per output sample: 48000 Hz down to 16000 Hz gives 3, so every third frame
        // is used. The fraction of m_position is dropped when a frame is picked, with no
        // interpolation.
        const double step = double(m_format.sampleRate()) / m_rate;
        QByteArray out;
        for (; m_position < double(frames); m_position += step) {
            const char* frame = m_pending.constData() + qsizetype(m_position) * frameBytes;
            float sum = 0;
            for (int c = 0; c < channels; ++c) {
                sum += m_format.normalizedSampleValue(frame + c * sampleBytes);
            }
            // The channels are averaged: 0.5 and 0.25 give 0.375, written as 12287. The clamp
            // keeps float input beyond full scale from overflowing 16 bits.
            const auto value = qint16(std::clamp(sum / float(channels), -1.0F, 1.0F) * 32767.0F);
            out.append(reinterpret_cast<const char*>(&value), sizeof value);
        }
        m_pending.remove(0, frames * frameBytes);
        // The position is made relative to the next chunk. With step 3 and 10 frames, frames 0, 3,
        // 6 and 9 are used and the position ends at 12, so the next chunk starts at its frame 2.
        m_position -= double(frames);
        if (!out.isEmpty()) {
            m_arrived(out);
        }
    }

    int m_rate;
    MediaPlugin::SamplesArrived m_arrived;
    QAudioFormat m_format;
    QAudioSource* m_source = nullptr;
    QIODevice* m_io = nullptr;
    QByteArray m_pending;
    // The next input frame to use, counted from the start of m_pending; it may lie past the data
    // held and is never negative.
    double m_position = 0;
};
} // namespace

QObject* QtMediaPlugin::startRecording(int sampleRate, QObject* parent,
                                       SamplesArrived samplesArrived)
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        return nullptr;
    }
    auto* recording = new SamplesRecording(device, sampleRate, parent, std::move(samplesArrived));
    // An input that did not start is deleted here, so a returned object is one that was started.
    if (!recording->isRecording()) {
        delete recording;
        return nullptr;
    }
    return recording;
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
                    // No null check is made: a frame that cannot be converted reaches the reader
                    // as a null image.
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
    // Any other object, such as a recording, or null fails the cast and gives false. Support is
    // tested for TorchOn even when switching off, so false means that this stream has no torch to
    // control.
    auto* frames = dynamic_cast<FrameStream*>(stream);
    if (!frames || !frames->camera()->isTorchModeSupported(QCamera::TorchOn)) {
        return false;
    }
    frames->camera()->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
    return true;
}

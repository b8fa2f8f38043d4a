/*
 * Gathers samples from the media plugin in memory and hands them to writeWav() in one piece on
 * stop(). The object returned by the plugin is the recording: while it lives, isRecording() is
 * true.
 */
#include "terminal/voice/MicrophoneRecorder.h"

#include "platform/MediaPlugin.h"
#include "platform/MediaPluginLoader.h"

MicrophoneRecorder::MicrophoneRecorder(const QString& wavPath, QObject* parent)
    : VoiceRecorder(wavPath, parent)
{
}

MicrophoneRecorder::~MicrophoneRecorder()
{
    // Ends a running recording without writing its samples.
    delete m_recording;
}

bool MicrophoneRecorder::isAvailable()
{
    MediaPlugin* media = MediaPluginLoader::plugin();
    return media && media->hasMicrophone();
}

bool MicrophoneRecorder::record()
{
    stop();
    MediaPlugin* media = MediaPluginLoader::plugin();
    if (!media) {
        return false;
    }
    m_samples.clear();
    m_recording = media->startRecording(
        kSampleRate, this, [this](const QByteArray& samples) { m_samples.append(samples); });
    m_started.start();
    return !m_recording.isNull();
}

double MicrophoneRecorder::currentTime() const
{
    return isRecording() ? double(m_started.elapsed()) / 1000.0 : 0.0;
}

void MicrophoneRecorder::stop()
{
    if (!isRecording()) {
        return;
    }
    // Clears the guarded pointer too, so currentTime() is 0 from here on.
    delete m_recording;
    writeWav(m_samples);
    m_samples.clear();
}

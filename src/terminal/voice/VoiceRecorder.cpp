/*
 * Picks the recorder for a screen, an installed factory before a fed file before the microphone,
 * and gives the recorders their shared handling of the WAV file at m_path.
 */
#include "terminal/voice/VoiceRecorder.h"

#include "common/VoiceConverter.h"
#include "platform/DurableFile.h"
#include "terminal/voice/MicrophoneRecorder.h"
#include "terminal/voice/WavFileRecorder.h"

#include <QFile>

namespace
{
VoiceRecorder::Factory& installedFactory()
{
    // Built at first use, so it is ready even for a call made during static initialization.
    static VoiceRecorder::Factory factory;
    return factory;
}
} // namespace

VoiceRecorder* VoiceRecorder::create(const QString& wavPath, QObject* parent)
{
    if (const VoiceRecorder::Factory& factory = installedFactory()) {
        return factory(wavPath, parent);
    }
    const QString fed = qEnvironmentVariable("LUMAPOST_VOICE_INPUT");
    if (!fed.isEmpty()) {
        return new WavFileRecorder(wavPath, fed, parent);
    }
    return new MicrophoneRecorder(wavPath, parent);
}

void VoiceRecorder::setFactoryForTesting(Factory factory)
{
    installedFactory() = std::move(factory);
}

VoiceRecorder::VoiceRecorder(QString wavPath, QObject* parent)
    : QObject(parent), m_path(std::move(wavPath))
{
}

bool VoiceRecorder::deleteRecording()
{
    // A file that is not there counts as deleted.
    return !QFile::exists(m_path) || QFile::remove(m_path);
}

bool VoiceRecorder::writeWav(const QByteArray& pcm16le) const
{
    // The 1 is the channel count: a second of sound is 8000 samples of 2 bytes, 16000 bytes.
    return DurableFile::write(m_path, VoiceConverter::wavFromPcm(pcm16le, kSampleRate, 1));
}

/*
 * Imitates a live recording by timing it and cutting a file's sound to that length. record() reads
 * the source afresh and notes the clock; stop() turns the elapsed time into a byte count and hands
 * that much sound to writeWav().
 */
#include "terminal/voice/WavFileRecorder.h"

#include "common/VoiceConverter.h"

#include <QElapsedTimer>
#include <QFile>

namespace
{
std::optional<QByteArray> samplesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return VoiceConverter::pcmOfWav(file.readAll());
}
} // namespace

WavFileRecorder::WavFileRecorder(const QString& wavPath, QString sourcePath, QObject* parent,
                                 Clock clock)
    : VoiceRecorder(wavPath, parent), m_source(std::move(sourcePath)), m_clock(std::move(clock))
{
    if (!m_clock) {
        m_clock = [] {
            static QElapsedTimer steady = [] {
                QElapsedTimer t;
                t.start();
                return t;
            }();
            return steady.elapsed();
        };
    }
}

bool WavFileRecorder::isAvailable()
{
    const std::optional<QByteArray> pcm = samplesOf(m_source);
    return pcm && !pcm->isEmpty();
}

bool WavFileRecorder::record()
{
    stop();
    const std::optional<QByteArray> pcm = samplesOf(m_source);
    if (!pcm || pcm->isEmpty()) {
        return false;
    }
    m_pcm = *pcm;
    m_startedMs = m_clock();
    m_recording = true;
    return true;
}

double WavFileRecorder::currentTime() const
{
    return m_recording ? double(m_clock() - m_startedMs) / 1000.0 : 0.0;
}

void WavFileRecorder::stop()
{
    if (!m_recording) {
        return;
    }
    // Measured before m_recording is cleared, since currentTime() answers 0 after that. Doubling
    // after the cut to whole samples keeps the count even: 1.5 s at 8000 Hz gives 12000 samples,
    // so 24000 bytes.
    const qint64 wanted = qint64(currentTime() * kSampleRate) * 2;
    m_recording = false;
    QByteArray out;
    out.reserve(wanted);
    // This ends because record() refuses empty sound, so each pass adds at least one byte.
    while (out.size() < wanted) {
        out.append(m_pcm.left(wanted - out.size()));
    }
    writeWav(out);
}

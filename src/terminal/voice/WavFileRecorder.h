#pragma once
// Stands in for a microphone: a recording is the fed WAV file's sound (8000 Hz, 16-bit mono),
// repeated as needed, for as long as the recording ran by its clock.
#include "terminal/voice/VoiceRecorder.h"

#include <functional>

class WavFileRecorder : public VoiceRecorder
{
    Q_OBJECT
public:
    // Milliseconds on a steady clock; the default is the machine's.
    using Clock = std::function<qint64()>;

    WavFileRecorder(const QString& wavPath, QString sourcePath, QObject* parent, Clock clock = {});

    // Whether the fed file holds sound of the recorder's form.
    bool isAvailable() override;
    bool record() override;
    double currentTime() const override;
    void stop() override;
    bool isRecording() const override { return m_recording; }

private:
    QString m_source;
    Clock m_clock;
    QByteArray m_pcm;
    qint64 m_startedMs = 0;
    bool m_recording = false;
};

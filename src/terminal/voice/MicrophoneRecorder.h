#pragma once
// Records the device's sound input through the media plugin, which loads on first use.
#include "terminal/voice/VoiceRecorder.h"

#include <QElapsedTimer>
#include <QPointer>

class MicrophoneRecorder : public VoiceRecorder
{
    Q_OBJECT
public:
    MicrophoneRecorder(const QString& wavPath, QObject* parent);
    ~MicrophoneRecorder() override;

    bool isAvailable() override;
    bool record() override;
    double currentTime() const override;
    void stop() override;
    bool isRecording() const override { return !m_recording.isNull(); }

private:
    QPointer<QObject> m_recording;
    QByteArray m_samples;
    QElapsedTimer m_started;
};

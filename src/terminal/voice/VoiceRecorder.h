#pragma once
// The voice chat's recorder: one recording at a time into a fixed WAV file (8000 Hz, 16-bit
// mono). The microphone records where the device has one; a WAV file named by the environment
// variable LUMAPOST_VOICE_INPUT stands in for it where it has none, and tests install their own.
#include <QObject>
#include <QString>
#include <functional>

class VoiceRecorder : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<VoiceRecorder*(const QString& wavPath, QObject* parent)>;

    static constexpr int kSampleRate = 8000;

    // The recorder for the screen: the installed factory's, the fed file's, or the microphone's.
    static VoiceRecorder* create(const QString& wavPath, QObject* parent);
    // An empty factory restores the default.
    static void setFactoryForTesting(Factory factory);

    VoiceRecorder(QString wavPath, QObject* parent);

    QString path() const { return m_path; }
    // Whether anything can be recorded: false without a microphone (and without a fed file).
    virtual bool isAvailable() = 0;
    // Starts a new recording; false when it cannot start.
    virtual bool record() = 0;
    // Seconds recorded so far in this recording.
    virtual double currentTime() const = 0;
    // Ends the recording and writes it to path(); a recorder that is not recording ignores it.
    virtual void stop() = 0;
    virtual bool isRecording() const = 0;
    // Removes the file of the last recording.
    bool deleteRecording();

protected:
    // Writes the samples as the WAV file at path(); false when it cannot.
    bool writeWav(const QByteArray& pcm16le) const;

private:
    QString m_path;
};

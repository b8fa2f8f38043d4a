#pragma once
// Plays the voice message of a URL: the local WAV copy kept under the terminal's folder, first
// downloading the AMR file and converting it through the file tool when there is none. One
// message at a time; starting another stops the one playing. The WAV's samples go straight to
// the default sound output.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTimer;

class VoicePlayer : public QObject
{
    Q_OBJECT
public:
    explicit VoicePlayer(QObject* parent = nullptr);
    ~VoicePlayer() override;

    // finished runs once when this message stops: played through, failed, or replaced.
    void play(const QString& url, const QString& imei, std::function<void()> finished = {});
    void stop();

    // The WAV file being played (empty when none), and the one started last.
    QString playingFile() const { return m_playing; }
    QString lastStartedFile() const { return m_lastStarted; }
    bool isWaitingForDownload() const { return !m_waitingUrl.isEmpty(); }

    static QString wavPathOf(const QString& url, const QString& imei);

private:
    void startFile(const QString& wavPath);
    void finish();

    // The sound playing (the media plugin's); deleting it stops it.
    QPointer<QObject> m_sound;
    // Ends the message after its length, also where the machine has no sound device.
    QTimer* m_end;
    QString m_playing;
    QString m_lastStarted;
    QString m_waitingUrl;
    QString m_waitingImei;
    std::function<void()> m_finished;
};

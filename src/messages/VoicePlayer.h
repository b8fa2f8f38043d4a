#pragma once
// Plays the voice message of a URL: the local WAV copy kept under the terminal's folder, first
// downloading the AMR file and converting it through the file tool when there is none. One
// message at a time; starting another stops the one playing.
#include <QObject>
#include <QString>
#include <functional>

class QAudioOutput;
class QMediaPlayer;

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

    QMediaPlayer* m_player;
    QAudioOutput* m_output;
    QString m_playing;
    QString m_lastStarted;
    QString m_waitingUrl;
    QString m_waitingImei;
    std::function<void()> m_finished;
};

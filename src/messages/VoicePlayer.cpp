/*
 * Plays one voice message at a time from a local WAV file, fetching it first when it is absent.
 * play() either starts the file or notes the URL it waits for, and the download notification picks
 * it up from there. The timer, stop() and the failure paths all end in finish(), which runs the
 * caller's callback once.
 */
#include "messages/VoicePlayer.h"

#include "common/TerminalVoiceFiles.h"
#include "platform/MediaPlugin.h"
#include "platform/MediaPluginLoader.h"
#include "platform/NotificationCenter.h"

#include "common/VoiceConverter.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

VoicePlayer::VoicePlayer(QObject* parent) : QObject(parent), m_end(new QTimer(this))
{
    m_end->setSingleShot(true);
    connect(m_end, &QTimer::timeout, this, [this] { stop(); });
    NotificationCenter::defaultCenter().addObserver(
        TerminalVoiceFiles::kAudionDownloaded, this, [this](const Notification& note) {
            // The notification comes for other downloads too, so only the URL being waited for
            // counts.
            if (m_waitingUrl.isEmpty() || note.object.toString() != m_waitingUrl) {
                return;
            }
            // The path is worked out before the waiting URL is cleared, since it is built from it.
            const QString wav = wavPathOf(m_waitingUrl, m_waitingImei);
            m_waitingUrl.clear();
            if (QFileInfo::exists(wav)) {
                startFile(wav);
            } else {
                finish();
            }
        });
}

VoicePlayer::~VoicePlayer()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

QString VoicePlayer::wavPathOf(const QString& url, const QString& imei)
{
    if (!TerminalVoiceFiles::isSafeName(imei)) {
        return {};
    }
    QString wavUrl = url;
    wavUrl.replace(QLatin1String(".amr"), QLatin1String(".wav"));
    return TerminalVoiceFiles::sharedFileTool().filePathWithFileUrlStr(wavUrl, imei);
}

void VoicePlayer::play(const QString& url, const QString& imei, std::function<void()> finished)
{
    // The previous message must end before the new callback is stored, or stop() would run the new
    // one at once.
    stop();
    m_finished = std::move(finished);
    const QString wav = wavPathOf(url, imei);
    if (wav.isEmpty()) {
        finish();
        return;
    }
    if (QFileInfo::exists(wav)) {
        startFile(wav);
        return;
    }
    // The URL is noted before the download starts, so its notification is recognised however soon
    // it comes.
    m_waitingUrl = url;
    m_waitingImei = imei;
    if (TerminalVoiceFiles::downLoadAudioWithUrl(url, imei) >= 0) {
        // Another download finished it meanwhile, or the file cannot be kept.
        m_waitingUrl.clear();
        if (QFileInfo::exists(wav)) {
            startFile(wav);
        } else {
            finish();
        }
    }
}

void VoicePlayer::startFile(const QString& wavPath)
{
    m_playing = wavPath;
    m_lastStarted = wavPath;
    QFile file(wavPath);
    const QByteArray wav = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const double seconds = VoiceConverter::wavDuration(wav);
    // The first 44 bytes are the WAV header, so a file no longer than that has no samples to play.
    if (seconds <= 0 || wav.size() <= 44) {
        finish();
        return;
    }
    if (MediaPlugin* media = MediaPluginLoader::plugin()) {
        m_sound = media->playSamples(wav.mid(44), VoiceConverter::kSampleRate, this);
    }
    // A message of 2.5 seconds ends after 2600 milliseconds. The timer runs even without a media
    // plugin, so the callback still comes.
    m_end->start(int(seconds * 1000) + 100);
}

void VoicePlayer::stop()
{
    m_waitingUrl.clear();
    m_end->stop();
    delete m_sound;
    finish();
}

void VoicePlayer::finish()
{
    m_playing.clear();
    // The callback is taken out before it runs, so it may call play() again without being run a
    // second time by the stop() in there.
    if (auto done = std::exchange(m_finished, nullptr)) {
        done();
    }
}

#include "messages/VoicePlayer.h"

#include "common/FileTool.h"
#include "platform/NotificationCenter.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

VoicePlayer::VoicePlayer(QObject* parent)
    : QObject(parent)
    , m_player(new QMediaPlayer(this))
    , m_output(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) {
                    finish();
                }
            });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this] { finish(); });
    NotificationCenter::defaultCenter().addObserver(
        FileTool::kAudionDownloaded, this, [this](const Notification& note) {
            if (m_waitingUrl.isEmpty() || note.object.toString() != m_waitingUrl) {
                return;
            }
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
    if (!FileTool::isSafeName(imei)) {
        return {};
    }
    QString wavUrl = url;
    wavUrl.replace(QLatin1String(".amr"), QLatin1String(".wav"));
    return FileTool::sharedFileTool().filePathWithFileUrlStr(wavUrl, imei);
}

void VoicePlayer::play(const QString& url, const QString& imei, std::function<void()> finished)
{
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
    m_waitingUrl = url;
    m_waitingImei = imei;
    if (FileTool::downLoadAudioWithUrl(url, imei) >= 0) {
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
    m_player->setSource(QUrl::fromLocalFile(wavPath));
    m_player->play();
}

void VoicePlayer::stop()
{
    m_waitingUrl.clear();
    if (!m_playing.isEmpty()) {
        m_player->stop();
    }
    finish();
}

void VoicePlayer::finish()
{
    m_playing.clear();
    if (auto done = std::exchange(m_finished, nullptr)) {
        done();
    }
}

/*
 * Turns the begin, move and end of a press into recorder calls and signals. A release and the time
 * limit share sendAudio(), and m_active makes whichever comes second do nothing.
 */
#include "terminal/voice/TalkPress.h"

#include "terminal/TerminalLog.h"
#include "terminal/voice/VoiceRecorder.h"

TalkPress::TalkPress(VoiceRecorder* recorder, QObject* parent)
    : QObject(parent), m_recorder(recorder)
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { audioTimer(); });
}

bool TalkPress::began()
{
    LPLOG(lcTerminal) << "began";
    m_recorder->deleteRecording();
    if (!m_recorder->record()) {
        LPLOG(lcTerminal) << "失败";
        emit recordingFailed();
        return false;
    }
    LPLOG(lcTerminal) << "开始录音";
    m_active = true;
    m_endState = Send;
    m_second = 0;
    m_timer.start();
    emit recordingStarted();
    emit ticked(m_second);
    return true;
}

void TalkPress::changed(const QPointF& point)
{
    if (!m_active) {
        return;
    }
    // Measured from where the previous move was judged, which a new press does not reset.
    if (point.y() < m_tempPoint.y() - kSlop) {
        // With the last judged point at y 300, a move to 289 discards and becomes the new
        // reference; only a move below 299 sends again.
        m_endState = Discard;
        m_tempPoint = point;
        emit cancelShown();
    } else if (point.y() > m_tempPoint.y() + kSlop) {
        m_endState = Send;
        m_tempPoint = point;
        emit sendShown();
    }
}

void TalkPress::ended()
{
    if (!m_active) {
        return;
    }
    if (m_endState == Send) {
        LPLOG(lcTerminal) << "发送";
        sendAudio();
        return;
    }
    LPLOG(lcTerminal) << "取消发送";
    m_timer.stop();
    m_second = 0;
    m_active = false;
    m_recorder->stop();
    emit discarded();
}

void TalkPress::audioTimer()
{
    if (!m_active) {
        return;
    }
    ++m_second;
    emit ticked(m_second);
    // Judged on the recorded time as shown with one decimal, so 14.96 s counts as 15.0.
    const QString recorded = QString::number(m_recorder->currentTime(), 'f', 1);
    LPLOG(lcTerminal) << recorded;
    if (recorded.toDouble() >= kLimitSeconds) {
        sendAudio();
    }
}

void TalkPress::sendAudio()
{
    m_second = 0;
    m_timer.stop();
    // Cleared before finished() is emitted, so a release that follows the automatic send is
    // ignored.
    m_active = false;
    // Read before stop(), as a stopped microphone recorder reports 0.
    const double seconds = m_recorder->currentTime();
    m_recorder->stop();
    emit finished(seconds);
}

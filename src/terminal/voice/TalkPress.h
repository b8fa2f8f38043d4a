#pragma once
// One hold-to-talk press, from the long press's start to its release: starts the recorder,
// follows the finger (more than 10 points up cancels, more than 10 points down sends again),
// ticks each second and sends by itself at 15 seconds recorded, after which the rest of the
// press does nothing. Windowless: the screen feeds it the gesture and shows what it signals.
#include <QObject>
#include <QPointF>
#include <QTimer>

class VoiceRecorder;

class TalkPress : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    static constexpr double kLimitSeconds = 15.0;
    static constexpr double kShortSeconds = 1.0;
    static constexpr qreal kSlop = 10;

    // What a release does.
    enum EndState { Discard = 0, Send = 1 };

    TalkPress(VoiceRecorder* recorder, QObject* parent = nullptr);

    // The press has been held long enough: a new recording starts (false when it cannot).
    bool began();
    // The finger moved to y in the screen's coordinates.
    void changed(const QPointF& point);
    // The finger left, or the press was cancelled.
    void ended();
    // The recording timer's tick.
    void audioTimer();

    bool isRecording() const { return m_active; }
    int second() const { return m_second; }
    int endState() const { return m_endState; }
    QPointF tempPoint() const { return m_tempPoint; }
    QTimer& timer() { return m_timer; }

signals:
    void recordingStarted();
    void recordingFailed();
    void cancelShown();
    void sendShown();
    void ticked(int second);
    // The recording stopped and is to be sent; seconds is how long it ran.
    void finished(double seconds);
    // The recording stopped and is thrown away.
    void discarded();

private:
    void sendAudio();

    VoiceRecorder* m_recorder;
    QTimer m_timer;
    QPointF m_tempPoint;
    int m_second = 0;
    int m_endState = Send;
    bool m_active = false;
};

#pragma once
// The playback screen of recordings: times, progress and the play, backwards and faster
// buttons. No recording comes from the platform; the play button only shows its state.
#include "ui/BaseScreen.h"

class Button;
class QLabel;
class QProgressBar;

class RecordingPlaybackScreen : public BaseScreen
{
    Q_OBJECT
public:
    explicit RecordingPlaybackScreen(QWidget* parent = nullptr);

    QLabel* currentTimeLabel() const { return m_currentTimeLabel; }
    QLabel* totalTimeLabel() const { return m_totalTimeLabel; }
    QProgressBar* progressView() const { return m_progressView; }
    Button* playBtn() const { return m_playBtn; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_screen = nullptr;
    QLabel* m_currentTimeLabel = nullptr;
    QLabel* m_totalTimeLabel = nullptr;
    QProgressBar* m_progressView = nullptr;
    Button* m_playBtn = nullptr;
    Button* m_backwardsBtn = nullptr;
    Button* m_forwardSpeedBtn = nullptr;
};

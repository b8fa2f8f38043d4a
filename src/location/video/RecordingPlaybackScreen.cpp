/*
 * Lays out a playback screen with a black picture area, two time labels, a progress bar and three
 * buttons. viewDidLoad() makes the widgets with their starting values, and resizeEvent() derives
 * their places from the screen width. The play button's selected state is the one thing that
 * changes on a press.
 */
#include "location/video/RecordingPlaybackScreen.h"

#include "ui/Theme.h"
#include "ui/UiPictures.h"

#include "platform/Button.h"

#include <QLabel>
#include <QProgressBar>

RecordingPlaybackScreen::RecordingPlaybackScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("CGVCRViewController"));
}

void RecordingPlaybackScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("录像回放"));
    m_screen = new QWidget(this);
    m_screen->setObjectName(QStringLiteral("recordingArea"));
    m_screen->setStyleSheet(QStringLiteral("background: black;"));
    // Both time labels start at zero and share this maker; plain text keeps Qt from reading a
    // label's content as markup.
    auto label = [this](const QString& name) {
        auto* l = new QLabel(QStringLiteral("00:00:00"), this);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    m_currentTimeLabel = label(QStringLiteral("currentTimeLabel"));
    m_totalTimeLabel = label(QStringLiteral("totalTimeLabel"));
    m_totalTimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_progressView = new QProgressBar(this);
    m_progressView->setObjectName(QStringLiteral("progressView"));
    m_progressView->setRange(0, 100);
    m_progressView->setValue(0);
    // The bar is 4 pixels high, which leaves no room for a percentage text.
    m_progressView->setTextVisible(false);
    m_progressView->setFixedHeight(4);
    auto button = [this](const QString& name, const QString& title) {
        auto* b = new Button(this);
        b->setObjectName(name);
        b->setTitle(title);
        b->setTitleColor(Qt::white);
        return b;
    };
    m_backwardsBtn = button(QStringLiteral("backwardsBtn"), QStringLiteral("后退"));
    m_playBtn = button(QStringLiteral("playBtn"), QStringLiteral("播放"));
    // The second title belongs to the selected state, so toggling that state below swaps the words
    // without setting a title again.
    m_playBtn->setTitle(QStringLiteral("暂停"), Button::ControlState::Selected);
    m_forwardSpeedBtn = button(QStringLiteral("forwardSpeedBtn"), QStringLiteral("快进"));
    connect(m_playBtn, &Button::clicked, this,
            [this] { m_playBtn->setSelected(!m_playBtn->isSelected()); });
}

void RecordingPlaybackScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    // The picture area is the first widget viewDidLoad() makes; without it there is nothing to
    // place yet.
    if (!m_screen) {
        return;
    }
    const int w = width();
    // Keeps the picture area at 4 to 3, in whole pixels: a width of 375 gives 281. The rows below
    // are measured from this height.
    const int screenHeight = w * 3 / 4;
    m_screen->setGeometry(0, 0, w, screenHeight);
    m_progressView->setGeometry(15, screenHeight + 20, w - 30, 4);
    m_currentTimeLabel->setGeometry(15, screenHeight + 30, 100, 20);
    // Starting at w - 115 with a width of 100, the label ends 15 from the right edge, level with
    // the end of the progress bar.
    m_totalTimeLabel->setGeometry(w - 115, screenHeight + 30, 100, 20);
    const int bw = 80;
    const int y = screenHeight + 70;
    // Three buttons of 80 with gaps of 10, centred on the play button. At width 375 they start at
    // 57, 147 and 237.
    m_backwardsBtn->setGeometry(w / 2 - bw * 3 / 2 - 10, y, bw, 40);
    m_playBtn->setGeometry(w / 2 - bw / 2, y, bw, 40);
    m_forwardSpeedBtn->setGeometry(w / 2 + bw / 2 + 10, y, bw, 40);
    // The plates are made again here because each is drawn for the button's present size.
    for (Button* b : {m_backwardsBtn, m_playBtn, m_forwardSpeedBtn}) {
        b->setBackgroundImage(namedOrDrawnPlate(QString(), b->size(), Theme::kBrand));
    }
}

/*
 * Switches one overlay between recording, cancel and too-short looks by showing and hiding three
 * children: the voice picture, the time picture and the seconds label. The voice view doubles as
 * the place for the still pictures. The dark plate is painted from the hidden state of those
 * children, so the methods that change it also ask for a repaint. A single-shot timer takes the
 * too-short picture down again, and the other looks stop it when they begin.
 */
#include "ui/TalkOverlayView.h"

#include <QPainter>

namespace
{
constexpr int kCycleMs = 1000;
constexpr int kShortShownMs = 1000;
} // namespace

TalkOverlayView::TalkOverlayView(QWidget* parent)
    : QWidget(parent), m_voiceImageView(new AnimatedImageView(this)),
      m_timeImageView(new AnimatedImageView(this)), m_timeLbl(new QLabel(this))
{
    setObjectName(QStringLiteral("CGTipsView"));
    setAttribute(Qt::WA_TranslucentBackground);
    resize(150, 150);
    m_voiceImageView->setObjectName(QStringLiteral("voiceImageView"));
    m_voiceImageView->setGeometry(25, 20, 100, 80);
    m_timeImageView->setObjectName(QStringLiteral("timeImageView"));
    m_timeImageView->setGeometry(30, 110, 24, 24);
    m_timeLbl->setObjectName(QStringLiteral("timeLbl"));
    m_timeLbl->setGeometry(60, 108, 70, 28);
    m_timeLbl->setStyleSheet(QStringLiteral("color: white; font-size: 16px;"));

    m_hideShort.setSingleShot(true);
    m_hideShort.setInterval(kShortShownMs);
    // showShortImage() has already hidden the time picture and label, so hiding the voice view
    // leaves nothing up and the repaint drops the plate too.
    connect(&m_hideShort, &QTimer::timeout, this, [this] {
        m_voiceImageView->hide();
        update();
    });
    // Comes last because it fills and hides the children made above.
    awakeFromNib();
}

TalkOverlayView* TalkOverlayView::getTipsView(QWidget* parent)
{
    return new TalkOverlayView(parent);
}

void TalkOverlayView::awakeFromNib()
{
    m_voiceImageView->setAnimationImages({QStringLiteral("volum0"), QStringLiteral("volum1"),
                                          QStringLiteral("volum2"), QStringLiteral("volum3")});
    m_voiceImageView->setAnimationDuration(kCycleMs);
    m_timeImageView->setAnimationImages({QStringLiteral("one"), QStringLiteral("two"),
                                         QStringLiteral("three"), QStringLiteral("four"),
                                         QStringLiteral("five")});
    m_timeImageView->setAnimationDuration(kCycleMs);
    m_timeLbl->setText(QStringLiteral("0s"));
    m_timeLbl->hide();
    m_voiceImageView->hide();
    m_timeImageView->hide();
}

void TalkOverlayView::startAnimation()
{
    // A too-short picture still waiting to hide itself must not hide the new recording's level.
    m_hideShort.stop();
    m_timeLbl->show();
    m_voiceImageView->show();
    m_timeImageView->show();
    m_voiceImageView->startAnimating();
    m_timeImageView->startAnimating();
    // The plate behind the pictures depends on which are up: the whole overlay repaints.
    update();
}

void TalkOverlayView::stopAnimation()
{
    m_timeImageView->hide();
    m_timeImageView->stopAnimating();
    m_voiceImageView->hide();
    m_voiceImageView->stopAnimating();
    m_timeLbl->hide();
    update();
}

// Doesn't show the voice view itself: the cancel picture is seen only if startAnimation() has put
// that view up before. The timer is stopped so that an earlier too-short notice can't hide it.
void TalkOverlayView::showCancelImage()
{
    m_hideShort.stop();
    m_voiceImageView->stopAnimating();
    m_timeImageView->stopAnimating();
    m_voiceImageView->setImageName(QStringLiteral("cancle"));
    m_timeImageView->hide();
    m_timeLbl->hide();
    update();
}

void TalkOverlayView::showShortImage()
{
    m_voiceImageView->stopAnimating();
    m_timeImageView->stopAnimating();
    m_voiceImageView->setImageName(QStringLiteral("audioShort"));
    m_voiceImageView->show();
    m_timeImageView->hide();
    m_timeLbl->hide();
    // Starting a timer that is already running begins its interval again, so a second short press
    // gets the full 1000 ms.
    m_hideShort.start();
    update();
}

// Changes only the text; whether the label is seen is up to the methods that start and stop the
// looks.
void TalkOverlayView::setTime(int seconds)
{
    m_timeLbl->setText(QStringLiteral("%1s").arg(seconds));
}

void TalkOverlayView::paintEvent(QPaintEvent*)
{
    // The dark rounded plate shows only while one of the pictures is up.
    if (m_voiceImageView->isHidden() && m_timeImageView->isHidden() && m_timeLbl->isHidden()) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 160));
    p.drawRoundedRect(rect(), 10, 10);
}

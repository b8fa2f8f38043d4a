/*
 * Computes the rectangles and height of a chat row from its message and the screen width. Either
 * setter replaces the other's message, places the time row and head picture through layoutCommon,
 * then sets the bubble beside the head picture. The user's own rows are mirrored to the right
 * edge. The state button hangs off the bubble, so it is placed last.
 */
#include "messages/MessageFrame.h"

#include "common/ShownText.h"
#include "common/TerminalVoiceFiles.h"
#include "common/TimeTexts.h"
#include "platform/AppWindow.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"

#include <QFont>
#include <QtMath>
#include <algorithm>
#include <limits>

namespace
{

constexpr qreal kMargin = 5;
constexpr qreal kIcon = 40;
constexpr qreal kPicture = 50;
constexpr qreal kVoiceHeight = 40;
constexpr qreal kVoiceMinWidth = 80;
qreal g_testWidth = 0;

QFont textFont()
{
    QFont font;
    font.setPixelSize(MessageFrame::kTextFontSize);
    return font;
}

} // namespace

qreal MessageFrame::screenWidth()
{
    // Zero or a negative test width means the phone's width.
    return g_testWidth > 0 ? g_testWidth : AppWindow::kPhoneWidth;
}

void MessageFrame::setScreenWidthForTesting(qreal width)
{
    g_testWidth = width;
}

void MessageFrame::layoutCommon(bool showTime, bool own)
{
    const qreal w = screenWidth();
    // A hidden time row is a null rectangle whose bottom is 0, so the row starts at y 5; with the
    // time row it starts at 25 + 5 = 30.
    m_timeBtnF = showTime ? QRectF((w - 100) / 2, 5, 100, 20) : QRectF();
    const qreal top = m_timeBtnF.bottom() + kMargin;
    const qreal iconX = own ? w - kIcon - kMargin : kMargin;
    m_iconF = QRectF(iconX, top, kIcon, kIcon);
}

void MessageFrame::setMessageDetail(const MessageDetailModel& message)
{
    m_message = message;
    m_voice.reset();
    const bool own = message.send_id != 0;
    layoutCommon(message.showTime, own);
    QSizeF bubble(kPicture, kPicture);
    m_shownText.clear();
    if (!message.isPicture()) {
        m_shownText = boundedText(message.context);
        // Leaves room for the head picture, margins and bubble padding: a 375 wide screen gives
        // text lines of at most 260.
        const qreal maxWidth = screenWidth() - kIcon - 75;
        const QSizeF text = sizeWithFont(m_shownText, textFont(),
                                         {maxWidth, std::numeric_limits<qreal>::max() / 4});
        // The padding of 30 by 20 belongs to the bubble, not to the measured text.
        bubble = QSizeF(text.width() + 30, text.height() + 20);
    }
    const qreal x = own ? m_iconF.x() - bubble.width() - kMargin : m_iconF.right() + kMargin;
    m_contentBtnF = QRectF(QPointF(x, m_timeBtnF.bottom() + kMargin), bubble);
    m_cellHeight = std::max(m_iconF.bottom(), m_contentBtnF.bottom()) + kMargin;
    // The button's place depends on the new bubble, so the state kept from before is applied
    // again.
    setSendState(m_sendState);
}

QString MessageFrame::boundedText(const QString& text)
{
    return ShownText::bounded(text, kMaxShownChars, kMaxShownLines);
}

void MessageFrame::setVoiceModel(const TerminalVoiceMessageModel& voice)
{
    m_voice = voice;
    m_message.reset();
    m_shownText.clear();
    m_sendState = 0;
    const auto identity = BaseUser::shareInstance().userIdentity();
    // Without a signed-in user each voice row counts as someone else's and goes to the left.
    const bool own = identity && voice.uid == identity->uid().toLongLong();
    layoutCommon(voice.showTime, own);
    const double duration = TerminalVoiceFiles::downLoadAudioWithUrl(voice.url, voice.imei);
    qreal width = kVoiceMinWidth;
    // A negative duration leaves the minimum width. Otherwise each whole second adds 10: 7.6
    // seconds give 70 + 80 = 150.
    if (duration >= 0) {
        width = std::max(kVoiceMinWidth, 10 * std::floor(duration) + kVoiceMinWidth);
    }
    const qreal y = m_timeBtnF.bottom() + kMargin;
    const qreal x = own ? m_iconF.x() - width - kMargin : m_iconF.right() + kMargin;
    m_contentBtnF = QRectF(x, y, width, kVoiceHeight);
    const qreal statusX = own ? x - kIcon - kMargin : m_contentBtnF.right() + kMargin;
    m_statusBtnF = QRectF(statusX, y, kIcon, kIcon);
    m_cellHeight = std::max(m_iconF.bottom(), m_contentBtnF.bottom()) + kMargin;
}

void MessageFrame::setSendState(int state)
{
    m_sendState = state;
    // The button's rectangle stays as setVoiceModel placed it, even for state 0.
    if (m_voice) {
        // A voice row shows the state of its message.
        m_voice->state = state;
        return;
    }
    if (!m_message) {
        return;
    }
    if (state == 0) {
        m_statusBtnF = QRectF();
        return;
    }
    const bool own = m_message->send_id != 0;
    // Centred on the bubble's height: a 50 high bubble puts the 40 high button 5 below its top.
    const qreal y = m_contentBtnF.y() + (m_contentBtnF.height() - kIcon) / 2;
    const qreal x = own ? m_contentBtnF.x() - kIcon - kMargin : m_contentBtnF.right() + kMargin;
    m_statusBtnF = QRectF(x, y, kIcon, kIcon);
}

QString MessageFrame::description() const
{
    return QStringLiteral("voice_date:%1").arg(m_voice ? m_voice->voice_date() : QString());
}

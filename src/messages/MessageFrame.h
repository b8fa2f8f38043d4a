#pragma once
// Where the parts of one chat row go and how tall it is, computed once when its message is
// set, so a long conversation only reads stored heights while it scrolls. A frame carries a
// text or picture message, or a voice message; the setter called last decides the layout.
#include "messages/MessageDetailModel.h"
#include "messages/TerminalVoiceMessageModel.h"

#include <QRectF>
#include <QString>
#include <optional>

class MessageFrame
{
public:
    // The row width; the app shows one phone-wide window in portrait.
    static qreal screenWidth();
    static void setScreenWidthForTesting(qreal width); // 0 restores the window's width

    void setMessageDetail(const MessageDetailModel& message);
    // May start downloading the voice file (see TerminalVoiceFiles::downLoadAudioWithUrl); set it
    // again once the file is there to get the bubble's real width.
    void setVoiceModel(const TerminalVoiceMessageModel& voice);

    const std::optional<MessageDetailModel>& messageDetail() const { return m_message; }
    MessageDetailModel* mutableMessageDetail() { return m_message ? &*m_message : nullptr; }
    const std::optional<TerminalVoiceMessageModel>& voiceModel() const { return m_voice; }

    QRectF timeBtnF() const { return m_timeBtnF; }
    QRectF iconF() const { return m_iconF; }
    QRectF contentBtnF() const { return m_contentBtnF; }
    QRectF statusBtnF() const { return m_statusBtnF; }
    QRectF secondLblF() const { return QRectF(); }
    qreal cellHeight() const { return m_cellHeight; }

    QString description() const;

    // The text a text row lays out and draws: the message's text, cut after kMaxShownChars
    // characters or kMaxShownLines lines with "…", so that any message lays out within a
    // frame. The whole text stays in the message (copying takes it from there).
    const QString& shownText() const { return m_shownText; }
    static QString boundedText(const QString& text);
    static constexpr int kMaxShownChars = 2000;
    static constexpr int kMaxShownLines = 100;

    // The send state of a text or picture row sent from this device (0 sent, 1 sending,
    // 2 failed); rows from the service are 0. A non-zero state puts the state button beside
    // the bubble.
    int sendState() const { return m_sendState; }
    void setSendState(int state);

    static constexpr int kTextFontSize = 15;

private:
    void layoutCommon(bool showTime, bool own);

    std::optional<MessageDetailModel> m_message;
    std::optional<TerminalVoiceMessageModel> m_voice;
    QRectF m_timeBtnF;
    QRectF m_iconF;
    QRectF m_contentBtnF;
    QRectF m_statusBtnF;
    qreal m_cellHeight = 0;
    int m_sendState = 0;
    QString m_shownText;
};

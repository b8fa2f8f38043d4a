#pragma once
// The cell of one chat row: time row, round head picture, and a bubble holding a text, a
// picture or a voice message, with a send-state button beside voice bubbles. Reused as rows
// scroll: every setMessageFrame sets every view the row's kind uses.
#include "messages/MessageFrame.h"
#include "platform/TableViewCell.h"

#include <QTimer>

class Button;
class SendStateButton;
class CopyButton;
class ImageView;
class MessageBubbleText;
class MessageCellDelegate;
class QLabel;

class MessageCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("message");
    enum Type { Text = 0, Picture = 1, Voice = 2 };

    explicit MessageCell(const QString& reuseIdentifier = kReuseIdentifier,
                         QWidget* parent = nullptr);

    const MessageFrame& messageFrame() const { return m_frame; }
    void setMessageFrame(const MessageFrame& frame);
    void setDelegate(MessageCellDelegate* delegate) { m_delegate = delegate; }
    int type() const { return m_type; }

    // Stops the voice animation and shows the row's still picture and state again.
    void stopAnimation();
    bool isAnimating() const { return m_animation.isActive(); }

    Button* timeBtn() const { return m_timeBtn; }
    ImageView* iconView() const { return m_iconView; }
    CopyButton* contentBtn() const { return m_contentBtn; }
    SendStateButton* statusBtn() const { return m_statusBtn; }
    QLabel* secondLbl() const { return m_secondLbl; }

    // The picture shown while a bubble's picture loads, and when it cannot.
    static QPixmap placeholderPicture();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupMessageDetail(const MessageDetailModel& message);
    void setupVoiceDetail(const TerminalVoiceMessageModel& voice);
    void setBubbleBackground(bool own);
    void contentBtnClicked();
    void statusBtnClick();
    void showBigImage();
    void nextAnimationFrame();

    MessageFrame m_frame;
    MessageCellDelegate* m_delegate = nullptr;
    int m_type = Text;
    Button* m_timeBtn;
    ImageView* m_iconView;
    CopyButton* m_contentBtn;
    QLabel* m_secondLbl;
    SendStateButton* m_statusBtn;
    MessageBubbleText* m_bubbleText;
    QTimer m_animation;
    int m_animationFrame = 0;
    bool m_ownVoice = false;
};

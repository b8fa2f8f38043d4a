#pragma once
// The voice chat with one terminal: its history merged with the messages recorded here that
// the service has not confirmed, a tap on a message plays it (one at a time), and the talk
// button records while held (slide up to cancel, 15 s at most), then sends: the unsent row
// shows a spinner, then the failed mark, which a tap resends, or leaves for the history. The
// sends are the outbox's: they go on when the chat closes, and a chat opened later shows the
// user's messages still under way or not sent; one whose send a run that has ended left without
// an answer shows on its way until the history tells whether the terminal has it.
// Opened with imei and titleName, or from a push with its payload in userinfo.
#include "messages/MessageCellDelegate.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "terminal/voice/VoiceChatRows.h"
#include "ui/BaseScreen.h"

#include <QPointer>
#include <QTimer>

class AnimatedImageView;
class TalkOverlayView;
class MessageCell;
class QLabel;
class QPushButton;
class TableView;
class TalkPress;
class VoicePlayer;
class VoiceRecorder;

class TerminalVoiceChatScreen : public BaseScreen,
                                public TableViewDataSource,
                                public TableViewDelegate,
                                public MessageCellDelegate
{
    Q_OBJECT
    Q_PROPERTY(QString imei READ imei WRITE setImei)
    Q_PROPERTY(QString titleName READ titleName WRITE setTitleName)
public:
    static inline const QString kStoryboard = QStringLiteral("InternalMessage");
    static inline const QString kIdentifier = QStringLiteral("CGChatWithTerminalViewController");
    static constexpr int kPressMs = 500;
    static constexpr int kBarHeight = 50;

    static QString talkTitle() { return QStringLiteral("按住 说话"); }
    static QString noMicrophoneTitle() { return QStringLiteral("未检测到麦克风，无法录音"); }
    static QString noTerminalMessage()
    {
        return QStringLiteral("未获取到终端信息，暂不能发送语音");
    }
    static QString recordFailedMessage() { return QStringLiteral("录音失败"); }
    static QString slideUpText() { return QStringLiteral("手指上滑，取消发送"); }
    static QString releaseToCancelText() { return QStringLiteral("松开手指，取消发送"); }
    static QString downloadingMessage() { return QStringLiteral("正在下载语音，请稍后..."); }

    explicit TerminalVoiceChatScreen(QWidget* parent = nullptr);
    ~TerminalVoiceChatScreen() override;

    QString imei() const { return m_imei; }
    // An IMEI that cannot name a folder is not taken.
    void setImei(const QString& imei);
    QString titleName() const { return m_titleName; }
    void setTitleName(const QString& name) { m_titleName = name; }

    // What tests and the screenshot helper read.
    TableView* tableView() const { return m_tableView; }
    QPushButton* talkButton() const { return m_talkBtn; }
    TalkOverlayView* tipsView() const { return m_tipsView; }
    TalkPress* press() const { return m_press; }
    VoicePlayer* voicePlayer() const { return m_player; }
    VoiceChatRows& rows() { return m_rows; }
    double timeInterval() const { return m_timeInterval; }
    QString recordFilePath() const { return m_recordFilePath; }

    // The history (the pull-down's action).
    void loadMore();

    // Table.
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    // Cells.
    void messageCellContentBtnClicked(MessageCell* cell, CopyButton* button) override;
    void messageCellStatusBtnClick(MessageCell* cell, int status) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUI();
    void setupAudio();
    void getServerTime();
    void layoutViews();
    void pressBegan();
    void recordingShown(bool shown);
    // The press ended in a send: convert the recording and send it.
    void sendRecording(double seconds);
    // The user's messages to the terminal that the service has not confirmed, as unsent rows.
    void showUnsent();
    void addUnsentRow(const QString& stamp, const QString& date, int state);
    void handleSendEnded(const QString& stamp, bool sent);
    void reloadDataSource(const QString& url);
    void play(MessageCell* cell, const TerminalVoiceMessageModel& voice);
    void startPlaying(const TerminalVoiceMessageModel& voice, quint64 serial);
    void stopPlayCell();

    QString m_imei;
    QString m_titleName;
    double m_timeInterval = 0;
    QString m_recordFileName;
    QString m_recordFilePath;
    VoiceChatRows m_rows;
    quint64 m_playSerial = 0;
    QPointer<MessageCell> m_playCell;

    TableView* m_tableView = nullptr;
    QWidget* m_bottomBar = nullptr;
    QPushButton* m_talkBtn = nullptr;
    QLabel* m_messageLabel = nullptr;
    AnimatedImageView* m_volumeView = nullptr;
    TalkOverlayView* m_tipsView = nullptr;
    VoiceRecorder* m_recorder = nullptr;
    TalkPress* m_press = nullptr;
    VoicePlayer* m_player = nullptr;
    QTimer m_pressTimer;
};

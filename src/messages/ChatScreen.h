#pragma once
// The chat: one conversation paged from the service (older pages by pulling down, the newer
// page after each send), or a group send to chosen contacts that shows only what it sent.
// Texts and pictures are sent with 12/5 through the chat's outgoing queue: a text leaves the
// input as it is pressed, and nothing holds the chat while it goes; a message being sent shows
// a spinner, also while its answer is late, a failed one the failed mark, which the user taps to
// send it again. A message whose answer did not come may be stored: it goes again only
// once the conversation was asked (a group send asks the user), and a page that brings its copy
// settles it. The queue outlives the screen: a message left on its way goes on, and the chat
// opened again shows it until it is settled. After a restart, the same text as a send the last
// run left open shows on its way, and says why, until that send is found, shown by a page, or
// can no longer land and was not found. The rows and the queue are windowless
// (ChatTimeline, ChatOutbox); this screen pages, lays out and draws.
#include "messages/ChatOutbox.h"
#include "messages/ChatTimeline.h"
#include "messages/ConversationPageParamModel.h"
#include "messages/InternalMessageModel.h"
#include "messages/MessageCellDelegate.h"
#include "messages/MessageFrame.h"
#include "messages/SendMessageParamModel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/BaseScreen.h"

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariantList>
#include <map>
#include <optional>
#include <vector>

class Button;
class QPlainTextEdit;
class QVariantAnimation;
class TableView;
class VoicePlayer;

class ChatScreen : public BaseScreen,
                   public TableViewDataSource,
                   public TableViewDelegate,
                   public MessageCellDelegate
{
    Q_OBJECT
    // Settable by name, for screens that open the chat through the storyboard.
    Q_PROPERTY(QVariantMap internalMessageModel READ internalMessageModelMap WRITE
                   setInternalMessageModelMap)
    Q_PROPERTY(int chatType READ chatType WRITE setChatType)
    Q_PROPERTY(QVariantList teacherContactsArr READ teacherContactsArr WRITE setTeacherContactsArr)
    Q_PROPERTY(QVariantList parentContactsArr READ parentContactsArr WRITE setParentContactsArr)
public:
    static inline const QString kStoryboard = QStringLiteral("InternalMessage");
    static inline const QString kIdentifier = QStringLiteral("InternalMessageChatViewController");
    static constexpr int kOlderPageSize = 10;
    static constexpr int kNewerPageSize = 20;
    static constexpr int kImageLimitMB = 6;
    static constexpr int kInputBarHeight = 40;
    static constexpr int kFunctionBarHeight = 80;
    static constexpr int kFunctionSlideMs = 500;
    // A picture of kImageLimitMB or more is refused with this, in the album as after it.
    static QString tooLargeMessage() { return QStringLiteral("只能发送6M以下图片"); }

    explicit ChatScreen(QWidget* parent = nullptr);
    ~ChatScreen() override;

    const InternalMessageModel& internalMessageModel() const { return m_conversation; }
    void setInternalMessageModel(const InternalMessageModel& model) { m_conversation = model; }
    QVariantMap internalMessageModelMap() const { return m_conversation.toDictionary(); }
    void setInternalMessageModelMap(const QVariantMap& map)
    {
        m_conversation = InternalMessageModel::fromDictionary(map);
    }
    int chatType() const { return m_chatType; }
    void setChatType(int type) { m_chatType = type; }
    // Teachers: maps with "uid" and "real_name"; parents: maps with "gen_id" and
    // "genearch_name". A person listed twice (a parent with a child in each of two chosen
    // classes) is kept once, so that the send reaches them once and the title counts people.
    QVariantList teacherContactsArr() const { return m_teachers; }
    void setTeacherContactsArr(const QVariantList& list) { m_teachers = distinct(list, "uid"); }
    QVariantList parentContactsArr() const { return m_parents; }
    void setParentContactsArr(const QVariantList& list) { m_parents = distinct(list, "gen_id"); }

    // What tests and the screenshot helper read.
    TableView* tableView() const { return m_tableView; }
    QPlainTextEdit* inputTextView() const { return m_inputTextView; }
    Button* sendBtn() const { return m_sendBtn; }
    Button* plusBtn() const { return m_plusBtn; }
    QWidget* bottomToolBar() const { return m_bottomToolBar; }
    QWidget* functionToolBar() const { return m_functionToolBar; }
    const std::vector<MessageFrame>& rows() const { return m_timeline.frames(); }
    const ChatOutbox* outbox() const { return m_outbox.data(); }
    QString lastTimeStr() const { return m_lastTimeStr; }
    int bottomToolBarHeight() const { return m_barHeight; }
    VoicePlayer* voicePlayer() const { return m_voicePlayer; }

    // What the chat writes to: the conversation (the user and the other side), or the group of
    // receivers of a group send. Its messages go in the order they were sent.
    static QString subjectOf(const InternalMessageModel& conversation);
    static QString groupSubjectOf(const QVariantList& parents, const QVariantList& teachers);

    // The group title: up to three names, parents first, then "等N人" for three or more.
    static QString groupTitle(const QVariantList& parents, const QVariantList& teachers);
    // The contacts in order, each id once (entries without one are all kept).
    static QVariantList distinct(const QVariantList& contacts, const char* idKey);

    // Loads the older page (pull-down) and the newer page (after a send).
    void loadMore();
    void refresh();
    // A picture chosen from the album (albumUrl the file) or taken with the camera (no url).
    void didPickImage(const QUrl& albumUrl, const QImage& image);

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

private:
    void setupViews();
    void layoutBars();
    void openFromPush(const QVariant& messageId);
    ConversationPageParamModel pageParam() const;
    void textChanged();
    void sendBtnClicked();
    void sendImageBtnClicked();
    void getImageFromAlbum();
    void getImageFromCamera();
    void setFunctionBarShown(bool shown);
    void uploadPicture(const QImage& image);

    SendMessageParamModel singleParam(const QString& text, const QString& picture) const;
    SendMessageParamModel groupParam(const QString& text, const QString& picture) const;
    // Shows the chat's queue (what it sent and the service has not settled, also from an
    // earlier opening) and follows it; once the conversation is known.
    void attachOutbox();
    // Adds a row in the sending state and sends it; the reply settles the row.
    void sendMessage(const QString& text, const QString& picture, const QString& localPicture);
    // The row, a message and its send, as the chat's queue takes it; also once the chat has
    // closed (a picture whose upload ended after it). Answers the row's local id.
    // lastRunSend: the row shows the last run's send of message again (ChatOutbox); pressed:
    // the row is the last run's press of that order, which waited for its turn and goes now.
    static quint64 post(ChatOutbox* outbox, const MessageDetailModel& shown,
                        const ChatOutbox::Message& message, const SendMessageParamModel& param,
                        std::optional<ConversationPageParamModel> conversation,
                        bool lastRunSend = false, quint64 pressed = 0);
    // After a restart: the texts the last run sent here whose answer may still come show again,
    // on their way, until what became of them is known; those it had waiting for their turn
    // show on their way and go in it.
    void showLastRunTexts();
    void sendFinished(quint64 localId, const WriteResult& result);
    void sendLeftOpen();
    // Empties the input when it still holds text.
    void clearDraft(const QString& text);
    // The row of this text that the service has not settled (on its way, waiting behind an
    // earlier message, unsettled or failed), 0 when there is none: the same text pressed again
    // (a second press, the second click of a double click) sends nothing more while it is on
    // its way, and settles or sends a failed row rather than a second one.
    quint64 openRowOfText(const QString& text) const;
    // Whether m is the service's copy of an own message of this text (or this picture, when
    // picture is set).
    static bool isCopyOf(const MessageDetailModel& m, const QString& text, const QString& picture);
    // Whether the conversation holds, newer than bound, an own message of this text (or this
    // picture): a send whose answer was lost may have been stored. Quietly: the row shows the
    // wait, whichever screen is up.
    static void lookUpSent(QObject* owner, const ConversationPageParamModel& conversation,
                           const QString& bound, const QString& text, const QString& picture,
                           std::function<void(WriteFlow::Found found)> answer);
    // Own messages a page brought that rows on their way or whose answer was lost were
    // waiting for: each such row ends as sent, and the service's copy takes its place.
    void settleArrived(const std::vector<MessageDetailModel>& arrived);
    // The newer page after a send, with no overlay: the service may be silent still, and the
    // row's own mark shows the send's state meanwhile.
    void loadNewerPage();
    void reloadAndScrollToBottom(bool animated);
    // Scrolls so that the last row ends at the list's bottom edge; while the bars slide, once
    // they have come to rest, as the list's height changes under the slide.
    void scrollToNewest(bool animated);
    // The on-screen keyboard's height; 0 on a desktop, where typing moves nothing.
    int keyboardHeight() const;

    InternalMessageModel m_conversation;
    int m_chatType = 0;
    QVariantList m_teachers;
    QVariantList m_parents;
    ChatTimeline m_timeline;
    // The chat's queue, kept beyond the screen; none until the conversation is known.
    QPointer<ChatOutbox> m_outbox;
    QString m_lastTimeStr = QStringLiteral("2020-08-31 12:11:22");
    bool m_isFirstRequest = true;
    // Set while a page settles rows: it holds their copies already, so none is loaded again.
    bool m_settlingFromPage = false;
    // A newer page asked for while one was on its way: loaded once that one is answered.
    bool m_newerPageOwed = false;
    // A scroll to the newest row waits for the function bar's slide to end.
    bool m_scrollAfterSlide = false;
    QUrl m_mutipleChatImgUrl;
    QDateTime m_lastSendStarted;
    int m_barHeight = kInputBarHeight;
    bool m_functionShown = false;
    // How far the function bar has lifted the bars and the list: it slides between 0 and the
    // bar's height when "+" is toggled.
    int m_functionLift = 0;
    QPointer<QVariantAnimation> m_functionSlide;
    // Set while the list is scrolled to follow the bars, which is no drag of the user's.
    bool m_shiftingList = false;

    TableView* m_tableView = nullptr;
    QWidget* m_bottomToolBar = nullptr;
    QPlainTextEdit* m_inputTextView = nullptr;
    Button* m_sendBtn = nullptr;
    Button* m_plusBtn = nullptr;
    QWidget* m_functionToolBar = nullptr;
    VoicePlayer* m_voicePlayer = nullptr;
};

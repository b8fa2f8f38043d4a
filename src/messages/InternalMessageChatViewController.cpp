/*
 * Runs a chat screen that loads pages of messages, shows them as table rows and sends text and
 * pictures. Each row in m_rows has an entry at the same index in m_localIds: 0 for a settled
 * message, otherwise the number of a send made here, so both must change together. loadMore brings
 * older pages, refresh adds newer ones, and m_shownIds keeps a message from being added twice. A
 * send passes through sendMessage, sendRow and settleRow; once accepted, a one-to-one message
 * gives way to the copy refresh fetches. A group chat, m_chatType 1, loads nothing and only sends.
 */
#include "messages/InternalMessageChatViewController.h"

#include "common/Tools.h"
#include "messages/InternalMessageConnector.h"
#include "messages/InternalMessageLog.h"
#include "messages/MessageCell.h"
#include "messages/MessageUrl.h"
#include "messages/VoicePlayer.h"
#include "net/Connector.h"
#include "platform/Button.h"
#include "platform/CameraPicker.h"
#include "platform/KeyboardMonitor.h"
#include "platform/NotificationCenter.h"
#include "platform/PhotoLibrary.h"
#include "platform/RefreshControl.h"
#include "platform/TableView.h"
#include "session/BaseUser.h"
#include "session/UserBaseInfo.h"
#include "session/UserIdentity.h"
#include "ui/CopyButton.h"
#include "ui/PhotoBrowser.h"
#include "ui/Theme.h"
#include "uicore/ProgressOverlay.h"
#include "uicore/XZAlertView.h"

#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QTextDocument>

// std::vector copies its elements on reallocation when their move constructor may throw; this
// stops the build if a new member of MessageFrame brings that about.
static_assert(std::is_nothrow_move_constructible_v<MessageFrame>,
              "rows are moved, not copied, when the list grows");

namespace
{

const QString kSendFailed = QStringLiteral("发送失败");

// Text that is no number also gives 0, since toLongLong returns 0 when it fails.
qint64 identityNumber(const QVariant& value)
{
    return value.isValid() ? value.toLongLong() : 0;
}

// The browser's pictures: every picture row of the chat, thumbnail and full picture.
class ChatPhotoSource : public PhotoBrowserDataSource
{
public:
    // The two lists run in parallel: an index means the same picture in both, so they must be
    // filled pairwise.
    QList<QUrl> thumbs;
    QList<QUrl> fulls;
    int numberOfPhotosInPhotoBrowser(PhotoBrowser*) override { return int(fulls.size()); }
    std::optional<PhotoBrowserPhoto> photoAtIndex(PhotoBrowser*, int index) override
    {
        // An index out of range yields no photo, because QList::at must not be called with one.
        if (index < 0 || index >= fulls.size()) {
            return std::nullopt;
        }
        return PhotoBrowserPhoto::photoWithURL(fulls.at(index));
    }
    std::optional<PhotoBrowserPhoto> thumbPhotoAtIndex(PhotoBrowser*, int index) override
    {
        if (index < 0 || index >= thumbs.size()) {
            return std::nullopt;
        }
        return PhotoBrowserPhoto::photoWithURL(thumbs.at(index));
    }
};

} // namespace

// A message sent from this screen: what to send again when the user asks.
struct InternalMessageChatViewController::Pending {
    // Matches an entry of m_localIds. The row's index would not do, since pages that arrive while
    // the send is under way shift the rows.
    quint64 localId = 0;
    // The whole request as built for the first attempt, so a resend repeats it unchanged.
    SendMessageParamModel param;
};

InternalMessageChatViewController::InternalMessageChatViewController(QWidget* parent)
    : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

InternalMessageChatViewController::~InternalMessageChatViewController()
{
    // The keyboard blocks registered in setupViews capture this, so they have to go before the
    // object does.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void InternalMessageChatViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_isFirstRequest = true;
    const QVariant pushed = userinfo().value(QStringLiteral("original_id"));
    setupViews();
    // The rows, their local numbers and the set of shown ids describe the same list and are
    // emptied together; a leftover id would make isShown hide a message that has no row.
    m_rows.clear();
    m_localIds.clear();
    m_shownIds.clear();
    // loadMore sends this as its bound. Each page that is not empty replaces it with the time of
    // its first message, so the next pull reaches further back.
    m_lastTimeStr = QStringLiteral("2020-08-31 12:11:22");
    if (pushed.isValid() && m_chatType == 0) {
        openFromPush(pushed);
    }
}

void InternalMessageChatViewController::openFromPush(const QVariant& messageId)
{
    InternalMessageConnector::getMEssageDetailWithMessageID(
        this, messageId, [this](const Result<MessageDetailModel>& result) {
            // On a failed lookup the conversation and the title stay as they were.
            if (result.value) {
                // The pushed message was sent by the other side: the conversation is its
                // mirror image.
                const MessageDetailModel& m = *result.value;
                m_conversation.to_uid_name = m.to_name;
                m_conversation.uid_send = m.uid_get;
                m_conversation.uid_get = m.uid_send;
                m_conversation.uid_child_get = m.uid_child_send.toLongLong();
                m_conversation.uid_child_send = m.uid_child_get.toLongLong();
                m_conversation.get_type = m.send_type;
                m_conversation.send_type = m.get_type;
                // A reply to a get_type of 1 is addressed by this number in singleParam, so it has
                // to be the sender's; 0 stands for a missing one.
                m_conversation.gen_id = m.send_gen_id.value_or(0);
                setTitle(m.to_name);
            }
            // Starts the load that setupViews held back, because pageParam needs the conversation
            // filled in first. It runs after a failed lookup too.
            m_tableView->refreshHeader()->beginRefreshing();
        });
}

void InternalMessageChatViewController::setupViews()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(243, 243, 243));
    setPalette(pal);
    setAutoFillBackground(true);

    m_tableView = new TableView(this);
    m_tableView->setObjectName("tableView");
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setAllowsSelection(false);
    m_tableView->viewport()->setAutoFillBackground(false);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setStyleSheet(QStringLiteral("background: transparent;"));
    // Each cell reports to this controller, which is how taps reach messageCellContentBtnClicked
    // and messageCellStatusBtnClick.
    m_tableView->registerCell(MessageCell::kReuseIdentifier, [this] {
        auto* cell = new MessageCell;
        cell->setDelegate(this);
        return cell;
    });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    m_functionToolBar = new QWidget(this);
    m_functionToolBar->setObjectName("functionToolBar");
    m_functionToolBar->setAutoFillBackground(true);
    auto* album = new Button(m_functionToolBar);
    album->setObjectName("albumBtn");
    album->setTitle(QStringLiteral("相册"));
    album->setTitleColor(Theme::kTextPrimary);
    album->setGeometry(20, 10, 60, 60);
    connect(album, &QAbstractButton::clicked, this, [this] { getImageFromAlbum(); });
    auto* camera = new Button(m_functionToolBar);
    camera->setObjectName("cameraBtn");
    camera->setTitle(QStringLiteral("拍照"));
    camera->setTitleColor(Theme::kTextPrimary);
    camera->setGeometry(100, 10, 60, 60);
    connect(camera, &QAbstractButton::clicked, this, [this] { getImageFromCamera(); });

    m_bottomToolBar = new QWidget(this);
    m_bottomToolBar->setObjectName("bottomToolBar");
    m_bottomToolBar->setAutoFillBackground(true);
    QPalette barPal = m_bottomToolBar->palette();
    barPal.setColor(QPalette::Window, Theme::kBackground);
    m_bottomToolBar->setPalette(barPal);
    m_functionToolBar->setPalette(barPal);

    m_plusBtn = new Button(m_bottomToolBar);
    m_plusBtn->setObjectName("plusBtn");
    m_plusBtn->setTitle(QStringLiteral("+"));
    m_plusBtn->setTitleColor(Theme::kTextSecondary);
    connect(m_plusBtn, &QAbstractButton::clicked, this, [this] { sendImageBtnClicked(); });

    m_inputTextView = new QPlainTextEdit(m_bottomToolBar);
    m_inputTextView->setObjectName("inputTextView");
    m_inputTextView->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 0.5px solid lightgray; border-radius: 2px;"
                       " background: white; }"));
    m_inputTextView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_inputTextView, &QPlainTextEdit::textChanged, this, [this] { textChanged(); });

    m_sendBtn = new Button(m_bottomToolBar);
    m_sendBtn->setObjectName("sendBtn");
    m_sendBtn->setTitle(QStringLiteral("发送"));
    m_sendBtn->setTitleColor(Theme::kBrand);
    connect(m_sendBtn, &QAbstractButton::clicked, this, [this] { sendBtnClicked(); });

    m_voicePlayer = new VoicePlayer(this);

    // A group chat gets neither refresh header nor footer, so code that serves both kinds of chat
    // has to test refreshFooter() for null.
    if (m_chatType == 1) {
        setTitle(groupTitle(m_parents, m_teachers));
    } else {
        setTitle(m_conversation.to_uid_name);
        m_tableView->setRefreshHeader(RefreshControl::header([this] { loadMore(); }));
        auto* footer = RefreshControl::footer([this] { refresh(); });
        m_tableView->setRefreshFooter(footer);
        // The footer stays out of the user's reach; settleRow shows it just long enough to start
        // it.
        footer->setVisible(false);
        // With a pushed message the conversation is not known yet, so the first load is left to
        // openFromPush.
        if (!userinfo().value(QStringLiteral("original_id")).isValid()) {
            m_tableView->refreshHeader()->beginRefreshing();
        }
    }

    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(
        KeyboardMonitor::keyboardWillShowNotification(), this, [this](const Notification& note) {
            const QVariant frame = note.userInfo.value(KeyboardMonitor::frameEndUserInfoKey());
            m_keyboardHeight = frame.toRect().height();
            layoutBars();
        });
    center.addObserver(KeyboardMonitor::keyboardWillHideNotification(), this,
                       [this](const Notification&) {
                           m_keyboardHeight = 0;
                           layoutBars();
                       });
    // underMouse() limits this to scrolling with the pointer over the table; a scroll that happens
    // while the pointer is elsewhere, such as on the function bar, leaves that bar open.
    connect(m_tableView, &TableView::didScroll, this, [this] {
        // Dragging the table puts the keyboard and the function bar away.
        if (m_functionShown && m_tableView->underMouse()) {
            endEditing();
            m_plusBtn->setSelected(false);
            setFunctionBarShown(false);
        }
    });
    layoutBars();
}

void InternalMessageChatViewController::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    layoutBars();
}

void InternalMessageChatViewController::layoutBars()
{
    // A resize can arrive before setupViews has run. The table stands for all the views here,
    // since they are made in the same call.
    if (!m_tableView) {
        return;
    }
    const int w = width();
    // The function bar and the keyboard both push the input bar up, and their heights add. With a
    // height of 640, an input bar of 50, a keyboard of 250 and no function bar, barTop is 340 and
    // the table gets those 340.
    const int lift = (m_functionShown ? kFunctionBarHeight : 0) + m_keyboardHeight;
    const int barTop = height() - m_barHeight - lift;
    m_bottomToolBar->setGeometry(0, barTop, w, m_barHeight);
    // With a lift of 0 this top equals height(), so the function bar lies just below the visible
    // area and needs no hiding of its own.
    m_functionToolBar->setGeometry(0, barTop + m_barHeight, w, kFunctionBarHeight);
    // The limit keeps a very low window from giving the table a negative height.
    m_tableView->setGeometry(0, 0, w, std::max(0, barTop));
    m_plusBtn->setGeometry(5, (m_barHeight - 30) / 2, 30, 30);
    m_inputTextView->setGeometry(40, 3, std::max(0, w - 40 - 60), m_barHeight - 6);
    m_sendBtn->setGeometry(w - 55, (m_barHeight - 30) / 2, 50, 30);
}

QString InternalMessageChatViewController::groupTitle(const QVariantList& parents,
                                                      const QVariantList& teachers)
{
    QStringList names;
    for (const QVariant& p : parents) {
        names << p.toMap().value("genearch_name").toString();
    }
    for (const QVariant& t : teachers) {
        names << t.toMap().value("real_name").toString();
    }
    const qsizetype total = names.size();
    QString title;
    // Parents come before teachers, so they fill the three places first. Two names give "A、B",
    // three give "A、B、C等3人" and five give "A、B、C等5人".
    for (const QString& name : names.mid(0, 3)) {
        title += name + QStringLiteral("、");
    }
    // Each name brought its own separator, so the last one is cut off; an empty title has none to
    // cut.
    title.chop(title.isEmpty() ? 0 : 1);
    if (total >= 3) {
        title += QStringLiteral("等%1人").arg(total);
    }
    return title;
}

// Fills in what loadMore and refresh have in common; the page size, the direction and the time
// bound are left to them. Without an identity school_id keeps its default.
GetChatMessageListParamModel InternalMessageChatViewController::pageParam() const
{
    GetChatMessageListParamModel p;
    p.pageindex = 0;
    if (const auto identity = BaseUser::shareInstance().userIdentity()) {
        p.school_id = identityNumber(identity->school_id());
    }
    p.toname = m_conversation.to_uid_name;
    // The service reads the pair from the other side's point of view.
    p.uid_get = m_conversation.uid_send;
    p.uid_send = m_conversation.uid_get;
    p.uid_child_get = m_conversation.uid_child_send;
    p.uid_child_send = m_conversation.uid_child_get;
    p.get_type = m_conversation.send_type;
    p.send_type = m_conversation.get_type;
    return p;
}

bool InternalMessageChatViewController::isShown(const MessageDetailModel& message) const
{
    // Both ids together form the key, so messages that share only one of them count as different.
    return m_shownIds.contains({message.send_id, message.get_id});
}

int InternalMessageChatViewController::lastStoredRow() const
{
    // Rows with a local number are passed over because their time comes from this device's clock,
    // and refresh uses the time of the row found as its bound. Rows without a message detail have
    // no such time at all.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (m_localIds[size_t(i)] == 0 && m_rows[size_t(i)].messageDetail()) {
            return i;
        }
    }
    // With -1 the insert position in refresh, one past this row, becomes 0, the front of the list.
    return -1;
}

void InternalMessageChatViewController::loadMore()
{
    GetChatMessageListParamModel p = pageParam();
    p.pagesize = kOlderPageSize;
    p.isforward = 1;
    p.begintime = m_lastTimeStr;
    InternalMessageConnector::getMessageDetailWithParam(
        this, p, [this](const Result<GetChatMessageListResultModel>& result) {
            // Comes before the checks below, so the header stops on a failed or empty reply too.
            m_tableView->refreshHeader()->endRefreshing();
            // The bound and m_isFirstRequest stay untouched here, so the next pull repeats the
            // same request.
            if (!result.value || result.value->messageGetDetialEntityResult.isEmpty()) {
                return;
            }
            QList<MessageDetailModel> page = result.value->messageGetDetialEntityResult;
            std::vector<MessageFrame> frames;
            frames.reserve(size_t(page.size()));
            QString previous;
            for (int i = 0; i < page.size(); ++i) {
                MessageDetailModel& m = page[i];
                // The time shows on the first message of a page and wherever it differs from the
                // one before: times a, a, b give shown, hidden, shown. A message skipped below as
                // a duplicate still counts as the one before.
                m.showTime = i == 0 || m.compareTime() != previous;
                previous = m.compareTime();
                // The page bound is inclusive on the service's side: the row it was taken
                // from comes again.
                if (isShown(m)) {
                    continue;
                }
                m_shownIds.insert({m.send_id, m.get_id});
                MessageFrame frame;
                frame.setMessageDetail(m);
                frames.push_back(std::move(frame));
            }
            const bool first = m_isFirstRequest;
            if (first) {
                m_rows.reserve(m_rows.size() + frames.size());
                for (MessageFrame& f : frames) {
                    m_rows.push_back(std::move(f));
                    m_localIds.push_back(0);
                }
            } else {
                // The frames are moved out of the local vector, and as many zeros go to the front
                // of m_localIds, so the numbers of rows still being sent shift along with them.
                m_rows.insert(m_rows.begin(), std::make_move_iterator(frames.begin()),
                              std::make_move_iterator(frames.end()));
                m_localIds.insert(m_localIds.begin(), frames.size(), 0);
            }
            m_isFirstRequest = false;
            // Taken from the page rather than from the rows that were kept, so the bound is set
            // even when each message was a duplicate.
            m_lastTimeStr = page.first().getRealSendTime();
            m_tableView->reloadData();
            if (!m_rows.empty()) {
                // The first page ends at its newest message; a later one brings row 0, the start
                // of the older messages, into view.
                const int target = first ? int(m_rows.size()) - 1 : 0;
                m_tableView->scrollToRow(IndexPath{0, target}, TableView::ScrollPosition::Bottom,
                                         true);
            }
        });
}

void InternalMessageChatViewController::refresh()
{
    GetChatMessageListParamModel p = pageParam();
    p.pagesize = kNewerPageSize;
    p.isforward = 0;
    const int last = lastStoredRow();
    if (last >= 0) {
        // lastStoredRow returns only rows that have a message detail, so the dereference holds.
        p.begintime = m_rows[size_t(last)].mutableMessageDetail()->getRealSendTime();
    } else {
        // On the 24-hour clock; from when the send began, so that the message just sent is
        // newer than the bound.
        const QDateTime from =
            m_lastSendStarted.isValid() ? m_lastSendStarted : QDateTime::currentDateTime();
        p.begintime = from.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    InternalMessageConnector::getMessageDetailWithParam(
        this, p, [this](const Result<GetChatMessageListResultModel>& result) {
            if (RefreshControl* footer = m_tableView->refreshFooter()) {
                footer->endRefreshing();
            }
            if (!result.value || result.value->messageGetDetialEntityResult.isEmpty()) {
                return;
            }
            QList<MessageDetailModel> page = result.value->messageGetDetialEntityResult;
            QString previous;
            // New rows go after the stored ones, before messages still on their way.
            int insertAt = lastStoredRow() + 1;
            // With five stored rows and one unsent behind them, insertAt starts at 5; two new
            // messages take 5 and 6 and the unsent one moves to 7. insertAt advances only for rows
            // really added, which keeps the page's order.
            for (int i = 0; i < page.size(); ++i) {
                MessageDetailModel& m = page[i];
                m.showTime = i == 0 || m.compareTime() != previous;
                previous = m.compareTime();
                if (isShown(m)) {
                    continue;
                }
                m_shownIds.insert({m.send_id, m.get_id});
                MessageFrame frame;
                frame.setMessageDetail(m);
                m_rows.insert(m_rows.begin() + insertAt, std::move(frame));
                m_localIds.insert(m_localIds.begin() + insertAt, 0);
                ++insertAt;
            }
            reloadAndScrollToBottom(true);
        });
}

void InternalMessageChatViewController::reloadAndScrollToBottom(bool animated)
{
    m_tableView->reloadData();
    // An empty list has no last row; the index would be -1.
    if (!m_rows.empty()) {
        m_tableView->scrollToRow(IndexPath{0, int(m_rows.size()) - 1},
                                 TableView::ScrollPosition::Bottom, animated);
    }
}

void InternalMessageChatViewController::textChanged()
{
    // Measured from the text: the editor lays its document out only later.
    const QFontMetrics metrics(m_inputTextView->font());
    const int margin = int(m_inputTextView->document()->documentMargin() * 2) + 8;
    const QString text = m_inputTextView->toPlainText();
    // Before the first layout the viewport may be narrower than the margin, and the text needs a
    // positive width to wrap in.
    const int width = std::max(1, m_inputTextView->viewport()->width() - margin);
    // An empty text has no bounding height, so it is measured as one line.
    const int textHeight =
        text.isEmpty()
            ? metrics.lineSpacing()
            : metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWrapAnywhere, text).height();
    const int contentHeight = textHeight + margin;
    // Beyond 100 the bar keeps the height it has, and longer text scrolls inside the editor.
    if (contentHeight > 100) {
        return;
    }
    // A content height of 30 gives 40 and one of 60 stays 60; kInputBarHeight is then the lower
    // limit.
    m_barHeight = contentHeight < 40 ? contentHeight + 10 : contentHeight;
    m_barHeight = std::max(m_barHeight, int(kInputBarHeight));
    layoutBars();
    // A taller bar shortens the table, so the newest message is brought back above it.
    if (!m_rows.empty()) {
        m_tableView->scrollToRow(IndexPath{0, int(m_rows.size()) - 1},
                                 TableView::ScrollPosition::Bottom, false);
    }
}

void InternalMessageChatViewController::sendBtnClicked()
{
    const QString text = m_inputTextView->toPlainText();
    // simplified() turns every run of whitespace, line breaks included, into one space; with those
    // removed, only a text of nothing but whitespace is empty. The check works on a copy, and the
    // text is sent as typed.
    if (text.simplified().remove(QLatin1Char(' ')).isEmpty()) {
        return;
    }
    // The null picture marks this as a text message. The input is not cleared here but in sendRow,
    // once the service has accepted the text.
    sendMessage(text, QString(), QString());
}

SendMessageParamModel InternalMessageChatViewController::singleParam(const QString& text,
                                                                     const QString& picture) const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    // Null, not empty, decides: callers must pass QString() as the picture of a text message.
    const bool isText = picture.isNull();
    SendMessageParamModel p;
    p.uid = m_conversation.uid_send;
    p.school_id = identity ? identityNumber(identity->school_id()) : 0;
    p.tempMessageID = 1;
    p.sender_type = m_conversation.send_type;
    p.sender_child_id = m_conversation.uid_child_send;
    p.mes = 0;
    p.context = isText ? text : QStringLiteral("");
    p.picurls = isText ? QStringLiteral("") : picture;
    // get_type chooses the list that holds the receiver: 0 uids_teacher, 2 uids_student, 1
    // uids_genearch, which takes gen_id in place of uid_get and also names the child. Another
    // value leaves all three as constructed.
    switch (m_conversation.get_type) {
    case 0:
        p.uids_teacher = QString::number(m_conversation.uid_get);
        break;
    case 2:
        p.uids_student = QString::number(m_conversation.uid_get);
        break;
    case 1:
        p.uids_genearch = QString::number(m_conversation.gen_id);
        p.receiver_child_id = m_conversation.uid_child_get;
        // For a text the child set above from the conversation is replaced by the one of the
        // current identity; a picture keeps the conversation's.
        if (isText) {
            p.gen_id = m_conversation.gen_id;
            p.sender_child_id = identity ? identityNumber(identity->uid_child()) : 0;
        }
        break;
    default:
        break;
    }
    return p;
}

SendMessageParamModel InternalMessageChatViewController::groupParam(const QString& text,
                                                                    const QString& picture) const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const bool isText = picture.isNull();
    SendMessageParamModel p;
    // The sender is taken from the identity, not from m_conversation as in singleParam; without an
    // identity its numbers become 0.
    p.uid = identity ? identity->uid().toLongLong() : 0;
    p.school_id = identity ? identityNumber(identity->school_id()) : 0;
    p.tempMessageID = 1;
    p.sender_type = identity ? identityNumber(identity->user_type()) : 0;
    p.sender_child_id = identity ? identityNumber(identity->uid_child()) : 0;
    p.mes = 0;
    p.context = isText ? text : QStringLiteral("");
    p.picurls = isText ? QStringLiteral("") : picture;
    QStringList parents;
    // A map without the key adds an empty string, so the list is as long as m_parents.
    for (const QVariant& parent : m_parents) {
        parents << parent.toMap().value("gen_id").toString();
    }
    QStringList teachers;
    for (const QVariant& teacher : m_teachers) {
        teachers << teacher.toMap().value("uid").toString();
    }
    p.uids_genearch = SendMessageParamModel::joinedIds(parents);
    p.uids_teacher = SendMessageParamModel::joinedIds(teachers);
    // Text and pictures differ here: a text carries an explicit 0, while a picture leaves the
    // optional without a value.
    if (isText) {
        p.receiver_child_id = 0;
    } else {
        p.receiver_child_id.reset();
    }
    return p;
}

void InternalMessageChatViewController::sendMessage(const QString& text, const QString& picture,
                                                    const QString& localPicture)
{
    MessageDetailModel m;
    m.context = picture.isNull() ? text : QString();
    if (!picture.isNull()) {
        // The row shows the picked file itself when there is one, while the request below always
        // carries the uploaded address.
        m.setPicurls(localPicture.isEmpty() ? picture : localPicture);
    }
    if (const auto info = BaseUser::shareInstance().baseInfo()) {
        m.img = info->img();
        m.img_thumbnail = info->img_thumbnail();
    }
    m.setSendtime(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    MessageFrame frame;
    frame.setMessageDetail(m);
    // 1 means on its way; settleRow changes it to 2 after a failure, or to 0 for a group message
    // that went out.
    frame.setSendState(1);
    // The counter must never hand out 0, because 0 in m_localIds marks a settled row.
    const quint64 localId = m_nextLocalId++;
    m_rows.push_back(std::move(frame));
    m_localIds.push_back(localId);
    // The request has to be stored before sendRow is called, which looks it up by its number and
    // does nothing without it.
    m_pending.push_back(
        {localId, m_chatType == 1 ? groupParam(text, picture) : singleParam(text, picture)});
    reloadAndScrollToBottom(true);
    sendRow(localId);
}

int InternalMessageChatViewController::rowOfLocal(quint64 localId) const
{
    // Searched anew on each call, since an index found before the request may point to another row
    // when the reply comes.
    for (size_t i = 0; i < m_localIds.size(); ++i) {
        if (m_localIds[i] == localId) {
            return int(i);
        }
    }
    return -1;
}

void InternalMessageChatViewController::sendRow(quint64 localId)
{
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [localId](const Pending& p) { return p.localId == localId; });
    // An accepted message has left m_pending, so a second call for it sends nothing.
    if (it == m_pending.end()) {
        return;
    }
    // Copied so that the request does not refer into m_pending, from which settleRow erases the
    // entry.
    const SendMessageParamModel param = it->param;
    const int row = rowOfLocal(localId);
    // This serves a resend as well, where the row goes from failed back to sending.
    if (row >= 0) {
        m_rows[size_t(row)].setSendState(1);
        m_tableView->reloadRows({IndexPath{0, row}});
    }
    // One second early because refresh cuts the bound to whole seconds: a send begun at 10:00:05
    // asks from 10:00:04. The value is used only while the list has no stored row.
    m_lastSendStarted = QDateTime::currentDateTime().addSecs(-1);
    const bool isText = param.picurls.isEmpty();
    InternalMessageConnector::sendMessageWithParam(
        this, param, [this, localId, isText, text = param.context](const Reply& reply) {
            // Only a positive "res" is a stored message.
            const bool accepted = reply.reply && reply.res().toLongLong() > 0;
            // A failed picture in a one-to-one chat raises no alert; its row's state is the only
            // sign.
            if (!accepted && (isText || m_chatType == 1)) {
                XZAlertView::shareInstance().showMessage(kSendFailed);
            }
            // Text typed while the request was under way differs from what was sent, so it is
            // kept.
            if (accepted && isText && m_inputTextView->toPlainText() == text) {
                m_inputTextView->clear();
                // Set after clear(), which fires textChanged and makes that work out a height of
                // its own.
                m_barHeight = kInputBarHeight;
                layoutBars();
            }
            settleRow(localId, accepted);
        });
}

void InternalMessageChatViewController::settleRow(quint64 localId, bool accepted)
{
    const int row = rowOfLocal(localId);
    if (row < 0) {
        return;
    }
    if (!accepted) {
        // The entry stays in m_pending, so a tap on the row's status button can send the same
        // request again.
        m_rows[size_t(row)].setSendState(2);
        m_tableView->reloadRows({IndexPath{0, row}});
        if (m_chatType == 0) {
            // The send may have been stored even without an answer.
            if (RefreshControl* footer = m_tableView->refreshFooter()) {
                footer->setVisible(true);
                footer->beginRefreshing();
                footer->setVisible(false);
            }
        }
        return;
    }
    // From here on the message counts as delivered and can no longer be sent again.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [localId](const Pending& p) { return p.localId == localId; }),
                    m_pending.end());
    if (m_chatType == 1) {
        // A group send has no conversation to reload: its row stays, now sent.
        m_rows[size_t(row)].setSendState(0);
        // With 0 the status button ignores the row and rowOfLocal no longer finds it.
        m_localIds[size_t(row)] = 0;
        m_tableView->reloadData();
        return;
    }
    // The service's copy replaces the row.
    m_rows.erase(m_rows.begin() + row);
    // Must follow the row's removal, or the numbers behind it would belong to the wrong rows.
    m_localIds.erase(m_localIds.begin() + row);
    m_tableView->reloadData();
    // The local row is gone by now, so the refresh this starts is what brings the message back,
    // with the ids the service gave it.
    if (RefreshControl* footer = m_tableView->refreshFooter()) {
        footer->setVisible(true);
        footer->beginRefreshing();
        footer->setVisible(false);
    }
}

void InternalMessageChatViewController::sendImageBtnClicked()
{
    // The button's selected state and the bar go together, so code that folds the bar elsewhere
    // resets the button too.
    m_plusBtn->setSelected(!m_plusBtn->isSelected());
    setFunctionBarShown(m_plusBtn->isSelected());
}

void InternalMessageChatViewController::setFunctionBarShown(bool shown)
{
    m_functionShown = shown;
    layoutBars();
}

void InternalMessageChatViewController::getImageFromAlbum()
{
    auto* dialog = new QFileDialog(this, QString(), PhotoLibrary::shared().rootPath(),
                                   QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif)"));
    dialog->setObjectName("imagePicker");
    // open() returns at once and the pick arrives later through the signal, so the dialog outlives
    // this call and deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& path) { didPickImage(QUrl::fromLocalFile(path), QImage(path)); });
    dialog->open();
}

void InternalMessageChatViewController::getImageFromCamera()
{
    if (!CameraPicker::isSourceTypeAvailable()) {
        LPLOG(lcInternalMessage) << "没有摄像头";
        return;
    }
    // The picker may answer after this screen has gone; the QPointer is null then.
    QPointer<InternalMessageChatViewController> self(this);
    CameraPicker::pickImage(this, [self](std::optional<QImage> image) {
        if (self && image && !image->isNull()) {
            // The empty address tells didPickImage that there is no album file to check.
            self->didPickImage(QUrl(), *image);
        }
    });
}

void InternalMessageChatViewController::didPickImage(const QUrl& albumUrl, const QImage& image)
{
    ProgressOverlay::start(QString());
    // Kept for uploadPicture, which shows the local file in the row while the service gets the
    // uploaded one.
    m_mutipleChatImgUrl = albumUrl;
    QPointer<InternalMessageChatViewController> self(this);
    // Shared by both ways in: the camera calls it directly, the album only after the size check.
    // The overlay stops before the test of self, so it goes away even if the screen has closed.
    auto accepted = [self, image] {
        ProgressOverlay::stop();
        if (!self) {
            return;
        }
        self->m_plusBtn->setSelected(false);
        self->setFunctionBarShown(false);
        self->reloadAndScrollToBottom(true);
        self->uploadPicture(image);
    };
    if (!albumUrl.isLocalFile()) {
        // A camera picture has no album entry; it is sent as a compressed JPEG anyway.
        accepted();
        return;
    }
    // The refusal uses nothing of this object, so it too works once the screen has closed. Since
    // the overlay was started above, each outcome has to stop it.
    Tools::checkImageIsLegalWithImageURL(albumUrl, kImageLimitMB, accepted, [] {
        ProgressOverlay::stop();
        XZAlertView::shareInstance().showMessage(QStringLiteral("只能发送6M以下图片"));
    });
}

void InternalMessageChatViewController::uploadPicture(const QImage& image)
{
    QPointer<InternalMessageChatViewController> self(this);
    Connector::uploadImageWithImage(image, [self](std::optional<QVariantMap> reply,
                                                  std::optional<Error> error) {
        if (!self) {
            return;
        }
        // An upload counts only with no error, a reply and a Status of 1; a missing Status reads
        // as 0 and fails.
        const bool stored = !error && reply && reply->value(QStringLiteral("Status")).toInt() == 1;
        if (!stored) {
            XZAlertView::shareInstance().showMessage(QStringLiteral("图片发送失败"));
            return;
        }
        // Only the part before the first semicolon is used: "a.jpg;b.jpg" gives "a.jpg".
        const QString url =
            reply->value(QStringLiteral("Message")).toString().section(QLatin1Char(';'), 0, 0);
        // The typed draft stays in the input; the address goes straight to the send.
        const QString local = self->m_mutipleChatImgUrl.isLocalFile()
                                  ? self->m_mutipleChatImgUrl.toString()
                                  : QString();
        // For a camera picture local is null, so the row shows the uploaded address instead.
        self->sendMessage(QString(), url, local);
    });
}

int InternalMessageChatViewController::numberOfRows(TableView*, int)
{
    return int(m_rows.size());
}

TableViewCell* InternalMessageChatViewController::cellForRow(TableView* tableView,
                                                             const IndexPath& indexPath)
{
    // The cast holds because setupViews registers a factory that makes MessageCell objects under
    // this identifier.
    auto* cell =
        static_cast<MessageCell*>(tableView->dequeueReusableCell(MessageCell::kReuseIdentifier));
    cell->setMessageFrame(m_rows[size_t(indexPath.row)]);
    return cell;
}

int InternalMessageChatViewController::heightForRow(TableView*, const IndexPath& indexPath)
{
    // Rounded up so that a fraction does not cut off the content: 43.2 becomes 44.
    return int(std::ceil(m_rows[size_t(indexPath.row)].cellHeight()));
}

void InternalMessageChatViewController::messageCellContentBtnClicked(MessageCell* cell, CopyButton*)
{
    if (cell->type() == MessageCell::Voice && cell->messageFrame().voiceModel()) {
        const CGWatchVoiceModel& voice = *cell->messageFrame().voiceModel();
        // Playback can outlast the cell, so the closing block holds it through a QPointer.
        QPointer<MessageCell> guard(cell);
        m_voicePlayer->play(voice.url, voice.imei, [guard] {
            if (guard) {
                guard->stopAnimation();
            }
        });
        return;
    }
    if (cell->type() != MessageCell::Picture || !cell->messageFrame().messageDetail()) {
        return;
    }
    auto* source = new ChatPhotoSource;
    const QString tapped = *cell->messageFrame().messageDetail()->picurls();
    int start = 0;
    // All picture rows are gathered in list order, so the browser can page through the whole chat;
    // start becomes the index of the tapped one.
    for (const MessageFrame& frame : m_rows) {
        const auto& m = frame.messageDetail();
        if (!m || !m->isPicture()) {
            continue;
        }
        const QString thumb = QString(*m->picurls()).remove(QLatin1Char(','));
        // The commas were stripped from thumb, so the tapped text is compared with and without a
        // trailing one: "a.jpg," and "a.jpg" both match. If several rows share an address, the
        // last of them wins.
        if (thumb + QLatin1Char(',') == tapped || thumb == tapped) {
            start = int(source->fulls.size());
        }
        source->thumbs << MessageUrl::resolve(thumb);
        // The full picture has the same address without the prefix: "thumbnail_a.jpg" becomes
        // "a.jpg".
        source->fulls << MessageUrl::resolve(QString(thumb).remove(QStringLiteral("thumbnail_")));
    }
    // The source lives as long as the browser, which may ask it again.
    PhotoBrowser* browser = PhotoBrowser::pushPhotoBrowser(source, start);
    // Without a browser nothing would ever signal the end of the source, so it is deleted here.
    if (!browser) {
        delete source;
        return;
    }
    // No receiver object is given, so the source is freed even when this screen goes before the
    // browser.
    connect(browser, &QObject::destroyed, [source] { delete source; });
}

void InternalMessageChatViewController::messageCellStatusBtnClick(MessageCell* cell, int status)
{
    // Only a failed row, state 2, can be sent again.
    if (status != 2) {
        return;
    }
    const auto row = m_tableView->indexPathForCell(cell);
    // The cell may no longer stand in the table, and a row with 0 has no stored request to repeat.
    if (!row || row->row >= int(m_localIds.size()) || m_localIds[size_t(row->row)] == 0) {
        return;
    }
    sendRow(m_localIds[size_t(row->row)]);
}

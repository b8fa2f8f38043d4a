#include "messages/ChatScreen.h"

#include "common/Tools.h"
#include "messages/ChatPictureSend.h"
#include "messages/InternalMessageLog.h"
#include "messages/InternalMessageRequests.h"
#include "messages/MessageCell.h"
#include "messages/MessageUrl.h"
#include "messages/VoicePlayer.h"
#include "net/Connector.h"
#include "net/RequestPresenter.h"
#include "platform/Button.h"
#include "platform/CameraPicker.h"
#include "platform/RefreshControl.h"
#include "platform/TableView.h"
#include "session/BaseUser.h"
#include "session/UserBaseInfo.h"
#include "session/UserIdentity.h"
#include "ui/AlbumChoice.h"
#include "ui/CopyButton.h"
#include "ui/PhotoBrowser.h"
#include "ui/Theme.h"
#include "uicore/AlertPresenter.h"
#include "uicore/ProgressOverlay.h"
#include "write/WriteSubject.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSet>
#include <QTextDocument>
#include <QVariantAnimation>
#include <utility>

static_assert(std::is_nothrow_move_constructible_v<MessageFrame>,
              "rows are moved, not copied, when the list grows");

namespace
{

const QString kSendFailed = QStringLiteral("发送失败");
// A text sent again after a restart that the last run may have sent already: why its row stays
// on its way.
const QString kCheckingLastRun = QStringLiteral("正在确认上次退出前发出的这条消息是否已送达");
const QString kMessageGone = QStringLiteral("该消息不存在或已被删除");

// A page of the service as timeline rows, in its order: the first message of the page and each
// one of another minute than the message before it show a time row.
std::vector<ChatTimeline::Stored> storedRows(QList<MessageDetailModel> page)
{
    std::vector<ChatTimeline::Stored> rows;
    rows.reserve(size_t(page.size()));
    QString previous;
    for (int i = 0; i < page.size(); ++i) {
        MessageDetailModel& m = page[i];
        const QString minute = m.compareTime();
        m.showTime = i == 0 || minute != previous;
        previous = minute;
        ChatTimeline::Stored row;
        // The service names a message by its two ids together.
        row.id = QStringLiteral("%1:%2").arg(m.send_id).arg(m.get_id);
        row.frame.setMessageDetail(m);
        rows.push_back(std::move(row));
    }
    return rows;
}

qint64 identityNumber(const QVariant& value)
{
    return value.isValid() ? value.toLongLong() : 0;
}

// The row of a message the user sends: its text, or its picture (the local file when there is
// one), the user's head pictures, and the time it went.
MessageDetailModel ownRow(const QString& text, const QString& picture, const QString& localPicture)
{
    MessageDetailModel m;
    m.context = picture.isNull() ? text : QString();
    if (!picture.isNull()) {
        m.setPicurls(localPicture.isEmpty() ? picture : localPicture);
    }
    if (const auto info = BaseUser::shareInstance().baseInfo()) {
        m.img = info->img();
        m.img_thumbnail = info->img_thumbnail();
    }
    m.setSendtime(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return m;
}

// When the newest message the timeline holds from the service was sent; empty when it holds
// none.
QString newestStoredTime(ChatTimeline& timeline)
{
    const int last = timeline.lastStoredRow();
    MessageDetailModel* held = last >= 0 ? timeline.frame(last).mutableMessageDetail() : nullptr;
    return held ? held->getRealSendTime() : QString();
}

// The user's own messages of a page that the timeline does not show yet, each once.
std::vector<MessageDetailModel> ownArrivals(const ChatTimeline& timeline,
                                            const std::vector<ChatTimeline::Stored>& rows)
{
    std::vector<MessageDetailModel> arrived;
    QSet<QString> seen;
    for (const ChatTimeline::Stored& row : rows) {
        const std::optional<MessageDetailModel>& m = row.frame.messageDetail();
        if (m && m->send_id != 0 && !timeline.contains(row.id) && !seen.contains(row.id)) {
            seen.insert(row.id);
            arrived.push_back(*m);
        }
    }
    return arrived;
}

// The browser's pictures: every picture row of the chat, thumbnail and full picture.
class ChatPhotoSource : public PhotoBrowserDataSource
{
public:
    QList<QUrl> thumbs;
    QList<QUrl> fulls;
    int numberOfPhotosInPhotoBrowser(PhotoBrowser*) override { return int(fulls.size()); }
    std::optional<PhotoBrowserPhoto> photoAtIndex(PhotoBrowser*, int index) override
    {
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

ChatScreen::ChatScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(kIdentifier);
}

ChatScreen::~ChatScreen()
{
    // What is still on its way goes on; the chat opened again shows it.
    if (m_outbox) {
        m_outbox->detach(m_timeline);
    }
}

void ChatScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    m_isFirstRequest = true;
    const QVariant pushed = userinfo().value(QStringLiteral("original_id"));
    setupViews();
    m_timeline.clear();
    m_lastTimeStr = QStringLiteral("2020-08-31 12:11:22");
    if (pushed.isValid() && m_chatType == 0) {
        openFromPush(pushed);
    } else {
        attachOutbox();
    }
}

QString ChatScreen::subjectOf(const InternalMessageModel& conversation)
{
    // The other side as every way into the chat names it: a parent with the child the
    // conversation is about.
    return WriteSubject::of(
        QStringLiteral("chat"), QString::number(conversation.uid_send),
        QString::number(conversation.get_type), QString::number(conversation.uid_get),
        QString::number(conversation.get_type == 1 ? conversation.uid_child_get : 0));
}

QString ChatScreen::groupSubjectOf(const QVariantList& parents, const QVariantList& teachers)
{
    auto ids = [](const QVariantList& contacts, const char* key) {
        QStringList list;
        for (const QVariant& contact : contacts) {
            list << contact.toMap().value(QLatin1String(key)).toString();
        }
        list.sort();
        return list.join(QLatin1Char(','));
    };
    return WriteSubject::of(QStringLiteral("chat"), QStringLiteral("group"), ids(parents, "gen_id"),
                            ids(teachers, "uid"));
}

void ChatScreen::attachOutbox()
{
    if (m_outbox) {
        return;
    }
    m_outbox = ChatOutbox::of(m_chatType == 1 ? groupSubjectOf(m_parents, m_teachers)
                                              : subjectOf(m_conversation));
    connect(m_outbox, &ChatOutbox::rowChanged, this, [this](int row) {
        m_tableView->reloadRows({IndexPath{0, row}});
    });
    connect(m_outbox, &ChatOutbox::finished, this,
            [this](quint64 localId, const WriteResult& result) { sendFinished(localId, result); });
    connect(m_outbox, &ChatOutbox::leftOpen, this, [this] { sendLeftOpen(); });
    connect(m_outbox, &ChatOutbox::waitsForLastRun, this,
            [] { AlertPresenter::shareInstance().showPassingNotice(kCheckingLastRun); });
    // The newer page of an empty conversation starts from here.
    connect(m_outbox, &ChatOutbox::sending, this,
            [this] { m_lastSendStarted = QDateTime::currentDateTime().addSecs(-1); });
    // Messages sent from an earlier opening that the service has not settled yet.
    m_outbox->attach(m_timeline);
    if (m_outbox->count() > 0) {
        reloadAndScrollToBottom(false);
    }
    // A group chat has no page to show first: the texts the last run sent that may still land
    // show on their way at once.
    if (m_chatType == 1) {
        showLastRunTexts();
    }
}

void ChatScreen::openFromPush(const QVariant& messageId)
{
    InternalMessageRequests::getMEssageDetailWithMessageID(
        this, messageId, [this](const Result<MessageDetailModel>& result) {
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
                m_conversation.gen_id = m.send_gen_id.value_or(0);
                setTitle(m.to_name);
                attachOutbox();
            } else if (!result.error) {
                // The service answered without the message: there is no conversation to page.
                RequestPresenter::current()->showMessage(kMessageGone, QStringLiteral("确定"));
                return;
            }
            m_tableView->refreshHeader()->beginRefreshing();
        });
}

void ChatScreen::setupViews()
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

    if (m_chatType == 1) {
        setTitle(groupTitle(m_parents, m_teachers));
        // A shortened title keeps its count of people.
        const qsizetype people = m_parents.size() + m_teachers.size();
        navigationItem()->setTitleKeptEnd(
            people >= 3 ? int(QStringLiteral("等%1人").arg(people).size()) : 0);
    } else {
        setTitle(m_conversation.to_uid_name);
        m_tableView->setRefreshHeader(RefreshControl::header([this] { loadMore(); }));
        auto* footer = RefreshControl::footer([this] { refresh(); });
        m_tableView->setRefreshFooter(footer);
        footer->setVisible(false);
        if (!userinfo().value(QStringLiteral("original_id")).isValid()) {
            m_tableView->refreshHeader()->beginRefreshing();
        }
    }

    // Only a real on-screen keyboard lifts the bars; the desktop's stand-in for one does not,
    // so clicking into the input moves nothing.
    connect(QGuiApplication::inputMethod(), &QInputMethod::keyboardRectangleChanged, this,
            [this] { layoutBars(); });
    // Dragging the list puts the keyboard and the function bar away as the drag starts, also
    // where the list is too short to scroll (every group send starts so); the wheel, which
    // never drags, does it as it scrolls the list.
    const auto putAway = [this] {
        endEditing();
        m_plusBtn->setSelected(false);
        setFunctionBarShown(false);
    };
    connect(m_tableView, &TableView::willBeginDragging, this, putAway);
    connect(m_tableView, &TableView::didScroll, this, [this, putAway] {
        if (m_functionShown && !m_shiftingList && m_tableView->underMouse()) {
            putAway();
        }
    });
    layoutBars();
}

void ChatScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    layoutBars();
}

void ChatScreen::layoutBars()
{
    if (!m_tableView) {
        return;
    }
    const int w = width();
    const int lift = m_functionLift + keyboardHeight();
    const int barTop = height() - m_barHeight - lift;
    m_bottomToolBar->setGeometry(0, barTop, w, m_barHeight);
    m_functionToolBar->setGeometry(0, barTop + m_barHeight, w, kFunctionBarHeight);
    // The list moves up with the bars: what was at its bottom edge (the newest message) stays
    // just above them, and comes back down with them.
    const int oldHeight = m_tableView->height();
    const int offset = m_tableView->contentOffset();
    m_shiftingList = true;
    m_tableView->setGeometry(0, 0, w, std::max(0, barTop));
    const int shrunk = oldHeight - m_tableView->height();
    if (shrunk != 0 && m_tableView->isVisible()) {
        m_tableView->setContentOffset(offset + shrunk);
    }
    m_shiftingList = false;
    // The buttons keep to the bar's bottom line, so a growing input does not move them away
    // from the pointer.
    const int buttonTop = m_barHeight - 35;
    m_plusBtn->setGeometry(5, buttonTop, 30, 30);
    m_inputTextView->setGeometry(40, 3, std::max(0, w - 40 - 60), m_barHeight - 6);
    m_sendBtn->setGeometry(w - 55, buttonTop, 50, 30);
}

int ChatScreen::keyboardHeight() const
{
    if (!m_inputTextView || !m_inputTextView->hasFocus()) {
        return 0;
    }
    return int(QGuiApplication::inputMethod()->keyboardRectangle().height());
}

QString ChatScreen::groupTitle(const QVariantList& parents, const QVariantList& teachers)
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
    for (const QString& name : names.mid(0, 3)) {
        title += name + QStringLiteral("、");
    }
    title.chop(title.isEmpty() ? 0 : 1);
    if (total >= 3) {
        title += QStringLiteral("等%1人").arg(total);
    }
    return title;
}

QVariantList ChatScreen::distinct(const QVariantList& contacts, const char* idKey)
{
    QVariantList kept;
    QSet<QString> seen;
    for (const QVariant& contact : contacts) {
        const QString id = contact.toMap().value(QLatin1String(idKey)).toString();
        if (!id.isEmpty() && seen.contains(id)) {
            continue;
        }
        seen.insert(id);
        kept.append(contact);
    }
    return kept;
}

ConversationPageParamModel ChatScreen::pageParam() const
{
    ConversationPageParamModel p;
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

void ChatScreen::loadMore()
{
    ConversationPageParamModel p = pageParam();
    p.pagesize = kOlderPageSize;
    p.isforward = 1;
    p.begintime = m_lastTimeStr;
    InternalMessageRequests::getMessageDetailWithParam(
        this, p, [this](const Result<ConversationPageModel>& result) {
            m_tableView->refreshHeader()->endRefreshing();
            if (!result.value || result.value->messageGetDetialEntityResult.isEmpty()) {
                if (m_isFirstRequest) {
                    showLastRunTexts();
                }
                return;
            }
            const QList<MessageDetailModel>& page = result.value->messageGetDetialEntityResult;
            const bool first = m_isFirstRequest;
            std::vector<ChatTimeline::Stored> rows = storedRows(page);
            // A chat opened again may find there a message it sent that is still on its way.
            const std::vector<MessageDetailModel> arrived = ownArrivals(m_timeline, rows);
            // The page bound is inclusive on the service's side: the row it was taken from
            // comes again, and the timeline drops it.
            m_timeline.prependOlder(std::move(rows));
            settleArrived(arrived);
            m_isFirstRequest = false;
            m_lastTimeStr = MessageDetailModel(page.first()).getRealSendTime();
            if (first) {
                // What the first page showed has settled the last run's sends it holds.
                showLastRunTexts();
            }
            m_tableView->reloadData();
            if (!m_timeline.isEmpty()) {
                const int target = first ? m_timeline.size() - 1 : 0;
                m_tableView->scrollToRow(IndexPath{0, target}, TableView::ScrollPosition::Bottom,
                                         true);
            }
        });
}

void ChatScreen::refresh()
{
    ConversationPageParamModel p = pageParam();
    p.pagesize = kNewerPageSize;
    p.isforward = 0;
    const int last = m_timeline.lastStoredRow();
    MessageDetailModel* lastMessage =
        last >= 0 ? m_timeline.frame(last).mutableMessageDetail() : nullptr;
    if (lastMessage) {
        p.begintime = lastMessage->getRealSendTime();
    } else {
        // On the 24-hour clock; from when the send began, so that the message just sent is
        // newer than the bound.
        const QDateTime from =
            m_lastSendStarted.isValid() ? m_lastSendStarted : QDateTime::currentDateTime();
        p.begintime = from.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    InternalMessageRequests::getMessageDetailWithParam(
        this, p,
        [this](const Result<ConversationPageModel>& result) {
            if (RefreshControl* footer = m_tableView->refreshFooter()) {
                footer->endRefreshing();
            }
            if (result.value && !result.value->messageGetDetialEntityResult.isEmpty()) {
                std::vector<ChatTimeline::Stored> rows =
                    storedRows(result.value->messageGetDetialEntityResult);
                // Own messages shown for the first time: one may be a message whose answer was
                // lost, or one still on its way.
                const std::vector<MessageDetailModel> arrived = ownArrivals(m_timeline, rows);
                // New rows go after the stored ones, before messages still on their way.
                m_timeline.mergeNewer(std::move(rows));
                settleArrived(arrived);
                reloadAndScrollToBottom(true);
            }
            // A message that landed while this page was on its way may be missing from it.
            if (std::exchange(m_newerPageOwed, false)) {
                loadNewerPage();
            }
        },
        true);
}

void ChatScreen::settleArrived(const std::vector<MessageDetailModel>& arrived)
{
    if (!m_outbox) {
        return;
    }
    m_settlingFromPage = true;
    for (const MessageDetailModel& m : arrived) {
        // A send the last run left open that this copy shows landed: it ends, and a row that
        // stood for it with it.
        const ChatOutbox::Message content{
            m.isPicture() ? QString() : m.context,
            m.isPicture() ? m.picurls()->section(QLatin1Char(','), 0, 0) : QString(), QString()};
        const QDateTime dated =
            QDateTime::fromString(m.sendtime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (m.send_id != 0 && m_outbox->lastRunShown(content, dated)) {
            continue;
        }
        const QString at = MessageDetailModel(m).getRealSendTime();
        // The oldest row of that content that went out after the copy's predecessors is the
        // one the copy is of; a row known to have failed is not.
        for (const ChatOutbox::Pending& row : m_outbox->pending()) {
            if ((!row.wentOut && !row.forLastRun) ||
                (row.state == ChatOutbox::Failed && !row.unsettled) ||
                !isCopyOf(m, row.message.text, row.message.picture) ||
                (!row.message.bound.isEmpty() && at <= row.message.bound)) {
                continue;
            }
            m_outbox->found(row.localId);
            break;
        }
    }
    m_settlingFromPage = false;
}

void ChatScreen::reloadAndScrollToBottom(bool animated)
{
    m_tableView->reloadData();
    scrollToNewest(animated);
}

void ChatScreen::scrollToNewest(bool animated)
{
    if (m_timeline.isEmpty()) {
        return;
    }
    // The list grows or shrinks with every step of the slide, which stops a scroll on its way.
    if (m_functionSlide && m_functionSlide->state() == QAbstractAnimation::Running) {
        m_scrollAfterSlide = true;
        return;
    }
    m_scrollAfterSlide = false;
    m_tableView->scrollToRow(IndexPath{0, m_timeline.size() - 1}, TableView::ScrollPosition::Bottom,
                             animated);
}

void ChatScreen::textChanged()
{
    // Measured from the text: the editor lays its document out only later.
    const QFontMetrics metrics(m_inputTextView->font());
    const int margin = int(m_inputTextView->document()->documentMargin() * 2) + 8;
    const QString text = m_inputTextView->toPlainText();
    const int width = std::max(1, m_inputTextView->viewport()->width() - margin);
    const int textHeight =
        text.isEmpty()
            ? metrics.lineSpacing()
            : metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWrapAnywhere, text).height();
    const int contentHeight = textHeight + margin;
    if (contentHeight > 100) {
        return;
    }
    m_barHeight = contentHeight < 40 ? contentHeight + 10 : contentHeight;
    m_barHeight = std::max(m_barHeight, int(kInputBarHeight));
    layoutBars();
    if (!m_timeline.isEmpty()) {
        m_tableView->scrollToRow(IndexPath{0, m_timeline.size() - 1},
                                 TableView::ScrollPosition::Bottom, false);
    }
}

void ChatScreen::sendBtnClicked()
{
    const QString text = m_inputTextView->toPlainText();
    if (text.simplified().remove(QLatin1Char(' ')).isEmpty()) {
        return;
    }
    if (!m_outbox) {
        return; // the conversation is not known yet
    }
    // The same text again while a send of it is open: on its way or waiting behind an earlier
    // message, it goes once, and the press shows it; after its send got no answer, that message
    // may be stored, so it is settled first (looked up, or the user is asked) rather than sent a
    // second time; a row of it that failed goes again in its place.
    // The text leaves the input as it is pressed: its row shows it from now on, on its way,
    // then sent or with its mark, and what the user types next is a message of its own.
    clearDraft(text);
    if (const quint64 waiting = openRowOfText(text)) {
        m_outbox->resend(waiting); // nothing more when it is on its way already
        const int row = m_timeline.rowOfLocal(waiting);
        if (row >= 0) {
            m_tableView->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::None, true);
        }
        return;
    }
    sendMessage(text, QString(), QString());
}

quint64 ChatScreen::openRowOfText(const QString& text) const
{
    for (const ChatOutbox::Pending& row : m_outbox->pending()) {
        if (row.message.picture.isNull() && row.message.text == text) {
            return row.localId;
        }
    }
    return 0;
}

SendMessageParamModel ChatScreen::singleParam(const QString& text, const QString& picture) const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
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

SendMessageParamModel ChatScreen::groupParam(const QString& text, const QString& picture) const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const bool isText = picture.isNull();
    SendMessageParamModel p;
    p.uid = identity ? identity->uid().toLongLong() : 0;
    p.school_id = identity ? identityNumber(identity->school_id()) : 0;
    p.tempMessageID = 1;
    p.sender_type = identity ? identityNumber(identity->user_type()) : 0;
    p.sender_child_id = identity ? identityNumber(identity->uid_child()) : 0;
    p.mes = 0;
    p.context = isText ? text : QStringLiteral("");
    p.picurls = isText ? QStringLiteral("") : picture;
    QStringList parents;
    for (const QVariant& parent : m_parents) {
        parents << parent.toMap().value("gen_id").toString();
    }
    QStringList teachers;
    for (const QVariant& teacher : m_teachers) {
        teachers << teacher.toMap().value("uid").toString();
    }
    p.uids_genearch = SendMessageParamModel::joinedIds(parents);
    p.uids_teacher = SendMessageParamModel::joinedIds(teachers);
    if (isText) {
        p.receiver_child_id = 0;
    } else {
        p.receiver_child_id.reset();
    }
    return p;
}

void ChatScreen::sendMessage(const QString& text, const QString& picture,
                             const QString& localPicture)
{
    if (!m_outbox) {
        return;
    }
    const SendMessageParamModel param =
        m_chatType == 1 ? groupParam(text, picture) : singleParam(text, picture);
    // A message whose answer was lost is looked for among the rows newer than what the
    // conversation held when it went; a group send has no conversation to ask.
    post(m_outbox, ownRow(text, picture, localPicture),
         {text, picture, newestStoredTime(m_timeline)}, param,
         m_chatType == 0 ? std::optional<ConversationPageParamModel>(pageParam()) : std::nullopt);
    reloadAndScrollToBottom(true);
}

quint64 ChatScreen::post(ChatOutbox* outbox, const MessageDetailModel& shown,
                         const ChatOutbox::Message& message, const SendMessageParamModel& param,
                         std::optional<ConversationPageParamModel> conversation, bool lastRunSend,
                         quint64 pressed)
{
    MessageFrame frame;
    frame.setMessageDetail(shown);
    ChatOutbox::LookUp lookUp;
    if (conversation) {
        lookUp = [conversation = *conversation,
                  message](QObject* owner, const QDateTime& sentAt,
                           std::function<void(WriteFlow::Found)> answer) {
            // Nothing held: from a while before the send, for clocks that disagree.
            lookUpSent(owner, conversation,
                       message.bound.isEmpty()
                           ? sentAt.addSecs(-ChatOutbox::kClockSlackSecs)
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                           : message.bound,
                       message.text, message.picture, std::move(answer));
        };
    }
    ChatOutbox::Send send = [param](QObject* owner, WriteBlock done) {
        // No overlay: the row shows the send's state, and the chat stays free meanwhile for
        // scrolling, typing and more messages, which queue behind it.
        InternalMessageRequests::sendMessageWithParam(owner, param, std::move(done), true);
    };
    if (lastRunSend) {
        return outbox->showLastRunSend(std::move(frame), message, std::move(send),
                                       std::move(lookUp));
    }
    if (pressed != 0) {
        return outbox->resumeWaiting(std::move(frame), message, std::move(send), std::move(lookUp),
                                     pressed);
    }
    return outbox->post(std::move(frame), message, std::move(send), std::move(lookUp));
}

void ChatScreen::showLastRunTexts()
{
    if (!m_outbox) {
        return;
    }
    const QStringList texts = m_outbox->lastRunTextsNotShown();
    for (const QString& text : texts) {
        // A group send has nothing to look such a text up by.
        if (m_chatType == 1) {
            post(m_outbox, ownRow(text, QString(), QString()), {text, QString(), QString()},
                 groupParam(text, QString()), std::nullopt, true);
        } else {
            post(m_outbox, ownRow(text, QString(), QString()), {text, QString(), QString()},
                 singleParam(text, QString()), pageParam(), true);
        }
    }
    // Texts pressed before the quit that waited for their turn: they go in it, after those.
    const QList<ChatOutbox::WaitingText> waiting = m_outbox->lastRunWaitingNotShown();
    for (const ChatOutbox::WaitingText& w : waiting) {
        const bool group = m_chatType == 1;
        post(m_outbox, ownRow(w.text, QString(), QString()), {w.text, QString(), QString()},
             group ? groupParam(w.text, QString()) : singleParam(w.text, QString()),
             group ? std::nullopt : std::optional<ConversationPageParamModel>(pageParam()), false,
             w.pressed);
    }
    if (!texts.isEmpty() || !waiting.isEmpty()) {
        reloadAndScrollToBottom(false);
    }
}

void ChatScreen::sendFinished(quint64 localId, const WriteResult& result)
{
    const bool done = result.outcome == WriteOutcome::Done;
    const int row = m_timeline.rowOfLocal(localId);
    if (row < 0) {
        return;
    }
    const MessageDetailModel* message = m_timeline.frame(row).mutableMessageDetail();
    const bool isText = message && !message->isPicture();
    // A failed text stays in its row, whose mark sends it again, after asking the service
    // whether it holds it when the answer was lost.
    if (!done) {
        if (result.outcome == WriteOutcome::Uncertain) {
            // The service may hold it: what became of it is not known, and it is not told
            // as failed. Its mark asks before it sends anything again.
            AlertPresenter::shareInstance().showMessage(WriteFlow::unknownOutcomeText(),
                                                        QStringLiteral("确定"));
        } else if (isText || m_chatType == 1) {
            AlertPresenter::shareInstance().showMessage(kSendFailed);
        }
        // The service may hold it after all: a page that brings its copy settles the row.
        if (m_chatType == 0) {
            loadNewerPage();
        }
        return;
    }
    if (m_chatType == 1) {
        // A group send has no conversation to reload: its row stays, now sent.
        m_timeline.keepLocal(localId);
        m_tableView->reloadData();
        return;
    }
    // The service's copy replaces the row: it comes with the newer page, or came with the page
    // that settled the row.
    m_timeline.removeLocal(localId);
    m_tableView->reloadData();
    if (!m_settlingFromPage) {
        loadNewerPage();
    }
}

void ChatScreen::sendLeftOpen()
{
    // The service may hold it already: a page that brings its copy settles the row (a group
    // send has no page, and its row waits for the late answer).
    if (m_chatType == 0) {
        loadNewerPage();
    }
}

void ChatScreen::clearDraft(const QString& text)
{
    if (m_inputTextView->toPlainText() != text) {
        return;
    }
    m_inputTextView->clear();
    m_barHeight = kInputBarHeight;
    layoutBars();
}

bool ChatScreen::isCopyOf(const MessageDetailModel& m, const QString& text, const QString& picture)
{
    if (m.send_id == 0) {
        return false;
    }
    if (picture.isNull()) {
        return !m.isPicture() && m.context == text;
    }
    return m.isPicture() &&
           m.picurls()->split(QLatin1Char(','), Qt::SkipEmptyParts).contains(picture);
}

void ChatScreen::lookUpSent(QObject* owner, const ConversationPageParamModel& conversation,
                            const QString& bound, const QString& text, const QString& picture,
                            std::function<void(WriteFlow::Found found)> answer)
{
    ConversationPageParamModel p = conversation;
    p.pagesize = kNewerPageSize;
    p.isforward = 0;
    p.begintime = bound;
    InternalMessageRequests::getMessageDetailWithParam(
        owner, p,
        [text, picture, answer](const Result<ConversationPageModel>& result) {
            if (!result.value) {
                answer(WriteFlow::Found::Unknown);
                return;
            }
            for (const MessageDetailModel& m : result.value->messageGetDetialEntityResult) {
                if (isCopyOf(m, text, picture)) {
                    answer(WriteFlow::Found::Yes);
                    return;
                }
            }
            answer(WriteFlow::Found::No);
        },
        true);
}

void ChatScreen::loadNewerPage()
{
    if (RefreshControl* footer = m_tableView->refreshFooter()) {
        if (footer->isRefreshing()) {
            // One more load once this one is answered.
            m_newerPageOwed = true;
            return;
        }
        footer->setVisible(true);
        footer->beginRefreshing();
        footer->setVisible(false);
    }
}

void ChatScreen::sendImageBtnClicked()
{
    m_plusBtn->setSelected(!m_plusBtn->isSelected());
    setFunctionBarShown(m_plusBtn->isSelected());
}

void ChatScreen::setFunctionBarShown(bool shown)
{
    m_functionShown = shown;
    const int target = shown ? int(kFunctionBarHeight) : 0;
    if (m_functionSlide) {
        m_functionSlide->stop(); // a toggle during the slide turns it from where it stands
    }
    if (!ViewController::areAnimationsEnabled() || m_functionLift == target) {
        m_functionLift = target;
        layoutBars();
        return;
    }
    // The function bar, the input bar and the list move together over half a second.
    m_functionSlide = new QVariantAnimation(this);
    m_functionSlide->setDuration(kFunctionSlideMs);
    m_functionSlide->setStartValue(m_functionLift);
    m_functionSlide->setEndValue(target);
    connect(m_functionSlide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_functionLift = v.toInt();
        layoutBars();
    });
    connect(m_functionSlide, &QAbstractAnimation::finished, this, [this] {
        if (m_scrollAfterSlide) {
            scrollToNewest(true);
        }
    });
    m_functionSlide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ChatScreen::getImageFromAlbum()
{
    QPointer<ChatScreen> self(this);
    AlbumChoice::pickOne(
        this, kImageLimitMB,
        [self](const Asset& asset) {
            if (self) {
                self->didPickImage(asset.url, asset.fullImage());
            }
        },
        tooLargeMessage());
}

void ChatScreen::getImageFromCamera()
{
    // Without a camera there is nothing to take a picture with; the album is the other button.
    if (!CameraPicker::hasCamera()) {
        LPLOG(lcInternalMessage) << "没有摄像头";
        return;
    }
    QPointer<ChatScreen> self(this);
    CameraPicker::pickImage(this, [self](std::optional<QImage> image) {
        if (self && image && !image->isNull()) {
            self->didPickImage(QUrl(), *image);
        }
    });
}

void ChatScreen::didPickImage(const QUrl& albumUrl, const QImage& image)
{
    const ProgressOverlay::WaitId wait = ProgressOverlay::start(QString());
    m_mutipleChatImgUrl = albumUrl;
    QPointer<ChatScreen> self(this);
    auto accepted = [self, image, wait] {
        ProgressOverlay::stop(wait);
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
    Tools::checkImageIsLegalWithImageURL(albumUrl, kImageLimitMB, accepted, [wait] {
        ProgressOverlay::stop(wait);
        AlertPresenter::shareInstance().showMessage(tooLargeMessage());
    });
}

void ChatScreen::uploadPicture(const QImage& image)
{
    // Taken now: a picture picked while this one uploads must not change what its row shows.
    const QString local =
        m_mutipleChatImgUrl.isLocalFile() ? m_mutipleChatImgUrl.toString() : QString();
    // The send as this chat makes it, should the chat have closed once the picture is up; an
    // address, however empty, makes it a picture's.
    const QString picture = QStringLiteral("");
    const SendMessageParamModel message =
        m_chatType == 1 ? groupParam(QString(), picture) : singleParam(QString(), picture);
    const QString subject = m_outbox ? m_outbox->subject() : QString();
    const std::optional<ConversationPageParamModel> conversation =
        m_chatType == 0 ? std::optional<ConversationPageParamModel>(pageParam()) : std::nullopt;
    const QString bound = newestStoredTime(m_timeline);
    QPointer<ChatScreen> self(this);
    ChatPictureSend::send(
        this, image,
        [self, local](const QString& url) {
            // The typed draft stays in the input; the address goes straight to the send.
            if (self) {
                self->sendMessage(QString(), url, local);
            }
        },
        [subject, conversation, bound, message, local](const QString& url) {
            // The chat's own queue, which shows it when the chat is opened again.
            SendMessageParamModel closed = message;
            closed.picurls = url;
            post(ChatOutbox::of(subject), ownRow(QString(), url, local), {QString(), url, bound},
                 closed, conversation);
        });
}

int ChatScreen::numberOfRows(TableView*, int)
{
    return m_timeline.size();
}

TableViewCell* ChatScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell =
        static_cast<MessageCell*>(tableView->dequeueReusableCell(MessageCell::kReuseIdentifier));
    cell->setMessageFrame(m_timeline.frame(indexPath.row));
    return cell;
}

int ChatScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    return int(std::ceil(m_timeline.frame(indexPath.row).cellHeight()));
}

void ChatScreen::messageCellContentBtnClicked(MessageCell* cell, CopyButton*)
{
    if (cell->type() == MessageCell::Voice && cell->messageFrame().voiceModel()) {
        const TerminalVoiceMessageModel& voice = *cell->messageFrame().voiceModel();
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
    for (const MessageFrame& frame : m_timeline.frames()) {
        const auto& m = frame.messageDetail();
        if (!m || !m->isPicture()) {
            continue;
        }
        const QString thumb = QString(*m->picurls()).remove(QLatin1Char(','));
        if (thumb + QLatin1Char(',') == tapped || thumb == tapped) {
            start = int(source->fulls.size());
        }
        source->thumbs << MessageUrl::resolve(thumb);
        source->fulls << MessageUrl::resolve(QString(thumb).remove(QStringLiteral("thumbnail_")));
    }
    // The source lives as long as the browser, which may ask it again.
    PhotoBrowser* browser = PhotoBrowser::pushPhotoBrowser(source, start);
    if (!browser) {
        delete source;
        return;
    }
    connect(browser, &QObject::destroyed, [source] { delete source; });
}

void ChatScreen::messageCellStatusBtnClick(MessageCell* cell, int status)
{
    if (status != 2) {
        return;
    }
    const auto row = m_tableView->indexPathForCell(cell);
    if (row) {
        // That row only; the others keep their marks until tapped.
        m_outbox->resend(m_timeline.localIdOfRow(row->row));
    }
}

#include "growth/activity/ActivityDetailScreen.h"

#include "common/ShownText.h"
#include "common/TimeTexts.h"
#include "growth/LikeToggle.h"
#include "growth/WrappedTextView.h"
#include "growth/activity/ActivityArtwork.h"
#include "growth/activity/ActivityDetailHeaderBarView.h"
#include "growth/activity/ActivityInputBarView.h"
#include "growth/activity/ActivityPhotoView.h"
#include "growth/activity/ActivityRequests.h"
#include "growth/activity/CommentActivityCell.h"
#include "net/RequestPresenter.h"
#include "platform/ActionSheet.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "session/BaseUser.h"
#include "session/ReplyValue.h"
#include "session/UserIdentity.h"
#include "ui/FixInputBarView.h"
#include "ui/ListScreenKit.h"
#include "ui/PlaceholderTextView.h"
#include "ui/ReloadAfterUnsettledWrites.h"
#include "ui/WriteFlowBinding.h"
#include "write/FreshRead.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <cmath>

namespace
{

constexpr int kFixBarHeight = 50;
// The first load is the detail, the first comment page, the like count and the like state.
constexpr int kFirstReplies = 4;

void tell(const QString& message)
{
    RequestPresenter::current()->showMessage(message, QStringLiteral("确定"));
}

QFont pixelFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

// Text of the header, drawn as WrappedTextView::heightFor measures it.
WrappedTextView* headerText(QWidget* parent, const QString& name, int pixelSize,
                            const QString& text)
{
    auto* view = new WrappedTextView(parent);
    view->setObjectName(name);
    view->setFont(pixelFont(pixelSize));
    view->setTextColor(ActivityArtwork::textGrey());
    view->setText(text);
    return view;
}

} // namespace

ActivityDetailScreen::ActivityDetailScreen(QWidget* parent) : BaseScreen(parent)
{
    setTitle(QStringLiteral("活动详情"));
}

ActivityDetailScreen::~ActivityDetailScreen()
{
    // The bar outlives this part of the screen while the widgets are torn down, and losing the
    // focus then must not call back into it.
    if (m_barView) {
        m_barView->editingEnded({});
    }
}

QString ActivityDetailScreen::shareText()
{
    return QStringLiteral("来看看我们班的精彩活动吧！");
}

int ActivityDetailScreen::userType() const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return identity ? identity->user_type().toInt() : -1;
}

void ActivityDetailScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    if (!userinfo().isEmpty()) {
        // A push names the activity by "original_id", a number or its digits; without one, or
        // with one wider than an activity id, the requests go out with 0, which the service
        // refuses: never the low bits of the number, which may name another activity.
        m_mes_id = ReplyValue::int32From(userinfo().value(QStringLiteral("original_id")));
        m_is_send = 1;
        m_state = 1;
    }
    setRightItemTitle(QStringLiteral("分享"));
    m_kit = new ListScreenKit(this, this, this);
    m_kit->layout()->setContentsMargins(0, 0, 0, kFixBarHeight);
    m_tableView = m_kit->tableView();
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    // Dragging or scrolling the comments ends the editing: the input bar goes with the keyboard.
    connect(m_tableView, &TableView::didScroll, this, [this] {
        if (m_barShown) {
            showInputBar(false);
        }
    });

    m_fixBarView = FixInputBarView::init(this);
    m_fixBarView->setObjectName(QStringLiteral("fixBarView"));
    m_fixBarView->setMes_id(m_mes_id);
    m_fixBarView->didTextLabel([this] { openCommentInput(); });
    m_fixBarView->returnButtonType([this](int kind, Button*) {
        if (kind == 0) {
            didClickShareButton();
        } else if (kind == 1) {
            openCommentInput();
        }
    });

    m_barView = new ActivityInputBarView(QRect(0, height(), width(), 50), this);
    m_barView->setObjectName(QStringLiteral("barView"));
    m_barView->returnHeight([this](qreal h) {
        m_barHeight = int(h);
        placeBars();
    });
    m_barView->retuenSendString(
        [this](PlaceholderTextView*, const QString& text) { sendComment(text); });
    // The bar stands over the keyboard, which goes whenever the editing ends: a tap outside,
    // Escape, a picture opened from the header.
    m_barView->editingEnded([this] {
        if (m_barShown) {
            showInputBar(false);
        }
    });
    m_barView->hide();
    // The closed input shows in the fixed bar what it holds: a draft kept after a send whose
    // answer was lost reads there, not "写评论...".
    connect(m_barView->textView(), &QTextEdit::textChanged, m_fixBarView,
            [this] { m_fixBarView->setDraft(m_barView->textView()->text()); });

    // A like is a write: refused for a parent on the demo account and for a teacher's own
    // activity under review; taps while one is on its way are ignored. A like and an unlike of
    // the activity go in the order pressed, from this screen or one opened again.
    m_like = new LikeToggle(
        this, [this] { return likeSubject(); },
        [this](bool on, WriteBlock done) {
            ActivityRequests::like(this, m_mes_id, on, std::move(done));
        },
        [this](std::function<void(std::optional<bool>)> answer) {
            ActivityRequests::requestLiked(
                this, m_mes_id, [answer](const Result<bool>& result) { answer(result.value); });
        },
        [this](bool liked) { showLiked(liked); });
    WriteFlow* likeFlow = &m_like->flow();
    // A refused like or comment is told in an alert the user closes.
    likeFlow->resultNotice(WriteFlow::Notice::Alert);
    likeFlow
        ->check([this] {
            return userType() != 0 && BaseUser::shareInstance().isFreeExperience()
                       ? QStringLiteral("体验账号不能进行点赞")
                       : QString();
        })
        .check([this] {
            return userType() == 0 && m_state == 0 ? QStringLiteral("活动未通过审核不能进行点赞")
                                                   : QString();
        });
    WriteFlowBinding::bind(likeFlow, this, {}, {}, WriteFlowBinding::Back::Free);

    m_commentFlow = new WriteFlow(this);
    m_commentFlow->resultNotice(WriteFlow::Notice::Alert);
    m_commentFlow
        ->check([this] {
            return WriteFlow::isNoText(m_pendingComment) ? QStringLiteral("请输入评论内容")
                                                         : QString();
        })
        // The keyboard goes as the comment goes.
        .onSending([this] { m_barView->registerShowResponsFirst(); })
        .write([this](const UploadedPictures&, WriteBlock done) {
            // The text rides with its answers: a late one may come while another is typed.
            const QString text = m_pendingComment;
            ActivityRequests::comment(this, m_mes_id, text,
                                      [text, done = std::move(done)](const WriteResult& result) {
                                          WriteResult answered = result;
                                          if (answered.isDone()) {
                                              answered.value = text;
                                          }
                                          done(answered);
                                      });
        })
        .writesTo([this] { return commentSubject(); })
        // A comment typed anew while the last one was held is another comment, not that one.
        .formState([this] { return m_pendingComment; })
        .onDone([this](const WriteResult& result) {
            // The bar is emptied of the comment that went, not of one typed since.
            const QString sent = result.value.toString();
            if (sent.isEmpty() || m_barView->textView()->text() == sent) {
                m_barView->textView()->setText(QString());
                showInputBar(false);
            }
            getNewData();
        })
        // A comment sent twice shows twice: after a lost answer the comments are asked first
        // for this one.
        .createsRecord(
            [this](std::function<void(WriteFlow::Found)> answer) {
                ActivityRequests::findComment(this, m_mes_id, m_pendingComment,
                                              m_commentFlow->lookUpSince(), std::move(answer));
            },
            QStringLiteral("评论成功"));
    WriteFlowBinding::bind(m_commentFlow, this, {m_barView->buttonView()});
    // A like or a comment of unknown outcome may have been taken: the comments and the likes
    // show what the service has (the typed text stays in the bar). These loads run quietly, so
    // the screen can be used, and left, while a silent service keeps them waiting.
    m_reloadAfterWrites = new ReloadAfterUnsettledWrites(this, [this] {
        getNewData(true);
        refreshLikesQuietly();
    });

    placeBars();
    initializeDataSource();
}

void ActivityDetailScreen::viewWillDisappear(bool animated)
{
    BaseScreen::viewWillDisappear(animated);
    // Leaving the screen ends the editing: coming back shows the fixed bar, not an empty input
    // over it.
    if (m_barShown) {
        showInputBar(false);
    }
}

void ActivityDetailScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    placeBars();
}

void ActivityDetailScreen::placeBars()
{
    if (!m_fixBarView || !m_barView) {
        return;
    }
    m_fixBarView->setGeometry(0, height() - kFixBarHeight, width(), kFixBarHeight);
    m_barView->setGeometry(0, m_barShown ? height() - m_barHeight : height(), width(), m_barHeight);
    m_barView->raise();
}

void ActivityDetailScreen::showInputBar(bool shown)
{
    m_barShown = shown;
    m_barView->setVisible(shown);
    placeBars();
    if (shown) {
        m_barView->becomeShowResponseFirst();
    } else {
        m_barView->registerShowResponsFirst();
    }
}

QString ActivityDetailScreen::likeSubject() const
{
    return WriteSubject::of(QStringLiteral("activity"), QString::number(m_mes_id),
                            QStringLiteral("like"));
}

QString ActivityDetailScreen::commentSubject() const
{
    return WriteSubject::of(QStringLiteral("activity"), QString::number(m_mes_id),
                            QStringLiteral("comment"));
}

void ActivityDetailScreen::initializeDataSource()
{
    QPointer<ActivityDetailScreen> self(this);
    ActivityRequests::requestDetail(this, m_mes_id, m_is_send,
                                    [self](const Result<ActivityDetail>& result) {
                                        if (!self || result.failed() || !result.value) {
                                            return;
                                        }
                                        self->m_detail = *result.value;
                                        self->countReply();
                                    });
    constexpr bool kOpening = true;
    loadComments(kOpening, false);
    loadLikes(kOpening);
}

void ActivityDetailScreen::countReply()
{
    ++m_succeedBlock;
    refreshView();
}

void ActivityDetailScreen::refreshView()
{
    if (m_succeedBlock != kFirstReplies || m_complete) {
        return;
    }
    m_complete = true;
    m_kit->setLoadNextPage([this] { commentPageIndex(m_index); });
    m_kit->endLoading(m_commentsHaveMore);
    reloadHeader();
}

void ActivityDetailScreen::reloadHeader()
{
    m_tableView->setTableHeaderView(buildHeader());
    m_tableView->reloadData();
    if (RefreshControl* footer = m_tableView->refreshFooter()) {
        footer->setVisible(!m_commentFrameArrays.isEmpty());
    }
}

QWidget* ActivityDetailScreen::buildHeader()
{
    const int W = m_tableView->viewport()->width() > 0 ? m_tableView->viewport()->width() : width();
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("activityHeader"));
    if (!m_detail) {
        header->setFixedHeight(0);
        return header;
    }
    const DetailActivityModel& model = *m_detail->model;
    auto* icon = new ImageView(ActivityArtwork::titleMark().toImage(), header);
    icon->setGeometry(15, 15, 21, 21);

    WrappedTextView* title = headerText(header, QStringLiteral("titleLabel"), 17, model.title());
    const int titleHeight = WrappedTextView::heightFor(model.title(), title->font(), W - 78);
    title->setGeometry(46, 15, W - 78, std::max(21, titleHeight));
    const int belowTitle = title->geometry().bottom() + 1 + 2;

    QLabel* publisher =
        ActivityArtwork::label(header, QStringLiteral("publisher"), 14, QColor(142, 142, 147));
    const QString name = ShownText::bounded(m_detail->real_name, 100);
    publisher->setText(name);
    const int nameWidth =
        int(std::ceil(sizeWithFont(name, publisher->font(), QSizeF(100, 21)).width()));
    publisher->setGeometry(46, belowTitle, nameWidth, 21);

    QLabel* time =
        ActivityArtwork::label(header, QStringLiteral("timeLabel"), 14, QColor(142, 142, 147));
    time->setText(TimeTexts::stringDeleteTStringAndOnlySecends(m_detail->pub_time));
    time->setGeometry(46 + nameWidth + 5, belowTitle, 250, 21);

    int y = belowTitle + 21 + 10;
    if (m_detail->hasPictureList) {
        auto* strip = new ActivityPhotoView(header);
        strip->setObjectName(QStringLiteral("photoView"));
        strip->setPhotoImageViews(ActivityPictures::addresses(model.mes_pic()));
        strip->setThumbPics(ActivityPictures::addresses(m_detail->mes_pic_thumbnail));
        strip->setGeometry(10, y, W - 20, 230);
        m_photoView = strip;
        y += 230 + 10;
    }
    WrappedTextView* text = headerText(header, QStringLiteral("contextLable"), 15, model.context());
    text->setTopInset(8);
    const int h = WrappedTextView::heightFor(model.context(), text->font(), W - 20);
    text->setGeometry(10, y, W - 20, h + 20);
    const int textBottom = y + h + 20;

    auto* bar = new ActivityDetailHeaderBarView(header);
    bar->setObjectName(QStringLiteral("headerBarView"));
    bar->returnCommentSuccess([this] { openCommentInput(); });
    bar->returnLoveSuccess([this](Button*) { didClickLoveButton(); });
    const int barY = h < 53.7 ? int(textBottom + 35.8) : textBottom;
    bar->setGeometry(0, barY, W, 30);
    bar->setLove(m_loveNum);
    bar->setComment(m_commentNum);
    bar->setLoveButtonState(m_loveButton);
    m_headerBarView = bar;

    m_headerViewHeight = barY + 30 + 5;
    header->setFixedHeight(m_headerViewHeight);
    return header;
}

QList<std::shared_ptr<CommentActivityCellFrame>>
ActivityDetailScreen::framesOf(const QList<ActivityCommentModel>& comments) const
{
    const int width = m_tableView && m_tableView->viewport()->width() > 0
                          ? m_tableView->viewport()->width()
                          : 375;
    QList<std::shared_ptr<CommentActivityCellFrame>> frames;
    for (const ActivityCommentModel& c : comments) {
        frames.append(std::make_shared<CommentActivityCellFrame>(c, width));
    }
    return frames;
}

void ActivityDetailScreen::commentPageIndex(int index)
{
    const RequestSerial::Ticket ticket = m_commentSerial.next();
    QPointer<ActivityDetailScreen> self(this);
    ActivityRequests::requestComments(
        this, m_mes_id, index, [self, ticket, index](const Result<ActivityCommentPage>& result) {
            if (!self || !self->m_commentSerial.isCurrent(ticket)) {
                return;
            }
            if (result.failed() || !result.value || index != self->m_index) {
                self->m_kit->endLoading(self->m_commentsHaveMore);
                return;
            }
            const bool full = result.value->comments.size() > 99;
            if (full) {
                ++self->m_index;
            }
            self->m_commentsHaveMore = full;
            self->m_commentFrameArrays += self->framesOf(result.value->comments);
            self->m_kit->endLoading(full);
            self->m_tableView->reloadData();
        });
}

void ActivityDetailScreen::getNewData(bool quietly)
{
    loadComments(false, quietly);
}

void ActivityDetailScreen::loadComments(bool opening, bool quietly)
{
    QPointer<ActivityDetailScreen> self(this);
    auto askings = std::make_shared<int>(0);
    // A page asked while a comment was on its way, or before one that went since, may miss it:
    // it is asked again, quietly, once the comments written meanwhile have ended.
    FreshRead::ask(
        this, commentSubject(), [self, opening, quietly, askings](FreshRead::Answer answer) {
            if (!self) {
                return;
            }
            const int asking = ++*askings;
            const bool first = opening && asking == 1;
            // Supersedes a page still loading: its rows would land on the reloaded list.
            const RequestSerial::Ticket ticket = self->m_commentSerial.next();
            ActivityRequests::requestComments(
                self, self->m_mes_id, 0,
                [self, ticket, answer, first](const Result<ActivityCommentPage>& result) {
                    if (!self) {
                        return;
                    }
                    if (first) {
                        self->openingComments(ticket, answer, result);
                    } else {
                        self->reloadedComments(ticket, answer, result);
                    }
                },
                quietly || asking > 1);
        });
}

void ActivityDetailScreen::openingComments(RequestSerial::Ticket ticket,
                                           const FreshRead::Answer& answer,
                                           const Result<ActivityCommentPage>& result)
{
    if (result.failed() || !result.value) {
        return;
    }
    // Nothing shows yet: a page read while a comment was open shows until the one read again
    // once it has ended replaces it.
    answer.take();
    if (m_commentSerial.isCurrent(ticket)) {
        m_commentNum = result.value->count;
        m_commentArray += result.value->comments;
        m_commentFrameArrays = framesOf(m_commentArray);
        m_commentsHaveMore = result.value->count > 99;
    }
    countReply();
}

void ActivityDetailScreen::reloadedComments(RequestSerial::Ticket ticket,
                                            const FreshRead::Answer& answer,
                                            const Result<ActivityCommentPage>& result)
{
    if (!m_commentSerial.isCurrent(ticket)) {
        return;
    }
    const bool loaded = !result.failed() && result.value;
    if (loaded && !answer.take()) {
        return;
    }
    // Comments read before a write of unknown outcome landed: newer ones replace them.
    if (m_reloadAfterWrites->answered(loaded)) {
        return;
    }
    if (!loaded) {
        m_kit->endLoading(m_commentsHaveMore);
        return;
    }
    m_commentNum = result.value->count;
    m_commentFrameArrays = framesOf(result.value->comments);
    m_index = 1;
    // A new comment can make a further page: the footer may load again.
    m_commentsHaveMore = result.value->comments.size() > 99;
    if (m_complete) {
        m_kit->endLoading(m_commentsHaveMore);
        reloadHeader();
    }
}

void ActivityDetailScreen::refreshLikesQuietly()
{
    loadLikes(false);
}

void ActivityDetailScreen::loadLikes(bool opening)
{
    // The count and the user's like, each asked again, quietly, when it was asked while a like
    // or an unlike was on its way or before one that went since: its answer may be older than
    // that write, and is not shown over it. When the screen opens nothing shows yet: the first
    // answer shows until the one asked again replaces it.
    askLikes<int>(opening, &ActivityRequests::requestLikeCount, &ActivityDetailScreen::m_loveNum,
                  &ActivityDetailHeaderBarView::setLove);
    askLikes<bool>(opening, &ActivityRequests::requestLiked, &ActivityDetailScreen::m_loveButton,
                   &ActivityDetailHeaderBarView::setLoveButtonState);
}

template <typename T>
void ActivityDetailScreen::askLikes(bool opening, LikesRequest<T> request,
                                    T ActivityDetailScreen::*held,
                                    void (ActivityDetailHeaderBarView::*show)(T))
{
    QPointer<ActivityDetailScreen> self(this);
    auto askings = std::make_shared<int>(0);
    FreshRead::ask(this, likeSubject(), [=](FreshRead::Answer answer) {
        if (!self) {
            return;
        }
        const bool first = opening && ++*askings == 1;
        request(
            self, self->m_mes_id,
            [self, answer, first, held, show](const Result<T>& result) {
                if (!self || result.failed() || !result.value) {
                    return;
                }
                if (!answer.take() && !first) {
                    return;
                }
                self->*held = *result.value;
                if (first) {
                    self->countReply();
                } else if (self->m_headerBarView) {
                    (self->m_headerBarView->*show)(self->*held);
                }
            },
            !first);
    });
}

void ActivityDetailScreen::didClickLoveButton()
{
    m_like->press(m_loveButton);
}

WriteFlow* ActivityDetailScreen::likeFlow() const
{
    return &m_like->flow();
}

void ActivityDetailScreen::showLiked(bool liked)
{
    // The state the service holds: a like told twice (its late answer after a load that read
    // it) is counted once.
    if (m_loveButton != liked) {
        m_loveButton = liked;
        m_loveNum = std::max(0, m_loveNum + (liked ? 1 : -1));
    }
    if (m_headerBarView) {
        m_headerBarView->setLove(m_loveNum);
        m_headerBarView->setLoveButtonState(m_loveButton);
    }
}

void ActivityDetailScreen::openCommentInput()
{
    if (userType() != 0) {
        if (BaseUser::shareInstance().isFreeExperience()) {
            tell(QStringLiteral("体验账号不能进行评论"));
            return;
        }
        showInputBar(true);
        return;
    }
    if (m_state == 0) {
        tell(QStringLiteral("活动未通过审核不能进行评论"));
        return;
    }
    showInputBar(true);
}

void ActivityDetailScreen::sendComment(const QString& text)
{
    // Pressed while a comment is on its way, the same text sends nothing more, and another is
    // its own comment and goes after it (the write flow's rule).
    m_pendingComment = text;
    m_commentFlow->submit();
}

ActionSheet* ActivityDetailScreen::didClickShareButton()
{
    // No share kit here: the sheet names the targets and the choice copies the text to paste
    // into that program.
    const QStringList targets{QStringLiteral("新浪微博"), QStringLiteral("QQ"),
                              QStringLiteral("QQ空间"), QStringLiteral("微信好友"),
                              QStringLiteral("微信朋友圈")};
    auto* sheet = new ActionSheet(
        QStringLiteral("分享到"), QStringLiteral("取消"), QString(), targets,
        [targets](ActionSheet*, int index) {
            if (index < 0 || index >= targets.size()) {
                return;
            }
            QGuiApplication::clipboard()->setText(shareText());
            RequestPresenter::current()->showMessageAutoDismiss(
                QStringLiteral("分享内容已复制，请粘贴到%1").arg(targets.at(index)), {});
        });
    sheet->setObjectName(QStringLiteral("shareSheet"));
    sheet->showInView(this);
    return sheet;
}

void ActivityDetailScreen::navBarButtonItemAction(QObject* sender)
{
    BaseScreen::navBarButtonItemAction(sender);
    if (sender && sender == rightBtnItem()) {
        didClickShareButton();
    }
}

int ActivityDetailScreen::numberOfRows(TableView*, int)
{
    return m_complete ? int(m_commentFrameArrays.size()) : 0;
}

int ActivityDetailScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    const auto frame = m_commentFrameArrays.value(indexPath.row);
    return frame ? frame->cellHeight() : 0;
}

TableViewCell* ActivityDetailScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = CommentActivityCell::tableViewCell(tableView);
    cell->setCommentFrame(m_commentFrameArrays.value(indexPath.row));
    return cell;
}

void ActivityDetailScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
}

#include "growth/record/GrowthRecordScreen.h"

#include "growth/LikeToggle.h"
#include "growth/record/GrowthCommentCell.h"
#include "growth/record/GrowthLikersScreen.h"
#include "growth/record/GrowthLikersView.h"
#include "growth/record/GrowthPictures.h"
#include "growth/record/GrowthRecordOperation.h"
#include "growth/record/GrowthRecordRequests.h"
#include "growth/record/GrowthTimelineScreen.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "ui/DataButton.h"
#include "ui/PictureOverlayOpener.h"
#include "ui/ReloadAfterUnsettledWrites.h"
#include "ui/RowActionButton.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"
#include "write/FreshRead.h"
#include "write/WriteFlow.h"

#include <QPainter>
#include <QVBoxLayout>

namespace
{
const QString kPlaceHolder = QStringLiteral("输入你想说的...");

// The thin frame around the record and its comments, from 10 below the content's top to 80
// above its bottom, scrolled with the content. It lies over the list's viewport, not in it:
// the list raises its section header (the likers strip) above its rows at every layout, which
// would paint the header's white over the frame.
class ContentOutlineView : public QWidget
{
public:
    explicit ContentOutlineView(TableView* table) : QWidget(table), m_table(table)
    {
        setObjectName(QStringLiteral("contentOutline"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        table->viewport()->installEventFilter(this);
    }
    QRect frame() const { return m_frame; }
    // Takes the frame from the content as it is now.
    void outline()
    {
        const int h = m_table->contentHeight();
        m_frame = h > 90 ? QRect(0, 10, m_table->viewport()->width(), h - 90) : QRect();
        follow();
        show();
    }
    // Covers the viewport, above it, and draws the frame where the content now is.
    void follow()
    {
        setGeometry(m_table->viewport()->geometry());
        raise();
        update();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
            follow();
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        if (m_frame.isEmpty()) {
            return;
        }
        QPainter p(this);
        p.translate(0, -m_table->contentOffset());
        p.setPen(QPen(QColor(204, 204, 204, 230), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(m_frame).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    TableView* m_table;
    QRect m_frame;
};

QString myUid()
{
    const auto me = BaseUser::shareInstance().userIdentity();
    return me ? me->uid() : QString();
}
} // namespace

GrowthRecordScreen::GrowthRecordScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("ProcessDetailsVC"));
    // A like and its withdrawal go in the order pressed, from here or from a timeline.
    m_like = new LikeToggle(
        this, [this] { return GrowthRecordOperation::likeSubject(recordId()); },
        [this](bool on, WriteBlock done) {
            if (on) {
                GrowthRecordRequests::like(recordId(), std::move(done));
            } else {
                GrowthRecordRequests::unlike(recordId(), std::move(done));
            }
        },
        [this](std::function<void(std::optional<bool>)> answer) {
            GrowthRecordRequests::record(
                this, recordId(), [answer](const Result<GrowthRecordModel>& record) {
                    answer(record.value ? std::optional<bool>(record.value->isLiked())
                                        : std::nullopt);
                });
        },
        [this](bool liked) { showLiked(liked); });

    m_commentFlow = GrowthRecordOperation::commentFlow(
        this, [this] { return m_commentText; }, [this] { return recordId(); });
    m_commentFlow->onDone([this](const WriteResult& result) {
        const bool pressed = std::exchange(m_commentPressed, false);
        // The bar goes with the comment that went, not with one typed since a late answer.
        const CommentBarView* bar = textView_keyboard();
        if (pressed || !bar ||
            withoutReplyMarker(bar->textView()->toPlainText()) == result.value.toString()) {
            removeTextView();
        }
        // A comment answered late, or found after a lost answer, may have been counted by a
        // load since: the service's count is the one to show (loaded below).
        if (pressed && !result.found && m_detailsMode) {
            setDetailsMode(m_detailsMode->withCommentsChangedBy(1));
            if (m_detailsView) {
                m_detailsView->setDataSourceModel(*m_detailsMode);
            }
        }
        refreshTimelines();
        leaveCommenting();
        networkWithDetailsID(true, true);
    });
    m_commentFlow->onRefused([this](const WriteResult&) {
        m_commentPressed = false;
        leaveCommenting();
    });
    m_commentFlow->onUncertain([this](const WriteResult&) { m_commentPressed = false; });

    m_deleteFlow = new WriteFlow(this);
    m_deleteFlow
        // The comment bar goes as the delete goes.
        ->onSending([this] { removeTextView(); })
        .write([this](const UploadedPictures&, WriteBlock done) {
            GrowthRecordRequests::deleteComment(m_deleteId, std::move(done));
        })
        // Pressed again while its delete is open, a comment waits for that one's outcome.
        .writesTo([this] { return GrowthRecordOperation::commentSubject(recordId(), m_deleteId); })
        .removes()
        .onDone([this](const WriteResult&) {
            const bool pressed = std::exchange(m_deletePressed, false);
            netWorkingWithComment();
            // Answered late, the delete may have been counted by a load since: the record
            // loads its count instead.
            if (!pressed) {
                networkWithDetailsID(false, true);
            } else if (m_detailsMode) {
                setDetailsMode(m_detailsMode->withCommentsChangedBy(-1));
                if (m_detailsView) {
                    m_detailsView->setDataSourceModel(*m_detailsMode);
                }
            }
            refreshTimelines();
        })
        .onRefused([this](const WriteResult&) { m_deletePressed = false; })
        .onUncertain([this](const WriteResult&) { m_deletePressed = false; });
}

WriteFlow* GrowthRecordScreen::likeFlow() const
{
    return &m_like->flow();
}

void GrowthRecordScreen::showLiked(bool liked)
{
    // The state the service holds: a like told twice (its late answer after a load that read
    // it) is counted once, and what shows it already is left as it is.
    if (!m_detailsMode || m_detailsMode->isLiked() == liked) {
        return;
    }
    setDetailsMode(m_detailsMode->liked(liked));
    if (m_detailsView) {
        m_detailsView->setDataSourceModel(*m_detailsMode);
    }
    if (liked) {
        refreshTimelines();
    } else if (m_onUnliked) {
        m_onUnliked();
    }
    networkWithDetailsID(false);
}

void GrowthRecordScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setKeyboardType(2);
    setFormPlaceholder(kPlaceHolder);
    WriteFlowBinding::bind(&m_like->flow(), this, {}, {}, WriteFlowBinding::Back::Free);
    // A comment holds the screen while it is on its way; after its answer was lost, or while a
    // press waits that cannot go without the screen, back asks first.
    WriteFlowBinding::bind(m_commentFlow, this);
    // Back leaves during a comment's delete: the delete still ends once, and the record shown
    // then loads again.
    WriteFlowBinding::bindLeaving(m_deleteFlow, this);
    // A like, a comment or a deleted comment of unknown outcome may land after a load: the record
    // and its comments load again by the write flow's rule (a typed comment stays in its bar),
    // quietly: the record can be read, and left, while a silent service keeps them waiting.
    m_reloadAfterWrites = new ReloadAfterUnsettledWrites(this, [this] {
        constexpr bool kQuietly = true;
        networkWithDetailsID(false, kQuietly);
        netWorkingWithComment(kQuietly);
    });
    const QVariantMap info = userinfo();
    if (m_growth_id.isEmpty() && info.contains(QStringLiteral("original_id"))) {
        m_growth_id = QString::number(info.value(QStringLiteral("original_id")).toLongLong());
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->registerCell(QString::fromLatin1(GrowthCommentCell::kIdentifier),
                              [] { return new GrowthCommentCell; });
    connect(m_tableView, &TableView::didScroll, this, &GrowthRecordScreen::scrolled);
    layout->addWidget(m_tableView);
    m_swipe.attach(m_tableView);
    m_swipe.closeWhenListMoves();
    m_footer =
        makeTableViewFooterViewWithName(QStringLiteral("暂无评论"), Qt::transparent, 80, 13, {},
                                        QColor(170, 170, 170), GrowthLook::kScreenWidth - 20);
    m_footer->setObjectName(QStringLiteral("noCommentFooter"));
    m_footer->hide();
    m_tableView->setTableFooterView(m_footer);
    if (m_detailsMode) {
        addTableViewHeader();
        netWorkingWithComment();
    } else {
        setTitle(QStringLiteral("加载中"));
        networkWithDetailsID(true);
    }
}

QString GrowthRecordScreen::recordId() const
{
    return m_growth_id.isEmpty() && m_detailsMode ? m_detailsMode->details_id() : m_growth_id;
}

void GrowthRecordScreen::setDetailsMode(const GrowthRecordModel& model)
{
    m_detailsMode = model;
    setTitle(model.real_name());
}

void GrowthRecordScreen::networkWithDetailsID(bool withComments, bool quietly)
{
    // Read while a like, a comment or a delete of the record was on its way, or before one that
    // went since, the record may be older than that write: it is not shown over it, and is read
    // again, quietly, once that write has ended. A screen that shows no record yet shows it
    // meanwhile.
    auto askings = std::make_shared<int>(0);
    FreshRead::ask(this, GrowthRecordOperation::recordSubject(recordId()),
                   [this, withComments, quietly, askings](FreshRead::Answer answer) {
                       const bool again = ++*askings > 1;
                       loadRecord(answer, withComments, quietly || again);
                   });
}

void GrowthRecordScreen::loadRecord(const FreshRead::Answer& answer, bool withComments,
                                    bool quietly)
{
    GrowthRecordRequests::record(
        this, recordId(),
        [this, answer, withComments, quietly](const Result<GrowthRecordModel>& result) {
            if (!result.value) {
                return;
            }
            if (!answer.take() && m_detailsMode) {
                return;
            }
            setDetailsMode(*result.value);
            if (withComments) {
                addTableViewHeader();
                netWorkingWithComment(quietly);
            } else {
                if (m_detailsView) {
                    m_detailsView->setDataSourceModel(*m_detailsMode);
                }
                m_tableView->reloadData();
                addLayer();
            }
        },
        quietly);
}

void GrowthRecordScreen::netWorkingWithComment(bool quietly)
{
    // Comments read while a comment (or its delete) was on its way, or before one that went
    // since, may be older than it: they are read again, quietly, once it has ended, and shown
    // meanwhile only where none were shown yet.
    auto askings = std::make_shared<int>(0);
    FreshRead::ask(this, GrowthRecordOperation::commentsSubject(recordId()),
                   [this, quietly, askings](FreshRead::Answer answer) {
                       const bool again = ++*askings > 1;
                       loadComments(answer, quietly || again);
                   });
}

void GrowthRecordScreen::loadComments(const FreshRead::Answer& answer, bool quietly)
{
    // Only the latest load shows: one asked again in place of another replaces it.
    const RequestSerial::Ticket ticket = m_commentSerial.next();
    GrowthRecordRequests::comments(
        this, recordId(),
        [this, ticket, answer](const Result<QList<GrowthCommentModel>>& result) {
            if (!m_commentSerial.isCurrent(ticket)) {
                return;
            }
            if (!result.failed() && !answer.take() && m_commentsShown) {
                return;
            }
            if (m_reloadAfterWrites->answered(!result.failed())) {
                return;
            }
            // A load that failed (a silent service) keeps the comments shown.
            if (result.failed() && !m_commentArray.isEmpty()) {
                return;
            }
            m_commentArray = result.value.value_or(QList<GrowthCommentModel>());
            m_commentsShown = m_commentsShown || result.value.has_value();
            if (m_footer) {
                m_footer->setVisible(m_commentArray.isEmpty());
            }
            m_swipe.closeOpenRow(false);
            m_swipe.forgetOpenRow();
            m_tableView->reloadData();
            addLayer();
        },
        quietly);
}

void GrowthRecordScreen::addLayer()
{
    if (!m_outline) {
        m_outline = new ContentOutlineView(m_tableView);
    }
    static_cast<ContentOutlineView*>(m_outline.data())->outline();
}

QRect GrowthRecordScreen::contentOutline() const
{
    return m_outline ? static_cast<ContentOutlineView*>(m_outline.data())->frame() : QRect();
}

void GrowthRecordScreen::addTableViewHeader()
{
    if (!m_detailsMode) {
        return;
    }
    auto* container = new QWidget;
    auto* card = new GrowthRecordCardView(container);
    m_detailsView = card;
    card->setIsProcessImage(true);
    card->setShowTime(false);
    card->setIsQuxiaoBiankuang(true);
    card->setDelegate(this);
    card->setOverBlock([this, container, card](float h) {
        card->setGeometry(0, 10, GrowthLook::kScreenWidth - 20, int(h));
        container->resize(GrowthLook::kScreenWidth - 20, int(h) + 10);
        if (m_tableView->tableHeaderView() == container) {
            // The header keeps its height when set: set it again for the new one.
            m_tableView->setTableHeaderView(container);
            if (m_outline) {
                addLayer();
            }
        }
    });
    card->setProcessImage([this](int index) {
        if (m_detailsMode) {
            showPhotoBrowserWithImageNameStr(m_detailsMode->pic_url(),
                                             m_detailsMode->pic_thumbnail(), index);
        }
    });
    card->setProcessPinglun([this] { openCommentBar(); });
    card->setProcessZan([this](bool liked) { pressLike(liked); });
    card->setDataSourceModel(*m_detailsMode);
    card->drawSelf();
    m_tableView->setTableHeaderView(container);
    m_tableView->reloadData();
}

void GrowthRecordScreen::growthRecordCardPressComment(GrowthRecordCardView*,
                                                      const GrowthRecordModel&, bool)
{
}

void GrowthRecordScreen::pressLike(bool liked)
{
    if (!m_detailsMode) {
        return;
    }
    m_like->press(liked);
}

void GrowthRecordScreen::openCommentBar()
{
    if (m_detailsView) {
        m_detailsView->setIsPinglun(true);
        m_detailsView->draw();
        view_keyboard_zhedang(m_detailsView);
    }
    showCommentBar();
}

void GrowthRecordScreen::huifu(const GrowthCommentModel& comment)
{
    if (BaseUser::shareInstance().isFreeExperience()) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("体验用户无法操作"));
        return;
    }
    setFormPlaceholder(
        QStringLiteral("%1回复: %2")
            .arg(QString::fromLatin1(CommentBarView::kReplyMarker), comment.comment_name()));
    // The replied row stays in sight above the keyboard.
    for (int row = 0; row < m_commentArray.size(); ++row) {
        if (m_commentArray.at(row).comment_id() == comment.comment_id()) {
            if (TableViewCell* cell = m_tableView->cellForRow(IndexPath{0, row})) {
                view_keyboard_zhedang(cell);
            }
            break;
        }
    }
    showCommentBar();
    setFormPlaceholder(kPlaceHolder);
}

QString GrowthRecordScreen::withoutReplyMarker(const QString& text)
{
    const QString marker = QString::fromLatin1(CommentBarView::kReplyMarker);
    return text.startsWith(marker) ? text.mid(marker.size()) : text;
}

void GrowthRecordScreen::commentBarText(CommentBarView*, const QString& textViewText)
{
    sendComment(textViewText);
}

void GrowthRecordScreen::sendComment(const QString& text)
{
    // A reply arrives as the bar's marker, "回复<name>：" and what was typed: what was typed is
    // the comment, and blanks alone (or nothing) are none.
    const QString marker = QString::fromLatin1(CommentBarView::kReplyMarker);
    const bool reply = text.startsWith(marker);
    const QString typed = reply ? text.section(QStringLiteral("："), 1) : text;
    if (WriteFlow::isNoText(typed)) {
        m_commentText.clear();
    } else {
        leaveCommenting();
        // Only the marker the bar put in front of a reply goes; digits the user typed stay.
        m_commentText = withoutReplyMarker(text);
    }
    m_commentPressed = m_commentFlow->submit();
}

void GrowthRecordScreen::leaveCommenting()
{
    if (m_detailsView && m_detailsView->isPinglun()) {
        m_detailsView->setIsPinglun(false);
        m_detailsView->draw();
    }
}

bool GrowthRecordScreen::canDelete(const GrowthCommentModel& comment) const
{
    const QString me = myUid();
    if (me.isEmpty()) {
        return false;
    }
    if (m_detailsMode && m_detailsMode->uid_send().toLongLong() == me.toLongLong()) {
        return true;
    }
    return comment.comment_uid() == me;
}

void GrowthRecordScreen::deleteComment(const GrowthCommentModel& comment)
{
    // A comment pressed while another's deletion is on its way is deleted after it.
    if (!canDelete(comment)) {
        return;
    }
    m_deleteId = comment.comment_id();
    m_deletePressed = m_deleteFlow->submit();
}

void GrowthRecordScreen::openLikers()
{
    NavigationController* nav = navigationController();
    if (!nav || !m_detailsMode) {
        return;
    }
    auto* list = new GrowthLikersScreen;
    nav->pushViewController(list, true);
    list->setDetailsMode(*m_detailsMode);
}

void GrowthRecordScreen::refreshTimelines()
{
    NavigationController* nav = navigationController();
    if (!nav) {
        return;
    }
    for (ViewController* vc : nav->viewControllers()) {
        if (auto* timeline = qobject_cast<GrowthTimelineScreen*>(vc)) {
            timeline->reloadDataSource_row();
        }
    }
}

int GrowthRecordScreen::numberOfRows(TableView*, int)
{
    return int(m_commentArray.size());
}

TableViewCell* GrowthRecordScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<GrowthCommentCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(GrowthCommentCell::kIdentifier)));
    const GrowthCommentModel& comment = m_commentArray.at(indexPath.row);
    cell->setOnReply([this](const GrowthCommentModel& c) { huifu(c); });
    QList<RowActionButton*> actions;
    if (canDelete(comment)) {
        // Swiping the row shows its delete button; tapping that button confirms the delete.
        const int height = GrowthCommentCell::heightFor(comment);
        actions.append(SwipeActionCell::makeAction(0, indexPath.row, height, this,
                                                   [this, comment](RowActionButton*) {
                                                       m_swipe.closeOpenRow(true);
                                                       deleteComment(comment);
                                                   }));
    }
    cell->setActions(actions);
    cell->setComment(comment, indexPath.row == 0);
    return cell;
}

int GrowthRecordScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    return GrowthCommentCell::heightFor(m_commentArray.at(indexPath.row));
}

int GrowthRecordScreen::heightForHeader(TableView*, int)
{
    if (!m_detailsMode) {
        return 0;
    }
    return int(
        GrowthLikersView::returnSelf_H_With_W(GrowthLook::kScreenWidth - 20, *m_detailsMode));
}

QWidget* GrowthRecordScreen::viewForHeader(TableView*, int)
{
    if (!m_detailsMode) {
        return nullptr;
    }
    auto* strip = new GrowthLikersView;
    strip->resize(GrowthLook::kScreenWidth - 20, heightForHeader(nullptr, 0));
    strip->setModel(*m_detailsMode);
    QPointer<GrowthRecordScreen> self(this);
    strip->pressButton([self](DataButton* button, bool isMore) {
        if (!self) {
            return;
        }
        if (isMore) {
            self->openLikers();
        } else {
            PictureOverlayOpener::showHeaderImageWithUrl(self, button->img());
        }
    });
    return strip;
}

void GrowthRecordScreen::scrolled()
{
    if (m_outline) {
        m_outline->update();
    }
    downTextView();
    const int offset = m_tableView->contentOffset();
    if (offset < 0) {
        removeTextView();
    }
    if (std::abs(offset - m_scrollMark) > 100) {
        removeTextView();
        m_scrollMark = offset;
    }
}

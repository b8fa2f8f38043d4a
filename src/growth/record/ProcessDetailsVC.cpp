/*
 * Runs the detail screen of one growth record: a table whose header is the record's card, whose
 * section header is the likers strip and whose rows are the comments. Likes, comments and deletes
 * go through three write flows: an action stores its input in a member and submits, the flow's
 * write step reads that member, and its done step updates the local record, the card and the
 * screens below. Loading comes in two steps, the record first and its comments after it. The
 * content outline is laid out again whenever a reload changes the content's height.
 */
#include "growth/record/ProcessDetailsVC.h"

#include "growth/record/CGPraiseListViewController.h"
#include "growth/record/CGProcess__praise_view.h"
#include "growth/record/GrowthPictures.h"
#include "growth/record/GrowthProcessConnector.h"
#include "growth/record/GrowthProcessMainViewController.h"
#include "growth/record/GrowthRecordOperation.h"
#include "growth/record/ProcessCommentCell.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "ui/CGShowHeaderImageView.h"
#include "ui/GGButton.h"
#include "ui/GGButton_Homework.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/XZAlertView.h"
#include "write/WriteFlow.h"

#include <QPainter>
#include <QVBoxLayout>

namespace
{
const QString kPlaceHolder = QStringLiteral("输入你想说的...");

// The thin frame around the record and its comments, drawn over the table's content and
// scrolled with it: from 10 below the content's top to 80 above its bottom.
class ContentOutlineView : public QWidget
{
public:
    explicit ContentOutlineView(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("contentOutline"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The 90 taken off is 10 above and 80 below: content 500 high gives a frame from 10 to 420.
    // Shorter content gives a height of 0, never a negative one.
    QRect frame() const { return {0, 10, width(), std::max(0, height() - 90)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (height() <= 90) {
            return;
        }
        QPainter p(this);
        p.setPen(QPen(QColor(204, 204, 204, 230), 1));
        p.setBrush(Qt::NoBrush);
        // The half pixel inset puts the one pixel pen on whole pixels and keeps the right and
        // bottom edges inside the frame.
        p.drawRect(QRectF(frame()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// Gives an empty string when there is no user identity, which canDelete() takes as "may delete
// nothing".
QString myUid()
{
    const auto me = BaseUser::shareInstance().userIdentity();
    return me ? me->uid() : QString();
}
} // namespace

ProcessDetailsVC::ProcessDetailsVC(QWidget* parent) : GGViewController(parent)
{
    setObjectName(QStringLiteral("ProcessDetailsVC"));
    m_likeFlow = new WriteFlow(this);
    // The kind is chosen when the flow writes, from the m_likeWanted that pressLike() set.
    // pressLike() refuses presses while a like is in flight, so the value is still the same one in
    // the done step.
    m_likeFlow->write([this](const UploadedPictures&, WriteBlock done) {
        GrowthRecordOperation::start(m_likeWanted ? GrowthRecordOperation::Kind::Like
                                                  : GrowthRecordOperation::Kind::Unlike,
                                     recordId(), {}, this, std::move(done));
    });
    m_likeFlow->onDone([this](const WriteResult&) {
        const bool liked = m_likeWanted;
        if (m_detailsMode) {
            // The count and the like mark are changed locally first, so the card can show the new
            // state before the record is fetched again below.
            setDetailsMode(m_detailsMode->liked(liked));
            if (m_detailsView) {
                m_detailsView->setDataSourceModel(*m_detailsMode);
            }
        }
        if (liked) {
            // A like reloads the timelines on the navigation stack; an unlike is told only to the
            // block given with setOnUnliked(), if there is one.
            refreshTimelines();
        } else if (m_onUnliked) {
            m_onUnliked();
        }
        // Fetches the record again to replace the local guess with the server's values. False
        // keeps the present card and leaves the comments alone.
        networkWithDetailsID(false);
    });

    // Text and record id are passed as functions, so the flow reads them when it needs them and
    // not now, when both are still empty.
    m_commentFlow = GrowthRecordOperation::commentFlow(
        this, [this] { return m_commentText; }, [this] { return recordId(); });
    m_commentFlow->onDone([this](const WriteResult&) {
        removeTextView();
        if (m_detailsMode) {
            // The record's own comment count goes up by hand because netWorkingWithComment() below
            // reloads just the list of comments.
            setDetailsMode(m_detailsMode->withCommentsChangedBy(1));
            if (m_detailsView) {
                m_detailsView->setDataSourceModel(*m_detailsMode);
            }
        }
        refreshTimelines();
        leaveCommenting();
        netWorkingWithComment();
    });
    // A refusal also has to take the card out of its commenting state, since sendComment() does
    // not do so for blank text.
    m_commentFlow->onRefused([this](const WriteResult&) { leaveCommenting(); });

    m_deleteFlow = new WriteFlow(this);
    m_deleteFlow->write([this](const UploadedPictures&, WriteBlock done) {
        removeTextView();
        // m_deleteId was set by deleteComment() just before the submit, and no other delete can
        // replace it while this one is in flight.
        GrowthProcessConnector::deleteComment(m_deleteId, std::move(done));
    });
    m_deleteFlow->onDone([this](const WriteResult&) {
        netWorkingWithComment();
        if (m_detailsMode) {
            setDetailsMode(m_detailsMode->withCommentsChangedBy(-1));
            if (m_detailsView) {
                m_detailsView->setDataSourceModel(*m_detailsMode);
            }
        }
        refreshTimelines();
    });
}

void ProcessDetailsVC::viewDidLoad()
{
    GGViewController::viewDidLoad();
    setKeyboardType(2);
    setGG_placeHolder(kPlaceHolder);
    WriteFlowBinding::bind(m_likeFlow, this);
    WriteFlowBinding::bind(m_deleteFlow, this);
    const QVariantMap info = userinfo();
    // An id set by the opener wins; otherwise the record comes from the "original_id" in the
    // screen's user info. It is read as a number, so 123 and "123" both become "123".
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
    // cellForRow() casts what it dequeues under this identifier straight to ProcessCommentCell, so
    // the factory must keep making that type.
    m_tableView->registerCell(QString::fromLatin1(ProcessCommentCell::kIdentifier),
                              [] { return new ProcessCommentCell; });
    connect(m_tableView, &TableView::didScroll, this, &ProcessDetailsVC::scrolled);
    layout->addWidget(m_tableView);
    m_swipe.attach(m_tableView);
    // The width less 20 matches the layout's margins of 10 on either side. The footer stays hidden
    // until a comment load ends with an empty list.
    m_footer =
        makeTableViewFooterViewWithName(QStringLiteral("暂无评论"), Qt::transparent, 80, 13, {},
                                        QColor(170, 170, 170), GrowthLook::kScreenWidth - 20);
    m_footer->setObjectName(QStringLiteral("noCommentFooter"));
    m_footer->hide();
    m_tableView->setTableFooterView(m_footer);
    // A record handed over beforehand is shown at once and only its comments are fetched. Without
    // one the title says it is loading, and the header and comments wait for the record's reply.
    if (m_detailsMode) {
        addTableViewHeader();
        netWorkingWithComment();
    } else {
        setTitle(QStringLiteral("加载中"));
        networkWithDetailsID(true);
    }
}

QString ProcessDetailsVC::recordId() const
{
    // The && binds tighter than the ?:, so the record's own id is used only when no growth id was
    // set and a record is there. With neither, the result is an empty string.
    return m_growth_id.isEmpty() && m_detailsMode ? m_detailsMode->details_id() : m_growth_id;
}

void ProcessDetailsVC::setDetailsMode(const ProcessDetailsModel& model)
{
    m_detailsMode = model;
    // The title follows the record, so this also replaces the loading title once the first reply
    // is in.
    setTitle(model.real_name());
}

// True is for the first load, which builds the header card and then asks for the comments. False
// is for a refresh, which refills the card that is already there.
void ProcessDetailsVC::networkWithDetailsID(bool withComments)
{
    GrowthProcessConnector::record(this, recordId(),
                                   [this, withComments](const Result<ProcessDetailsModel>& result) {
                                       // A failed load changes nothing: the record and card on
                                       // screen, if any, stay as they are.
                                       if (!result.value) {
                                           return;
                                       }
                                       setDetailsMode(*result.value);
                                       if (withComments) {
                                           addTableViewHeader();
                                           netWorkingWithComment();
                                       } else {
                                           if (m_detailsView) {
                                               m_detailsView->setDataSourceModel(*m_detailsMode);
                                           }
                                           m_tableView->reloadData();
                                           addLayer();
                                       }
                                   });
}

void ProcessDetailsVC::netWorkingWithComment()
{
    GrowthProcessConnector::comments(
        this, recordId(), [this](const Result<QList<commentModel>>& result) {
            // A failed load gives an empty list as well, so the rows go and the "no comments"
            // footer shows.
            m_commentArray = result.value.value_or(QList<commentModel>());
            if (m_footer) {
                m_footer->setVisible(m_commentArray.isEmpty());
            }
            // An open swipe row belongs to the old list. It is closed and forgotten before the
            // reload, as the reload may put another comment in its place.
            m_swipe.closeOpenRow(false);
            m_swipe.forgetOpenRow();
            m_tableView->reloadData();
            addLayer();
        });
}

// Creates the outline on first use and fits it to the present content. It must run after
// reloadData(), because its height is taken from the table's content height.
void ProcessDetailsVC::addLayer()
{
    if (!m_outline) {
        m_outline = new ContentOutlineView(m_tableView->viewport());
    }
    // The outline is a child of the viewport, so it is shifted up by the scroll offset to lie on
    // the content: at offset 120 its top is at -120.
    m_outline->setGeometry(0, -m_tableView->contentOffset(), m_tableView->viewport()->width(),
                           m_tableView->contentHeight());
    // Siblings in the viewport may have been added since the last call, so the outline is lifted
    // above them again.
    m_outline->raise();
    m_outline->show();
    m_outline->update();
}

QRect ProcessDetailsVC::contentOutline() const
{
    // The cast holds because addLayer() is the one place that sets m_outline, and it makes a
    // ContentOutlineView.
    return m_outline ? static_cast<ContentOutlineView*>(m_outline.data())->frame() : QRect();
}

void ProcessDetailsVC::addTableViewHeader()
{
    if (!m_detailsMode) {
        return;
    }
    auto* container = new QWidget;
    auto* card = new ProcessDetailsView(container);
    m_detailsView = card;
    card->setIsProcessImage(true);
    card->setShowTime(false);
    card->setIsQuxiaoBiankuang(true);
    card->setDelegate(this);
    // Takes the card's height and sizes the container around it: a height of 300 puts the card at
    // 10 and makes the container 310 high. Until the container is the table's header only the
    // sizes change; after that the table and outline are brought up to date too.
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
        // The pictures are read from m_detailsMode at the time of the tap, so a record refreshed
        // since the header was built is the one shown.
        if (m_detailsMode) {
            showPhotoBrowserWithImageNameStr(m_detailsMode->pic_url(),
                                             m_detailsMode->pic_thumbnail(), index);
        }
    });
    card->setProcessPinglun([this] { openCommentBar(); });
    card->setProcessZan([this](bool liked) { pressLike(liked); });
    // The card is filled and drawn before its container goes to the table, because the table takes
    // over the height the header has when it is set.
    card->setDataSourceModel(*m_detailsMode);
    card->drawSelf();
    m_tableView->setTableHeaderView(container);
    m_tableView->reloadData();
}

void ProcessDetailsVC::processDetailsViewPressPinglun(ProcessDetailsView*,
                                                      const ProcessDetailsModel&, bool)
{
}

// The argument is the state the record is in now, and the opposite is requested: liked true sends
// an unlike, false a like. Presses during a running like are dropped, which also keeps
// m_likeWanted steady for that flow.
void ProcessDetailsVC::pressLike(bool liked)
{
    if (m_likeFlow->isInFlight() || !m_detailsMode) {
        return;
    }
    m_likeWanted = !liked;
    m_likeFlow->submit();
}

void ProcessDetailsVC::openCommentBar()
{
    // The card goes into its commenting state before the bar opens; leaveCommenting() takes it out
    // again.
    if (m_detailsView) {
        m_detailsView->setIsPinglun(true);
        m_detailsView->draw();
        view_keyboard_zhedang(m_detailsView);
    }
    showPinglun();
}

// Opens the comment bar for a reply to the given comment. Free trial users get a message instead.
void ProcessDetailsVC::huifu(const commentModel& comment)
{
    if (BaseUser::shareInstance().isFreeExperience()) {
        XZAlertView::shareInstance().showMessage(QStringLiteral("体验用户无法操作"));
        return;
    }
    // The marker in front of the prompt is what sendComment() later looks for to tell a reply from
    // a plain comment.
    setGG_placeHolder(
        QStringLiteral("%1回复: %2")
            .arg(QString::fromLatin1(GGView_keyboard::kReplyMarker), comment.comment_name()));
    // The replied row stays in sight above the keyboard.
    for (int row = 0; row < m_commentArray.size(); ++row) {
        // The row is found by comment id, since the list may have been reloaded since the cell was
        // filled. If the id is gone or the row has no cell, the bar still opens.
        if (m_commentArray.at(row).comment_id() == comment.comment_id()) {
            if (TableViewCell* cell = m_tableView->cellForRow(IndexPath{0, row})) {
                view_keyboard_zhedang(cell);
            }
            break;
        }
    }
    showPinglun();
    // The reply prompt serves this one opening; left in place, the next plain comment would open
    // as a reply.
    setGG_placeHolder(kPlaceHolder);
}

QString ProcessDetailsVC::withoutReplyMarker(const QString& text)
{
    const QString marker = QString::fromLatin1(GGView_keyboard::kReplyMarker);
    // Takes off one marker, and only at the very start; text without it comes back unchanged.
    return text.startsWith(marker) ? text.mid(marker.size()) : text;
}

void ProcessDetailsVC::GGView_keyboardTextViewText(GGView_keyboard*, const QString& textViewText)
{
    sendComment(textViewText);
}

void ProcessDetailsVC::sendComment(const QString& text)
{
    // A reply arrives as the bar's marker, "回复<name>：" and what was typed: what was typed is
    // the comment, and blanks alone (or nothing) are none.
    const QString marker = QString::fromLatin1(GGView_keyboard::kReplyMarker);
    const bool reply = text.startsWith(marker);
    // Takes all after the first "：", so later colons stay: "回复A：好：x" gives "好：x". This part only
    // decides whether anything was typed; the text sent keeps its "回复A：".
    const QString typed = reply ? text.section(QStringLiteral("："), 1) : text;
    if (typed.trimmed().isEmpty()) {
        // Clearing matters because the flow reads m_commentText: without it the previous comment
        // would still be there. The submit below runs in this case too.
        m_commentText.clear();
    } else {
        leaveCommenting();
        // Only the marker the bar put in front of a reply goes; digits the user typed stay.
        m_commentText = withoutReplyMarker(text);
    }
    m_commentFlow->submit();
}

void ProcessDetailsVC::leaveCommenting()
{
    // The check makes repeated calls harmless: sendComment() and the flow's done step may both
    // call this for one comment, and the card is redrawn once.
    if (m_detailsView && m_detailsView->isPinglun()) {
        m_detailsView->setIsPinglun(false);
        m_detailsView->draw();
    }
}

// The record's publisher may delete any comment, other users only their own, and without a user id
// nobody may.
bool ProcessDetailsVC::canDelete(const commentModel& comment) const
{
    const QString me = myUid();
    if (me.isEmpty()) {
        return false;
    }
    // Publisher ids are compared as numbers, so a leading zero makes no difference; the comment
    // writer's id below must match as text.
    if (m_detailsMode && m_detailsMode->uid_send().toLongLong() == me.toLongLong()) {
        return true;
    }
    return comment.comment_uid() == me;
}

void ProcessDetailsVC::deleteComment(const commentModel& comment)
{
    // The right to delete is checked again here because this method can be called directly, not
    // only from a row's swipe button.
    if (m_deleteFlow->isInFlight() || !canDelete(comment)) {
        return;
    }
    m_deleteId = comment.comment_id();
    m_deleteFlow->submit();
}

void ProcessDetailsVC::openLikers()
{
    NavigationController* nav = navigationController();
    if (!nav || !m_detailsMode) {
        return;
    }
    auto* list = new CGPraiseListViewController;
    nav->pushViewController(list, true);
    list->setDetailsMode(*m_detailsMode);
}

void ProcessDetailsVC::refreshTimelines()
{
    NavigationController* nav = navigationController();
    if (!nav) {
        return;
    }
    // Walks the whole navigation stack, as a timeline need not be directly below this screen.
    // Screens of other types are passed over.
    for (ViewController* vc : nav->viewControllers()) {
        if (auto* timeline = qobject_cast<GrowthProcessMainViewController*>(vc)) {
            timeline->reloadDataSource_row();
        }
    }
}

int ProcessDetailsVC::numberOfRows(TableView*, int)
{
    return int(m_commentArray.size());
}

TableViewCell* ProcessDetailsVC::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<ProcessCommentCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(ProcessCommentCell::kIdentifier)));
    const commentModel& comment = m_commentArray.at(indexPath.row);
    // A reused cell still has the block from its last use, so it is set each time the cell is
    // handed out.
    cell->setOnReply([this](const commentModel& c) { huifu(c); });
    QList<GGButton_Homework*> actions;
    if (canDelete(comment)) {
        // Swiping the row shows its delete button; tapping that button confirms the delete.
        const int height = ProcessCommentCell::heightFor(comment);
        actions.append(SwipeActionCell::makeAction(0, indexPath.row, height, this,
                                                   [this, comment](GGButton_Homework*) {
                                                       m_swipe.closeOpenRow(true);
                                                       deleteComment(comment);
                                                   }));
    }
    // Set even when the list is empty: a reused cell could otherwise keep the delete button of a
    // comment this user may delete.
    cell->setActions(actions);
    cell->setComment(comment, indexPath.row == 0);
    return cell;
}

int ProcessDetailsVC::heightForRow(TableView*, const IndexPath& indexPath)
{
    return ProcessCommentCell::heightFor(m_commentArray.at(indexPath.row));
}

int ProcessDetailsVC::heightForHeader(TableView*, int)
{
    if (!m_detailsMode) {
        return 0;
    }
    // Uses the same width as the strip built in viewForHeader(), so the room reserved and the
    // strip's height agree.
    return int(
        CGProcess__praise_view::returnSelf_H_With_W(GrowthLook::kScreenWidth - 20, *m_detailsMode));
}

QWidget* ProcessDetailsVC::viewForHeader(TableView*, int)
{
    if (!m_detailsMode) {
        return nullptr;
    }
    auto* strip = new CGProcess__praise_view;
    strip->resize(GrowthLook::kScreenWidth - 20, heightForHeader(nullptr, 0));
    strip->setModel(*m_detailsMode);
    // The strip's block holds a guarded pointer, so a press that comes after this screen is gone
    // does nothing.
    QPointer<ProcessDetailsVC> self(this);
    strip->pressButton([self](GGButton* button, bool isMore) {
        if (!self) {
            return;
        }
        if (isMore) {
            self->openLikers();
        } else {
            CGShowHeaderImageView::showHeaderImageWithUrl(self, button->img());
        }
    });
    return strip;
}

void ProcessDetailsVC::scrolled()
{
    // Scrolling changes only the position; the outline's size is left to addLayer().
    if (m_outline) {
        m_outline->move(0, -m_tableView->contentOffset());
    }
    // A scroll closes an open row, except while a swipe is under way, which would otherwise shut
    // the row being opened.
    if (!m_swipe.isSwiping()) {
        m_swipe.closeOpenRow(true);
    }
    downTextView();
    const int offset = m_tableView->contentOffset();
    // Pulling the table down past its top removes the comment bar at once.
    if (offset < 0) {
        removeTextView();
    }
    // The bar also goes after more than 100 of travel from the last mark, in either direction.
    // With the mark at 0, offset 100 keeps it and 101 removes it and becomes the new mark.
    if (std::abs(offset - m_scrollMark) > 100) {
        removeTextView();
        m_scrollMark = offset;
    }
}

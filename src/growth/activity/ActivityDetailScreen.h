#pragma once
// One class activity: title, publisher, time, pictures and text in the table's header, the
// like and comment counts under them, the comments as rows in pages of 100, the fixed bar and
// the comment input bar at the bottom, likes, unlikes and a share sheet. Opened from a list
// row or from a push of type 8 (its "original_id").
#include "growth/activity/ActivityDetailHeaderBarView.h"
#include "growth/activity/ActivityModels.h"
#include "growth/activity/ActivityPhotoView.h"
#include "growth/activity/CommentActivityCellFrame.h"
#include "net/Reply.h"
#include "net/RequestSerial.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/BaseScreen.h"
#include "write/FreshRead.h"

#include <QPointer>
#include <memory>
#include <optional>

class ActivityInputBarView;
class ActionSheet;
class Button;
class FixInputBarView;
class LikeToggle;
class ListScreenKit;
class QLabel;
class ReloadAfterUnsettledWrites;
class TableView;
class WriteFlow;

class ActivityDetailScreen : public BaseScreen, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit ActivityDetailScreen(QWidget* parent = nullptr);
    ~ActivityDetailScreen() override;

    void setIs_send(int value) { m_is_send = value; }
    void setMes_id(int value) { m_mes_id = value; }
    void setState(int value) { m_state = value; }
    int mes_id() const { return m_mes_id; }
    int state() const { return m_state; }

    TableView* tableView() const { return m_tableView; }
    ListScreenKit* kit() const { return m_kit; }
    const std::optional<ActivityDetail>& detail() const { return m_detail; }
    int loveNum() const { return m_loveNum; }
    bool loveButton() const { return m_loveButton; }
    int commentNum() const { return m_commentNum; }
    int index() const { return m_index; }
    int succeedBlock() const { return m_succeedBlock; }
    QList<std::shared_ptr<CommentActivityCellFrame>> commentFrameArrays() const
    {
        return m_commentFrameArrays;
    }
    ActivityDetailHeaderBarView* headerBarView() const { return m_headerBarView; }
    ActivityPhotoView* photoView() const { return m_photoView; }
    ActivityInputBarView* barView() const { return m_barView; }
    FixInputBarView* fixBarView() const { return m_fixBarView; }
    WriteFlow* likeFlow() const;
    WriteFlow* commentFlow() const { return m_commentFlow; }
    int headerViewHeight() const { return m_headerViewHeight; }

    // The like button's action: like, or unlike when liked.
    void didClickLoveButton();
    // Opens the comment input when this user may comment here.
    void openCommentInput();
    // Sends the input bar's text as a comment.
    void sendComment(const QString& text);
    // Loads the comment page after those shown.
    void commentPageIndex(int index);
    // Reloads the comments from page 0 (after a comment was sent); quietly without the
    // overlay, for a reload the user did not ask for.
    void getNewData(bool quietly = false);
    // The share sheet: its targets; choosing one copies the share text.
    ActionSheet* didClickShareButton();

    void navBarButtonItemAction(QObject* sender) override;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    static QString shareText();

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the like and comment writes of this activity name (WriteSubject).
    QString likeSubject() const;
    QString commentSubject() const;
    void initializeDataSource();
    // Page 0 of the comments: as the screen opens (its first load), or again.
    void loadComments(bool opening, bool quietly);
    void openingComments(RequestSerial::Ticket ticket, const FreshRead::Answer& answer,
                         const Result<ActivityCommentPage>& result);
    void reloadedComments(RequestSerial::Ticket ticket, const FreshRead::Answer& answer,
                          const Result<ActivityCommentPage>& result);
    // The like count and the user's like: as the screen opens, or again.
    void loadLikes(bool opening);
    template <typename T>
    using LikesRequest = void (*)(QObject* owner, int mesId, ResultBlock<T> block, bool quietly);
    // One of the two like reads, asked as loadLikes says; its answer kept in held and shown by
    // show.
    template <typename T>
    void askLikes(bool opening, LikesRequest<T> request, T ActivityDetailScreen::*held,
                  void (ActivityDetailHeaderBarView::*show)(T));
    void countReply();
    void refreshView();
    void reloadHeader();
    QWidget* buildHeader();
    // Loads the like count and the user's like again, without the overlay.
    void refreshLikesQuietly();
    // Shows the user's like as the service holds it.
    void showLiked(bool liked);
    void placeBars();
    void showInputBar(bool shown);
    QList<std::shared_ptr<CommentActivityCellFrame>>
    framesOf(const QList<ActivityCommentModel>& comments) const;
    int userType() const;

    int m_mes_id = 0;
    int m_is_send = 1;
    int m_state = 1;
    ListScreenKit* m_kit = nullptr;
    TableView* m_tableView = nullptr;
    std::optional<ActivityDetail> m_detail;
    int m_loveNum = 0;
    bool m_loveButton = false;
    int m_commentNum = 0;
    QList<ActivityCommentModel> m_commentArray;
    QList<std::shared_ptr<CommentActivityCellFrame>> m_commentFrameArrays;
    int m_index = 1;
    int m_succeedBlock = 0;
    bool m_complete = false;
    bool m_commentsHaveMore = false;
    int m_headerViewHeight = 0;
    RequestSerial m_commentSerial;
    QPointer<ActivityDetailHeaderBarView> m_headerBarView;
    QPointer<ActivityPhotoView> m_photoView;
    FixInputBarView* m_fixBarView = nullptr;
    ActivityInputBarView* m_barView = nullptr;
    int m_barHeight = 50;
    bool m_barShown = false;
    LikeToggle* m_like = nullptr;
    WriteFlow* m_commentFlow = nullptr;
    ReloadAfterUnsettledWrites* m_reloadAfterWrites = nullptr;
    QString m_pendingComment;
};

#pragma once
// One growth record in full: its card, the likers strip, and its comments. Here the user likes
// and unlikes the record, comments, replies to a comment, deletes the comments he may delete
// (the publisher any, others their own), and opens pictures, head pictures and the likers
// list. After each change the timelines below refresh.
#include "growth/record/GrowthCommentModel.h"
#include "growth/record/GrowthRecordCardView.h"
#include "growth/record/GrowthRecordModel.h"
#include "net/RequestSerial.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/FormScreen.h"
#include "ui/SwipeRowController.h"
#include "write/FreshRead.h"

#include <QPointer>
#include <optional>

class LikeToggle;
class ReloadAfterUnsettledWrites;
class TableView;
class WriteFlow;

class GrowthRecordScreen : public FormScreen,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public GrowthRecordCardViewDelegate
{
    Q_OBJECT
public:
    explicit GrowthRecordScreen(QWidget* parent = nullptr);

    QString growth_id() const { return m_growth_id; }
    void setGrowth_id(const QString& id) { m_growth_id = id; }
    // Told after an unlike made here succeeded (the timeline that opened the screen refreshes).
    void setOnUnliked(std::function<void()> block) { m_onUnliked = std::move(block); }

    const std::optional<GrowthRecordModel>& detailsMode() const { return m_detailsMode; }
    WriteFlow* commentFlow() const { return m_commentFlow; }
    WriteFlow* likeFlow() const;
    void setDetailsMode(const GrowthRecordModel& model);
    const QList<GrowthCommentModel>& commentArray() const { return m_commentArray; }
    TableView* tableView() const { return m_tableView; }
    GrowthRecordCardView* detailsView() const { return m_detailsView; }
    QWidget* footer() const { return m_footer; }
    bool canDelete(const GrowthCommentModel& comment) const;
    SwipeRowController& swipe() { return m_swipe; }
    // The outline drawn around the content, in content coordinates (empty until drawn).
    QRect contentOutline() const;

    // The screen's own actions (buttons and tests).
    void pressLike(bool liked);
    void huifu(const GrowthCommentModel& comment);
    void openCommentBar();
    void sendComment(const QString& text);
    void deleteComment(const GrowthCommentModel& comment);
    void openLikers();
    // The text a comment bar's send becomes: only the reply marker the bar put in front goes.
    static QString withoutReplyMarker(const QString& text);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void growthRecordCardPressComment(GrowthRecordCardView* view, const GrowthRecordModel& model,
                                      bool pinglun) override;
    bool implementsTextViewText() const override { return true; }
    void commentBarText(CommentBarView* bar, const QString& textViewText) override;

protected:
    void viewDidLoad() override;

private:
    QString recordId() const;
    // Quietly: without the overlay, for a load the user did not ask for.
    void networkWithDetailsID(bool withComments, bool quietly = false);
    void netWorkingWithComment(bool quietly = false);
    // One asking of the record or of its comments (FreshRead).
    void loadRecord(const FreshRead::Answer& answer, bool withComments, bool quietly);
    void loadComments(const FreshRead::Answer& answer, bool quietly);
    void addTableViewHeader();
    void refreshTimelines();
    // Shows the user's like as the service holds it, and tells the timelines.
    void showLiked(bool liked);
    void leaveCommenting();
    void scrolled();
    void addLayer();

    QString m_growth_id;
    std::optional<GrowthRecordModel> m_detailsMode;
    QList<GrowthCommentModel> m_commentArray;
    std::function<void()> m_onUnliked;
    TableView* m_tableView = nullptr;
    QPointer<GrowthRecordCardView> m_detailsView;
    QPointer<QWidget> m_footer;
    LikeToggle* m_like = nullptr;
    WriteFlow* m_commentFlow = nullptr;
    WriteFlow* m_deleteFlow = nullptr;
    ReloadAfterUnsettledWrites* m_reloadAfterWrites = nullptr;
    RequestSerial m_commentSerial;
    // Some load of the comments has been shown.
    bool m_commentsShown = false;
    // A press waits for the comment's (or the delete's) answer; an answer that comes without
    // one is a late one.
    bool m_commentPressed = false;
    bool m_deletePressed = false;
    QString m_commentText;
    QString m_deleteId;
    int m_scrollMark = 0;
    SwipeRowController m_swipe;
    QPointer<QWidget> m_outline;
};

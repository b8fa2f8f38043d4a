#pragma once
// One growth record in full: its card, the likers strip, and its comments. Here the user likes
// and unlikes the record, comments, replies to a comment, deletes the comments he may delete
// (the publisher any, others their own), and opens pictures, head pictures and the likers
// list. After each change the timelines below refresh.
#include "growth/record/ProcessDetailsModel.h"
#include "growth/record/ProcessDetailsView.h"
#include "growth/record/commentModel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/GGViewController.h"
#include "ui/SwipeRowController.h"

#include <QPointer>
#include <optional>

class TableView;
class WriteFlow;

class ProcessDetailsVC : public GGViewController,
                         public TableViewDataSource,
                         public TableViewDelegate,
                         public ProcessDetailsViewDelegate
{
    Q_OBJECT
public:
    explicit ProcessDetailsVC(QWidget* parent = nullptr);

    QString growth_id() const { return m_growth_id; }
    void setGrowth_id(const QString& id) { m_growth_id = id; }
    // Told after an unlike made here succeeded (the timeline that opened the screen refreshes).
    void setOnUnliked(std::function<void()> block) { m_onUnliked = std::move(block); }

    const std::optional<ProcessDetailsModel>& detailsMode() const { return m_detailsMode; }
    void setDetailsMode(const ProcessDetailsModel& model);
    const QList<commentModel>& commentArray() const { return m_commentArray; }
    TableView* tableView() const { return m_tableView; }
    ProcessDetailsView* detailsView() const { return m_detailsView; }
    QWidget* footer() const { return m_footer; }
    bool canDelete(const commentModel& comment) const;
    SwipeRowController& swipe() { return m_swipe; }
    // The outline drawn around the content, in content coordinates (empty until drawn).
    QRect contentOutline() const;

    // The screen's own actions (buttons and tests).
    void pressLike(bool liked);
    void huifu(const commentModel& comment);
    void openCommentBar();
    void sendComment(const QString& text);
    void deleteComment(const commentModel& comment);
    void openLikers();
    // The text a comment bar's send becomes: only the reply marker the bar put in front goes.
    static QString withoutReplyMarker(const QString& text);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void processDetailsViewPressPinglun(ProcessDetailsView* view, const ProcessDetailsModel& model,
                                        bool pinglun) override;
    bool implementsTextViewText() const override { return true; }
    void GGView_keyboardTextViewText(GGView_keyboard* bar, const QString& textViewText) override;

protected:
    void viewDidLoad() override;

private:
    QString recordId() const;
    void networkWithDetailsID(bool withComments);
    void netWorkingWithComment();
    void addTableViewHeader();
    void refreshTimelines();
    void leaveCommenting();
    void scrolled();
    void addLayer();

    QString m_growth_id;
    std::optional<ProcessDetailsModel> m_detailsMode;
    QList<commentModel> m_commentArray;
    std::function<void()> m_onUnliked;
    TableView* m_tableView = nullptr;
    QPointer<ProcessDetailsView> m_detailsView;
    QPointer<QWidget> m_footer;
    WriteFlow* m_likeFlow = nullptr;
    WriteFlow* m_commentFlow = nullptr;
    WriteFlow* m_deleteFlow = nullptr;
    bool m_likeWanted = false;
    QString m_commentText;
    QString m_deleteId;
    int m_scrollMark = 0;
    SwipeRowController m_swipe;
    QPointer<QWidget> m_outline;
};

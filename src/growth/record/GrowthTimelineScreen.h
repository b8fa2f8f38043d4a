#pragma once
// The growth-record timeline in its four kinds (0 the main one, 1 the user's own records, 2 the
// parent's child's, 3 teachers' records about the child): pages of ten cards, the unread bar,
// likes, comments and deleting own records, the header buttons to the other kinds and to the
// teacher's student filter, and publishing. Every other timeline in the navigation stack is
// refreshed after a change made here.
#include "growth/record/GrowthRecordCardView.h"
#include "growth/record/GrowthRecordModel.h"
#include "growth/record/GrowthUnreadModel.h"
#include "net/RequestSerial.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/FormScreen.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <optional>

#include "platform/Button.h"

class ListScreenKit;
class ReloadAfterUnsettledWrites;
class TableView;
class WriteFlow;

class GrowthTimelineScreen : public FormScreen,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public GrowthRecordCardViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(int type READ type WRITE setType)
public:
    static constexpr const char* kStoryboard = "GrowthProcess";
    static constexpr const char* kIdentifier = "GrowthProcessMainViewController";
    static constexpr int kPageSize = 10;

    explicit GrowthTimelineScreen(QWidget* parent = nullptr);
    ~GrowthTimelineScreen() override;

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    const QList<GrowthRecordModel>& processData() const { return m_processData; }
    QString teacherChildIDs() const { return m_teacherChildIDs; }
    TableView* tableView() const;
    ListScreenKit* kit() const { return m_kit; }
    QWidget* noReadView() const { return m_noReadView; }
    Button* headerButton(int index) const;
    bool isLikePending(const QString& recordId) const { return m_pendingLikes.contains(recordId); }
    WriteFlow* commentFlow() const { return m_commentFlow; }

    // Page 0 again; the reply replaces the list (pull-down, the publish screen after success).
    void reloadDataSource();
    // The page after the rows held (pull-up).
    void addDatasource();
    // The rows held, fetched again at once (after a change made on another screen).
    void reloadDataSource_row();
    // Quietly: without the overlay, for a load that follows a write of unknown outcome.
    void networkWithMessage(bool quietly = false);
    // The teacher's student filter answered: ids each followed by ",", or "" for none.
    void setTeacherFilter(const QString& studentIDs);

    // The card actions, by record (also used by tests).
    void pressAmazing(const GrowthRecordModel& record, bool liked);
    void pressDelete(const GrowthRecordModel& record);
    void openComment(const GrowthRecordModel& record);
    void sendComment(const QString& text);
    void openDetails(const QString& recordId);
    // A detail screen opened from here withdrew a like.
    void processDetailsUnliked();

    void navBarButtonItemAction(QObject* sender) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    void growthRecordCardPressComment(GrowthRecordCardView* view, const GrowthRecordModel& model,
                                      bool pinglun) override;
    bool implementsTextViewText() const override { return true; }
    void commentBarText(CommentBarView* bar, const QString& textViewText) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void initUserInterface();
    void addHeaderButtons();
    void clickUpButton();
    void clickDownButton();
    void pushTimeline(int type, const QString& title);
    void networkWithGrowUpSelResult(bool refetch);
    void applyPage(const QList<GrowthRecordModel>& rows);
    void drawNoReadViewWithData(const GrowthUnreadModel& data);
    std::optional<int> rowOf(const QString& recordId) const;
    void replaceRecord(const GrowthRecordModel& record);
    void didChangeData();
    void didChangeData_del();
    // Every other timeline of the stack: its rows fetched again, or from the first page.
    void refreshOtherTimelines(bool fromFirstPage);
    void closeCommentBar();
    void scrolled();
    void setHeaderShown(bool shown);
    // Exact heights of the rows that only have an estimate, a few at a time after the paint.
    void scheduleMeasuring();
    void measureSomeRows();
    static constexpr int kRowsMeasuredAtOnce = 20;

    int m_type = 0;
    QList<GrowthRecordModel> m_processData;
    QHash<QString, int> m_heights;
    bool m_measuringScheduled = false;
    QString m_teacherChildIDs = QStringLiteral("0");
    std::optional<GrowthUnreadModel> m_noReadData;
    ListScreenKit* m_kit = nullptr;
    QPointer<QWidget> m_noReadView;
    QList<QPointer<Button>> m_headerButtons;
    int m_pageIndex = 0;
    bool m_isReload = false;
    RequestSerial m_pageSerial;
    ReloadAfterUnsettledWrites* m_reloadAfterWrites = nullptr;
    int m_signY = 0;
    // The record whose comment bar is open, by id: rows may move while the bar is open.
    QString m_sayId;
    QString m_commentText;
    QSet<QString> m_pendingLikes;
    WriteFlow* m_commentFlow = nullptr;
    // A press waits for the comment's answer; one that comes without a press is a late one.
    bool m_commentPressed = false;
    WriteFlow* m_deleteFlow = nullptr;
    QString m_deleteId;
};

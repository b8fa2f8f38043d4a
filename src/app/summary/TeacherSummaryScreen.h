#pragma once
// A teacher's home in a layout of its own: eight summary cards (attendance, homework, notices,
// exams, internal messages) reloaded with five requests on every appearance, over a grid of
// sixteen feature buttons. Whoever opens it sets the identity whose summaries it shows.
#include "app/summary/HomeworkSummaryModel.h"
#include "app/summary/LatestMessageModel.h"
#include "app/summary/LatestNoticeModel.h"
#include "app/summary/TeacherPeriodCountsModel.h"
#include "net/RequestSerial.h"
#include "platform/TableView.h"
#include "session/UserIdentity.h"
#include "study/ExamEntryModel.h"
#include "ui/BaseScreen.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class HomeTileCell;
class Button;
class ListScreenKit;

class TeacherSummaryScreen : public BaseScreen,
                             private TableViewDataSource,
                             private TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(std::shared_ptr<UserIdentity> userIdentity READ userIdentity WRITE setUserIdentity)
public:
    static constexpr int kCardCount = 8;
    static constexpr int kButtonCount = 16;

    explicit TeacherSummaryScreen(QWidget* parent = nullptr);

    std::shared_ptr<UserIdentity> userIdentity() const { return m_userIdentity; }
    void setUserIdentity(const std::shared_ptr<UserIdentity>& identity)
    {
        m_userIdentity = identity;
    }

    int runingRequest = 0;
    QStringList imageArr;
    QStringList titleArr;
    std::optional<TeacherPeriodCountsModel> dailyModel;
    std::optional<TeacherPeriodCountsModel> dormModel;
    std::optional<HomeworkSummaryModel> homeworkModel;
    std::optional<LatestNoticeModel> schoolModel;
    std::optional<LatestMessageModel> messageModel;
    QList<ExamEntryModel> exams;

    TableView* collectionView() const { return m_collectionView; }
    QWidget* btnCollectionView() const { return m_btnCollectionView; }
    Button* refreshButton() const { return m_refreshButton; }
    HomeTileCell* buttonCell(int item) const { return m_buttons.value(item); }
    // The card widget of a card index, or nullptr while its row is not shown.
    QWidget* cardWidget(int card) const;
    // The prototype name of the grid cells for the key window's size.

    void setupDataSource();
    void setupUI();
    void requestData();
    void refresh();
    void startRefresh();
    // 1 for a 375-point-wide key window, 2 for 414; other widths leave the cell as it is.
    void setCellFont(QWidget* cell);
    void btnAction(QObject* sender) { Q_UNUSED(sender); }
    void navBarButtonItemAction(QObject* sender) override;
    // A tap on a grid button, and on a card (which acts as its grid button).
    void didSelectButton(int item);
    void didSelectCard(int card);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;

    TableViewCell* makeRowCell(int row);
    void configureCard(QWidget* card, int index);
    void answered();
    void layoutViews();

    std::shared_ptr<UserIdentity> m_userIdentity;
    QString m_dailyName;
    QString m_dormName;
    ListScreenKit* m_kit = nullptr;
    TableView* m_collectionView = nullptr;
    QWidget* m_btnCollectionView = nullptr;
    Button* m_refreshButton = nullptr;
    QList<HomeTileCell*> m_buttons;
    RequestSerial m_refreshSerial;
};

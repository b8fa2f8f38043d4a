#pragma once
// What the parent's and the teacher's school-family grids share: eight tiles with unread
// badges on a grid with pull-to-refresh, a header of identity lines, the counts of the tiles
// and the way to the identity chooser.
#include "app/home/UnreadCountRequests.h"
#include "net/RequestSerial.h"
#include "session/UserIdentity.h"
#include "ui/BaseScreen.h"

#include <QStringList>
#include <memory>
#include <optional>

class FunctionCell;
class QGridLayout;
class QLabel;
class FunctionGridView;
class QPushButton;

class SchoolFamilyGridScreen : public BaseScreen
{
    Q_OBJECT
    // The opening segue sets it by key; loading replaces it with the session's identity.
    Q_PROPERTY(std::shared_ptr<UserIdentity> userIdentity READ userIdentity WRITE setUserIdentity)
public:
    static constexpr int kItemCount = 8;
    static constexpr int kHeaderHeight = 90;

    explicit SchoolFamilyGridScreen(QWidget* parent = nullptr);

    std::shared_ptr<UserIdentity> userIdentity() const { return m_userIdentity; }
    void setUserIdentity(const std::shared_ptr<UserIdentity>& identity)
    {
        m_userIdentity = identity;
    }

    FunctionGridView* collectionView() const { return m_collectionView; }
    QStringList imageArr() const { return m_imageArr; }
    // The number a tile's badge shows.
    virtual int badgeNumberForItem(int item) const;

    // The counts of the tiles, by message type: 6, 0, 3, 2, 4, 12, 13, 8.
    int daily = 0;
    int dorm = 0;
    int homework = 0;
    int notification = 0;
    int grade = 0;
    int applyForLeave = 0;
    int checkLeave = 0;
    int activity = 0;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    void resizeEvent(QResizeEvent* event) override;

    // The header lines of the grid's identity.
    virtual void buildHeader(QWidget* header) = 0;
    virtual void writeHeader() = 0;
    // Reloads the counts (the pull-to-refresh action), without an overlay: the tiles take taps
    // while the counts load, and the pull-to-refresh header shows the wait.
    virtual void refresh() = 0;
    virtual void didSelectItem(int item) = 0;

    // The layout of the header's lines; its right side stays free for the identity button.
    static QGridLayout* headerGrid(QWidget* header);
    // A label of the header, named as the outlet.
    static QLabel* headerLabel(QWidget* header, const QString& objectName);
    // Whether the count read of ticket is still wanted: no later refresh has replaced it, and
    // the session still has the grid's identity. One that is not says nothing, not even its
    // failure.
    bool isCurrentCount(RequestSerial::Ticket ticket) const;
    // Keeps the counts of the tiles both grids have from a count reply and returns every count
    // of the reply. A failed read tells its failure, keeps the counts shown (it says nothing of
    // what is unread) and returns none.
    std::optional<UnreadCountDictionary> takeCounts(const Result<UnreadCountDictionary>& result);
    // Ends the pull-to-refresh and shows the counts.
    void showCounts();
    // Makes the scene and pushes it, animated; nullptr (nothing pushed) when it is missing.
    void reloadGrid();

    QWidget* headerView() const { return m_header; }

    // The count requests: only the latest refresh's reply is used, an earlier one's dropped.
    RequestSerial m_countSerial;

private:
    void configureItem(FunctionCell* cell, int item);
    void layoutViews();

    std::shared_ptr<UserIdentity> m_userIdentity;
    QStringList m_imageArr;
    QWidget* m_header = nullptr;
    QPushButton* m_chooseButton = nullptr;
    FunctionGridView* m_collectionView = nullptr;
};

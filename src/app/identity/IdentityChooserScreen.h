#pragma once
// The identity chooser: the account's identities as a grid of cards, the current one marked.
// The grid is a table of two-card rows made only while in view, so a long list costs what a
// screenful does.
// A tapped card becomes the current identity (the teacher's selections are reset, the choice
// is sent and saved, rights reloaded, contact caches emptied), then the screen opens the home
// screen (after a login) or returns to it (from the home screens and the Me tab).
#include "app/identity/UserIdentityCell.h"
#include "platform/IndexPath.h"
#include "platform/TableView.h"
#include "session/BaseUser.h"
#include "session/TeacherSharedSelections.h"
#include "ui/BaseScreen.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <optional>

class IdentityChooserScreen : public BaseScreen,
                              public UserIdentityCellDelegate,
                              public TableViewDataSource,
                              public TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(int jumpType READ jumpType WRITE setJumpType)
public:
    explicit IdentityChooserScreen(QWidget* parent = nullptr);

    // 0 when opened after a login, 1 from the home screens or the Me tab; set before loading.
    int jumpType() const { return m_jumpType; }
    void setJumpType(int jumpType) { m_jumpType = jumpType; }

    TableView* collection() const { return m_collection; }
    QLabel* titleLbl() const { return m_titleLbl; }
    BaseUser::IdentityList displayDataSource() const { return m_displayDataSource; }
    std::optional<IndexPath> selectedIndex() const { return m_selectedIndex; }

    int numberOfSectionsInCollectionView() const { return 1; }
    int numberOfItemsInSection(int section) const;
    // The card at indexPath, or nullptr (also while its row is out of view).
    UserIdentityCell* cellForItemAtIndexPath(const IndexPath& indexPath) const;
    // (the screen's width - 40) / 2 by 148: two cards per row.
    QSize sizeForItemAtIndexPath(const IndexPath& indexPath) const;
    // The switch to the identity at indexPath.
    void didSelectItemAtIndexPath(const IndexPath& indexPath);
    void userIdentityCell(UserIdentityCell* cell, const IndexPath& indexPath) override;

    // The table of two-card rows.
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;

    // Makes the identity at indexPath current: saves the selection, loads its rights and
    // empties the contact caches.
    std::shared_ptr<UserIdentity> getUserIdentityByIndexPath(const IndexPath& indexPath);
    void getPermission();

    // The fields of the teacher's shared selections, and their reset to none.
    static QStringList propertyKeys();
    static void reflectDataFromOtherObjuect(TeacherSharedSelections& object);

    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Fills the homework area's class cache for the new identity when it is not there yet.
    static void fillClassCache();
    void reloadData();
    // Fills the card for the identity at item (its texts and its mark).
    void configureCard(UserIdentityCell* card, int item);
    // Back to the screen two places below this one; with a shorter stack, to the home
    // screen when it is below this one, else nowhere. Answers whether it went.
    bool popToHomeScreen();

    int m_jumpType = 0;
    QPointer<TableView> m_collection;
    QPointer<QLabel> m_titleLbl;
    // The identities whose card shows the mark; kept here, since cards come and go.
    QSet<int> m_marked;
    BaseUser::IdentityList m_displayDataSource;
    std::optional<IndexPath> m_selectedIndex;
    // A choice has opened the home or gone back to it: until this screen shows again, a
    // further tap (a double tap, a tap during the slide) switches nothing and opens nothing.
    bool m_leaving = false;
};

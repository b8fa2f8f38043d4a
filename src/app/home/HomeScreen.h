#pragma once
// The home screen of every identity with a home (teacher, parent, ordinary user): a header
// with the identity, avatar, contacts and messages (with an unread badge), and nine tiles
// that check the identity's feature rights and open the features, web pages or the
// school-family grid, two of them with unread badges.
#include "app/home/RightsWait.h"
#include "app/home/TerminalLookup.h"
#include "app/home/UnreadCountRequests.h"
#include "platform/BarButtonItem.h"
#include "platform/Button.h"
#include "session/UserIdentity.h"
#include "ui/BaseScreen.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

class HomeTileCell;

class HomeScreen : public BaseScreen
{
    Q_OBJECT
    // Set by the opening segue by key; stored but not read: the screen reads the session.
    Q_PROPERTY(std::shared_ptr<UserIdentity> userIdentity READ userIdentity WRITE setUserIdentity)
public:
    static constexpr int kItemCount = 9;
    static constexpr int kHeaderHeight = 120;

    explicit HomeScreen(QWidget* parent = nullptr);
    ~HomeScreen() override;

    std::shared_ptr<UserIdentity> userIdentity() const { return m_userIdentity; }
    void setUserIdentity(const std::shared_ptr<UserIdentity>& identity)
    {
        m_userIdentity = identity;
    }

    QWidget* userInfoView() const { return m_userInfoView; }
    QWidget* TeacherInfoView() const { return m_TeacherInfoView; }
    QWidget* singleInfoView() const { return m_singleInfoView; }
    QLabel* schoolLbl() const { return m_schoolLbl; }
    QLabel* teacherOrParentUserNameLbl() const { return m_teacherOrParentUserNameLbl; }
    QLabel* teacherOrParentIdentityLbl() const { return m_teacherOrParentIdentityLbl; }
    Button* iconBtn() const { return m_iconBtn; }
    Button* contactsBtn() const { return m_contactsBtn; }
    Button* messageBtn() const { return m_messageBtn; }
    QLabel* messageBadgeLbl() const { return m_messageBadgeLbl; }
    QWidget* collectionView() const { return m_collectionView; }
    QStringList imageArr() const { return m_imageArr; }
    // The tile of an item index.
    HomeTileCell* cellForItem(int item) const { return m_cells.value(item); }

    int familySchoolUnreadCount = 0;
    int groupTrackUnreadCount = 0;

    // The action of the three header buttons.
    void btnAction(QObject* sender);
    // A tap on a tile.
    void didSelectItem(int item);
    // Refills every tile (pictures, lines, badges).
    void reloadData();
    // True while the terminal lookup of the location tile waits for its reply.
    bool isLookingUpTerminals() const { return m_terminalLookup.isWaiting(); }
    // True while a tapped tile waits for the identity's rights.
    bool isWaitingForRights() const { return m_rightsWait.isWaiting(); }

    // The bar's back button: shown only while a tile waits (for the rights or the terminal
    // lookup), which it leaves.
    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildViews();
    void layoutViews();
    void makeMessageBadge();
    void receiveRemoteNotification();
    void refreshHeader();
    void refreshAvatar();
    void applyUnreadCounts(const UnreadCountDictionary& counts);
    // The feature type a tile checks for the user type (0 for none).
    static int tileFeature(int item, int userType);
    // While a tile waits the blank left item gives way to a back button.
    void showWayBack(bool shown);
    void configureCell(HomeTileCell* cell, int item);

    void openLocation(int userType);
    void openClassChooserOr(int userType, int teacherFeature, int chooserType,
                            const QString& parentSegue);
    void lookUpTerminals();
    void openMap(int identityType);
    void openWebPage(int urlType);

    std::shared_ptr<UserIdentity> m_userIdentity;
    QWidget* m_userInfoView = nullptr;
    QWidget* m_TeacherInfoView = nullptr;
    QWidget* m_singleInfoView = nullptr;
    QLabel* m_schoolLbl = nullptr;
    QLabel* m_teacherOrParentUserNameLbl = nullptr;
    QLabel* m_teacherOrParentIdentityLbl = nullptr;
    Button* m_iconBtn = nullptr;
    Button* m_contactsBtn = nullptr;
    Button* m_messageBtn = nullptr;
    QLabel* m_messageBadgeLbl = nullptr;
    QWidget* m_collectionView = nullptr;
    QList<HomeTileCell*> m_cells;
    QStringList m_imageArr;
    QPointer<BarButtonItem> m_blankLeftItem;
    QPointer<BarButtonItem> m_meItem;
    // The latest unread count asked for; the answers of earlier ones are dropped.
    int m_countGeneration = 0;
    // The identity whose counts the badges show: the last known counts are kept through a
    // failed read only for it.
    std::shared_ptr<UserIdentity> m_countsIdentity;
    RightsWait m_rightsWait{this};
    TerminalLookup m_terminalLookup{this};
};

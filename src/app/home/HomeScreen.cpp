#include "app/home/HomeScreen.h"
#include "app/home/AvatarLoader.h"
#include "app/web/WebPageScreen.h"
#include "ui/PictureOverlayOpener.h"

#include "app/AppLog.h"
#include "app/home/HomeImages.h"
#include "app/home/HomeTileCell.h"
#include "app/home/IdentityHeaderLines.h"
#include "app/home/ParentHomeRequests.h"
#include "app/me/AvatarUpload.h"
#include "platform/Application.h"
#include "platform/Dispatch.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Storyboard.h"
#include "session/BaseUser.h"
#include "session/FeatureRights.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace
{
const QString kRemoteNotificationKey = QStringLiteral("receiveRemoteNotificationForHomePageKey");
const QColor kHeaderColor = Theme::kBrand;
constexpr int kAvatarSize = 64;
constexpr int kHeaderButtonSize = 52;
constexpr int kIconSize = 26;
constexpr int kMessageBadgeSize = 20;

enum UserType { Teacher = 0, Parent = 1 };

// Feature types of the tiles' checks.
enum Feature {
    kTeacherLocation = 1,
    kTeacherFamilyNumbers = 2,
    kTeacherHealth = 3,
    kGrowth = 5,
    kDownload = 9,
    kTeacherNews = 10,
    kParentSchoolFamily = 26,
    kParentNews = 27,
    kParentHealth = 28,
    kOther = 30,
};

// Web page types of the tiles.
enum UrlType { kNewsPage = 0, kDownloadPage = 1, kMallPage = 2, kHealthPage = 3 };

// The class chooser's types leading to a class's fences and to its terminal list.
constexpr int kChooserFences = 2;
constexpr int kChooserTerminals = 3;

// A white icon of the header on a transparent square; draw() paints its shapes.
template <class Draw> QPixmap headerIcon(Draw draw)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    draw(p);
    return pixmap;
}

QPixmap contactsIcon()
{
    return headerIcon([](QPainter& p) {
        p.drawEllipse(QPointF(13, 8), 5.5, 5.5);
        QPainterPath body;
        body.addRoundedRect(QRectF(3, 15, 20, 11), 5, 5);
        p.drawPath(body);
    });
}

QPixmap messageIcon()
{
    return headerIcon([](QPainter& p) {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(1, 3, 24, 16), 4, 4);
        bubble.moveTo(6, 18);
        bubble.lineTo(6, 25);
        bubble.lineTo(13, 18);
        p.drawPath(bubble.simplified());
        p.setBrush(kHeaderColor);
        for (int i = 0; i < 3; ++i) {
            p.drawEllipse(QPointF(7 + 6 * i, 11), 1.6, 1.6);
        }
    });
}

QLabel* headerLine(QWidget* parent, const QString& name, int pixelSize, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white;"));
    return label;
}

int userTypeOf(const std::shared_ptr<UserIdentity>& identity)
{
    return IdentityHeaderLines::userTypeOf(identity);
}

// The feature a tile checks for the user type: its own for teachers and parents, "other" for
// everyone else.
int featureOf(int userType, int teacherFeature, int parentFeature)
{
    return userType == Teacher ? teacherFeature : userType == Parent ? parentFeature : kOther;
}
} // namespace

HomeScreen::HomeScreen(QWidget* parent) : BaseScreen(parent)
{
    m_imageArr = {QStringLiteral("ParentMain_location"),  QStringLiteral("ParentMain_fence"),
                  QStringLiteral("ParentMain_qingqing"),  QStringLiteral("jiajiao"),
                  QStringLiteral("ParentMain_gorwpline"), QStringLiteral("ParentMain_imformation"),
                  QStringLiteral("ParentMain_health"),    QStringLiteral("ParentMain_shoppingmole"),
                  QStringLiteral("ParentMain_download")};
    const QString main = QStringLiteral("Main");
    addSegue(QStringLiteral("gotoParentsContactsVC"),
             Segue{main, QStringLiteral("ParentsContactsViewController")});
    addSegue(QStringLiteral("gotoTeacherContactsVC"),
             Segue{main, QStringLiteral("TeacherContactsViewController")});
    addSegue(QStringLiteral("gotoTerminalVC"),
             Segue{main, QStringLiteral("CGMainTerminalListViewController")});
    addSegue(QStringLiteral("goNotHaveTerminals"),
             Segue{main, QStringLiteral("CGNotHaveTerminalViewController")});
    addSegue(QStringLiteral("gotoFenceVC"),
             Segue{main, QStringLiteral("CGMainFenceViewController")});
    addSegue(QStringLiteral("gotoParentMainVC"), Segue{main, QStringLiteral("parentMainVC")});
    addSegue(QStringLiteral("gotoTeacherMainVC"), Segue{main, QStringLiteral("teacherMainVC")});
    addSegue(QStringLiteral("gotoApplySFSVC"),
             Segue{main, QStringLiteral("CGApplySchoolFamilyServiceViewController")});
}

HomeScreen::~HomeScreen()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void HomeScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    m_rightsWait.waitingChanged = [this](bool waiting) { showWayBack(waiting); };
    m_terminalLookup.waitingChanged = [this](bool waiting) { showWayBack(waiting); };
    buildViews();
    makeMessageBadge();
    NotificationCenter::defaultCenter().addObserver(
        kRemoteNotificationKey, this, [this](const Notification&) { receiveRemoteNotification(); });
    // An avatar upload answered while this screen shows (also late) draws its picture here.
    NotificationCenter::defaultCenter().addObserver(AvatarUpload::changedNotification(), this,
                                                    [this](const Notification&) {
                                                        if (isVisible()) {
                                                            refreshAvatar();
                                                        }
                                                    });
    reloadData();
}

void HomeScreen::receiveRemoteNotification()
{
    // Delivered on the posting thread; the badge is touched on the main thread only.
    if (!isMainThread()) {
        QPointer<HomeScreen> self(this);
        dispatchMain([self] {
            if (self) {
                self->receiveRemoteNotification();
            }
        });
        return;
    }
    m_messageBadgeLbl->setText(QString());
}

void HomeScreen::buildViews()
{
    m_userInfoView = new QWidget(this);
    m_userInfoView->setObjectName(QStringLiteral("userInfoView"));
    m_userInfoView->setAutoFillBackground(true);
    QPalette pal = m_userInfoView->palette();
    pal.setColor(QPalette::Window, kHeaderColor);
    m_userInfoView->setPalette(pal);

    m_iconBtn = new Button(m_userInfoView);
    m_iconBtn->setObjectName(QStringLiteral("iconBtn"));
    m_iconBtn->setFixedSize(kAvatarSize, kAvatarSize);

    m_TeacherInfoView = new QWidget(m_userInfoView);
    m_TeacherInfoView->setObjectName(QStringLiteral("TeacherInfoView"));
    auto* lines = new QVBoxLayout(m_TeacherInfoView);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    m_schoolLbl = headerLine(m_TeacherInfoView, QStringLiteral("schoolLbl"), 16, true);
    m_teacherOrParentUserNameLbl =
        headerLine(m_TeacherInfoView, QStringLiteral("teacherOrParentUserNameLbl"), 14, false);
    m_teacherOrParentIdentityLbl =
        headerLine(m_TeacherInfoView, QStringLiteral("teacherOrParentIdentityLbl"), 14, false);
    lines->addWidget(m_schoolLbl);
    lines->addWidget(m_teacherOrParentUserNameLbl);
    lines->addWidget(m_teacherOrParentIdentityLbl);

    m_singleInfoView = new QWidget(m_userInfoView);
    m_singleInfoView->setObjectName(QStringLiteral("singleInfoView"));

    m_contactsBtn = new Button(m_userInfoView);
    m_contactsBtn->setObjectName(QStringLiteral("contactsBtn"));
    m_messageBtn = new Button(m_userInfoView);
    m_messageBtn->setObjectName(QStringLiteral("messageBtn"));
    for (Button* button : {m_contactsBtn, m_messageBtn}) {
        button->setFixedSize(kHeaderButtonSize, kHeaderButtonSize);
        button->setCursor(Qt::PointingHandCursor);
    }
    m_contactsBtn->setImage(contactsIcon());
    m_messageBtn->setImage(messageIcon());
    for (Button* button : {m_iconBtn, m_contactsBtn, m_messageBtn}) {
        connect(button, &Button::clicked, this, [this, button] { btnAction(button); });
    }

    m_collectionView = new QWidget(this);
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    m_collectionView->setAutoFillBackground(true);
    QPalette gridPal = m_collectionView->palette();
    gridPal.setColor(QPalette::Window, Qt::white);
    m_collectionView->setPalette(gridPal);
    const QString identifier = HomeTileCell::reuseIdentifierForScreen();
    for (int item = 0; item < kItemCount; ++item) {
        auto* cell = new HomeTileCell(identifier, m_collectionView);
        cell->tapped = [this, item] { didSelectItem(item); };
        m_cells.append(cell);
    }
    layoutViews();
}

void HomeScreen::makeMessageBadge()
{
    m_messageBadgeLbl = new QLabel(m_messageBtn);
    m_messageBadgeLbl->setObjectName(QStringLiteral("messageBadgeLbl"));
    m_messageBadgeLbl->setGeometry(m_messageBtn->width() - 30, 10, kMessageBadgeSize,
                                   kMessageBadgeSize);
    m_messageBadgeLbl->setAlignment(Qt::AlignCenter);
    QFont font = m_messageBadgeLbl->font();
    font.setPixelSize(14);
    m_messageBadgeLbl->setFont(font);
    m_messageBadgeLbl->setStyleSheet(
        QStringLiteral("QLabel { background-color: red; color: white; border-radius: %1px; }")
            .arg(kMessageBadgeSize / 2));
    m_messageBadgeLbl->setText(QString());
    m_messageBadgeLbl->hide();
}

void HomeScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    layoutViews();
}

void HomeScreen::layoutViews()
{
    if (!m_userInfoView) {
        return;
    }
    const int w = width();
    m_userInfoView->setGeometry(0, 0, w, kHeaderHeight);
    m_iconBtn->move(16, (kHeaderHeight - kAvatarSize) / 2);
    const int buttonsLeft = w - 2 * kHeaderButtonSize - 8;
    const int infoLeft = 16 + kAvatarSize + 14;
    m_TeacherInfoView->setGeometry(infoLeft, 20, std::max(0, buttonsLeft - infoLeft), 80);
    m_singleInfoView->setGeometry(m_TeacherInfoView->geometry());
    m_contactsBtn->move(buttonsLeft, (kHeaderHeight - kHeaderButtonSize) / 2);
    m_messageBtn->move(buttonsLeft + kHeaderButtonSize, (kHeaderHeight - kHeaderButtonSize) / 2);

    m_collectionView->setGeometry(0, kHeaderHeight, w, height() - kHeaderHeight);
    const int itemW = (w - 2) / 3;
    const int itemH = m_collectionView->height() / 3;
    for (int item = 0; item < m_cells.size(); ++item) {
        m_cells[item]->setGeometry((item % 3) * itemW, (item / 3) * itemH, itemW, itemH);
    }
    reloadData();
}

void HomeScreen::reloadData()
{
    for (int item = 0; item < m_cells.size(); ++item) {
        configureCell(m_cells[item], item);
    }
}

void HomeScreen::configureCell(HomeTileCell* cell, int item)
{
    // The picture is the highlighted-state background and the button is held highlighted,
    // so the picture shows.
    const QSize size = cell->size().isEmpty() ? QSize(120, 120) : cell->size();
    cell->btn()->setBackgroundImage(HomeImages::imageNamed(m_imageArr.value(item), size),
                                    Button::ControlState::Highlighted);
    cell->btn()->setDown(true);
    switch (item / 3) {
    case 0:
        cell->setLinesType1();
        break;
    case 1:
        cell->setLinesType2();
        break;
    default:
        cell->setLinesType3();
        break;
    }
    if (item == 3 || item == 4) {
        cell->setupBadgeLbl();
        cell->setBadgeNum(item == 3 ? familySchoolUnreadCount : groupTrackUnreadCount);
    } else {
        cell->hideBadegLbl();
    }
}

void HomeScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    // No overlay: this is the window's root screen, which has no way back, so an overlay here
    // would hold the whole program for as long as a slow service takes over a background
    // count. Only the latest count is shown: an older one answering late is out of date, and so
    // is one asked for an identity the user has since left; neither says anything, not even
    // its failure. A failed count keeps the badges as they were: it says nothing of what is
    // unread, and the next appearance asks again.
    const int generation = ++m_countGeneration;
    const std::shared_ptr<UserIdentity> askedFor = BaseUser::shareInstance().userIdentity();
    if (askedFor != m_countsIdentity) {
        // Back from an identity switch: the counts shown are the other identity's, and none is
        // known yet for this one.
        m_countsIdentity = askedFor;
        applyUnreadCounts(UnreadCountDictionary());
    }
    UnreadCountRequests::getNotReadGroupCountWithBlock(
        this,
        [this, generation, askedFor](const Result<UnreadCountDictionary>& result) {
            if (generation != m_countGeneration ||
                BaseUser::shareInstance().userIdentity() != askedFor) {
                return;
            }
            if (!result.value) {
                UnreadCountRequests::tellFailure(result.error);
                return;
            }
            applyUnreadCounts(*result.value);
        },
        false);
    refreshHeader();
}

void HomeScreen::viewDidAppear(bool animated)
{
    BaseScreen::viewDidAppear(animated);
    refreshAvatar();
    if (const auto identity = BaseUser::shareInstance().userIdentity()) {
        AvatarUpload::readAgainIfUnknown(this, identity->uid());
    }
    setSwipeEnabled(false);
}

void HomeScreen::viewWillDisappear(bool animated)
{
    BaseScreen::viewWillDisappear(animated);
    // A lookup still in flight belongs to the visit that is ending.
    m_terminalLookup.leave();
}

void HomeScreen::applyUnreadCounts(const UnreadCountDictionary& counts)
{
    groupTrackUnreadCount = counts.value(16) + counts.value(14);
    familySchoolUnreadCount = 0;
    for (int type : {2, 3, 4, 12, 13, 0, 6, 8}) {
        familySchoolUnreadCount += counts.value(type);
    }
    const int messages = counts.value(1);
    if (messages <= 0) {
        m_messageBadgeLbl->hide();
    } else {
        m_messageBadgeLbl->show();
        m_messageBadgeLbl->raise();
        // Above 8 the badge keeps its text: at first empty, a plain red dot.
        if (messages <= 8) {
            m_messageBadgeLbl->setText(QString::number(messages));
        }
    }
    reloadData();
}

void HomeScreen::refreshHeader()
{
    // Written for every identity, so that no line of an identity used before stays behind.
    const IdentityHeaderLines lines =
        IdentityHeaderLines::of(BaseUser::shareInstance().userIdentity());
    m_TeacherInfoView->show();
    m_singleInfoView->hide();
    m_schoolLbl->setText(lines.school);
    m_teacherOrParentUserNameLbl->setText(lines.name);
    m_teacherOrParentIdentityLbl->setText(lines.identity);
    setTitle(QStringLiteral("Lumapost"));
    // A blank item takes the back button's place: the login screen below is not a way back.
    if (!m_blankLeftItem) {
        auto* blank = new Button;
        blank->setObjectName(QStringLiteral("blankLeftItem"));
        blank->setFixedSize(33, 33);
        setUseBackItem(false);
        m_blankLeftItem = new BarButtonItem(blank);
        navigationItem()->setLeftBarButtonItem(m_blankLeftItem);
    }
    // This window has no tab bar: the Me screen (account, settings, logout) opens from here.
    if (!m_meItem) {
        QPointer<HomeScreen> self(this);
        m_meItem = new BarButtonItem(QStringLiteral("我"), [self] {
            if (self) {
                self->pushScene(QStringLiteral("Main"), QStringLiteral("CGMainMeViewController"));
            }
        });
        m_meItem->setObjectName(QStringLiteral("meItem"));
        navigationItem()->setRightBarButtonItem(m_meItem);
    }
}

void HomeScreen::refreshAvatar()
{
    const auto info = BaseUser::shareInstance().baseInfo();
    AvatarLoader::showAvatar(m_iconBtn, info ? info->img_thumbnail() : QString());
}

void HomeScreen::btnAction(QObject* sender)
{
    if (BaseUser::shareInstance().isFreeExperience()) {
        return;
    }
    const int type = userTypeOf(BaseUser::shareInstance().userIdentity());
    if (sender == m_contactsBtn) {
        if (type == Parent) {
            performSegue(QStringLiteral("gotoParentsContactsVC"));
        } else if (type == Teacher) {
            performSegue(QStringLiteral("gotoTeacherContactsVC"));
        }
        // Other identities have no contact list.
    } else if (sender == m_messageBtn) {
        pushScene(QStringLiteral("InternalMessage"),
                  QStringLiteral("InternalMessageListViewController"));
    } else if (sender == m_iconBtn) {
        const auto info = BaseUser::shareInstance().baseInfo();
        const QString img = info ? info->img() : QString();
        const bool own =
            !img.isEmpty() && !img.contains(QLatin1String("/images/Avatar/user_thum_img"));
        if (own) {
            PictureOverlayOpener::showHeaderImageWithUrl(m_iconBtn, img);
        } else {
            PictureOverlayOpener::showHeaderImageWithImage(m_iconBtn,
                                                           HomeImages::defaultHead(320).toImage());
        }
    }
}

int HomeScreen::tileFeature(int item, int userType)
{
    switch (item) {
    case 0:
        // A parent's map checks only after the terminal lookup, a type that needs no rights.
        return userType == Teacher ? kTeacherLocation : kOther;
    case 1:
        return userType == Teacher ? kTeacherLocation : kOther;
    case 2:
        return userType == Teacher ? kTeacherFamilyNumbers : kOther;
    case 3:
        return featureOf(userType, 0, kParentSchoolFamily);
    case 4:
        return kGrowth;
    case 5:
        return featureOf(userType, kTeacherNews, kParentNews);
    case 6:
        return featureOf(userType, kTeacherHealth, kParentHealth);
    case 8:
        return kDownload;
    default:
        return 0; // the mall is open to everyone
    }
}

void HomeScreen::didSelectItem(int item)
{
    if (m_terminalLookup.isWaiting() || m_rightsWait.isWaiting()) {
        return; // the screen waits, as a blocked screen would
    }
    const auto identity = BaseUser::shareInstance().userIdentity();
    const int type = userTypeOf(identity);
    const bool teacher = type == Teacher;
    const bool parent = type == Parent;
    const int feature = tileFeature(item, type);
    // The rights load in the background after a login while the home takes taps: a tile whose
    // check needs them waits for them, under its own overlay. Rights exist, and are loaded,
    // only for teachers and parents; every tile of any other identity checks a feature that
    // needs none.
    if ((teacher || parent) && !RightsWait::canCheck(feature)) {
        m_rightsWait.runWhenLoaded([this, item] { didSelectItem(item); });
        return;
    }
    const QVariant identityValue = QVariant::fromValue(identity);
    switch (item) {
    case 0:
        openLocation(type);
        break;
    case 1:
        openClassChooserOr(type, kTeacherLocation, kChooserFences, QStringLiteral("gotoFenceVC"));
        break;
    case 2:
        openClassChooserOr(type, kTeacherFamilyNumbers, kChooserTerminals,
                           QStringLiteral("gotoTerminalVC"));
        break;
    case 3:
        if (teacher) {
            if (FeatureRights::checkPermissionSetting(feature)) {
                performSegue(QStringLiteral("gotoTeacherMainVC"), identityValue);
            }
        } else if (parent) {
            if (FeatureRights::checkPermissionSetting(feature)) {
                performSegue(QStringLiteral("gotoParentMainVC"), identityValue);
            } else {
                // The check has shown its refusal; the parent may apply for the service.
                performSegue(QStringLiteral("gotoApplySFSVC"));
            }
        } else {
            FeatureRights::checkPermissionSetting(feature);
        }
        break;
    case 4:
        if (FeatureRights::checkPermissionSetting(feature)) {
            pushScene(QStringLiteral("GrowthProcess"),
                      QStringLiteral("GrowthProcessMainViewController"));
        }
        break;
    case 5:
        if (FeatureRights::checkPermissionSetting(feature)) {
            openWebPage(kNewsPage);
        }
        break;
    case 6:
        if (FeatureRights::checkPermissionSetting(feature)) {
            openWebPage(kHealthPage);
        }
        break;
    case 7:
        openWebPage(kMallPage); // the mall is open to everyone
        break;
    case 8:
        if (FeatureRights::checkPermissionSetting(feature)) {
            openWebPage(kDownloadPage);
        }
        break;
    default:
        break;
    }
}

void HomeScreen::showWayBack(bool shown)
{
    // The window's root screen has no way back but out of a wait of its own.
    if (shown) {
        setUseBackItem(true);
    } else {
        setUseBackItem(false);
        m_blankLeftItem = nullptr; // replaced by the back button, and on its way out
        refreshHeader();           // the blank item again
    }
}

void HomeScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender && sender == backBtnItem()) {
        // The rights still load and the lookup's answer is dropped: the tile opens nothing.
        m_rightsWait.leave();
        m_terminalLookup.leave();
        return;
    }
    BaseScreen::navBarButtonItemAction(sender);
}

void HomeScreen::openLocation(int userType)
{
    if (userType == Teacher) {
        if (FeatureRights::checkPermissionSetting(kTeacherLocation)) {
            openMap(0);
        }
    } else if (userType == Parent) {
        lookUpTerminals();
    } else if (FeatureRights::checkPermissionSetting(kOther)) {
        openMap(userType);
    }
}

void HomeScreen::openClassChooserOr(int userType, int teacherFeature, int chooserType,
                                    const QString& parentSegue)
{
    // A teacher first chooses the class; a parent goes straight to the child's own screen.
    if (userType == Teacher) {
        if (FeatureRights::checkPermissionSetting(teacherFeature)) {
            pushScene(QStringLiteral("Homework"), QStringLiteral("Homework_Teacher_MainVC"), "type",
                      chooserType);
        }
    } else if (FeatureRights::checkPermissionSetting(kOther) && userType == Parent) {
        performSegue(parentSegue);
    }
}

void HomeScreen::lookUpTerminals()
{
    // The screen does not block the main thread for the round trip: it waits under its own
    // overlay, which back leaves, and goes on in the reply.
    m_terminalLookup.start([this](bool hasTerminals) {
        if (!FeatureRights::checkPermissionSetting(kOther)) {
            return;
        }
        if (hasTerminals) {
            openMap(Parent);
        } else {
            performSegue(QStringLiteral("goNotHaveTerminals"));
        }
    });
}

void HomeScreen::openMap(int identityType)
{
    pushScene(QStringLiteral("Map"), QStringLiteral("MapLocationViewController"), "identityType",
              identityType);
}

void HomeScreen::openWebPage(int urlType)
{
    WebPageScreen::pushWebPage(navigationController(), urlType);
}

void HomeScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    ViewController* destination = segue.destination;
    if (destination && destination->metaObject()->indexOfProperty("userIdentity") >= 0) {
        destination->setProperty("userIdentity", sender);
    }
}

/*
 * Shows the current user's header and avatar above a table of actions, all read from the shared
 * BaseUser session. On load the views are built first, then the row lists, and only then are the
 * header, avatar and table filled. A tapped row goes through didSelectRow to perform, which pushes
 * a scene or a web page. A tapped avatar goes through the action sheet and a picker to a square
 * crop that AvatarUpload sends; its reply comes back to storeAvatarReply, and a change
 * notification redraws the avatar.
 */
#include "app/me/MeScreen.h"

#include "app/AppLog.h"
#include "app/home/AvatarLoader.h"
#include "app/home/IdentityHeaderLines.h"
#include "app/identity/IdentityChooserScreen.h"
#include "app/me/AvatarUpload.h"
#include "app/me/MeImages.h"
#include "app/me/MeRowCell.h"
#include "app/me/TeacherInfoView.h"
#include "app/web/WebPageScreen.h"
#include "net/Connector.h"
#include "platform/ActionSheet.h"
#include "platform/CameraPicker.h"
#include "platform/LogForm.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Storyboard.h"
#include "platform/WebImageManager.h"
#include "session/BaseUser.h"
#include "session/HomeworkListsHolder.h"
#include "session/SubjectCache.h"
#include "session/UserBaseInfo.h"
#include "terminal/binding/CameraCheck.h"
#include "ui/Theme.h"
#include "uicore/AlertPresenter.h"

#include <QPainter>
#include <QUrl>
#include <cerrno>

namespace
{

const QColor kHeaderColour = Theme::kBrand;
constexpr int kRowHeight = 50;
// These identity types decide which rows are listed and what a tap does. The 4 here is unrelated
// to the 4 of the orders page or of the terminal chooser below.
constexpr int kTeacher = 0;
constexpr int kParent = 1;
constexpr int kOrdinaryUser = 4;
// Web page types of the services and orders rows.
constexpr int kServicesPage = 6;
constexpr int kOrdersPage = 4;
// The class chooser's types that lead to cared people and terminal settings.
constexpr int kChooserCaredPeople = 5;
constexpr int kChooserTerminals = 4;

int userTypeOf(const std::shared_ptr<UserIdentity>& identity)
{
    return IdentityHeaderLines::userTypeOf(identity);
}

// Guards the password row, the scan row and the avatar button. The two rows then do nothing, while
// the avatar button shows a message.
bool isDemo()
{
    return BaseUser::shareInstance().isFreeExperience();
}

} // namespace

MeScreen::MeScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("CGMainMeViewController"));
}

QWidget* MeScreen::TeacherInfoView() const
{
    return m_teacherInfoView;
}

// This getter and the two below return null until buildViews has made the info view, so
// refreshHeader, which uses their results unchecked, must run after it.
QLabel* MeScreen::schoolLbl() const
{
    return m_teacherInfoView ? m_teacherInfoView->schoolLbl() : nullptr;
}

QLabel* MeScreen::teacherOrParentUserNameLbl() const
{
    return m_teacherInfoView ? m_teacherInfoView->teacherOrParentUserNameLbl() : nullptr;
}

QLabel* MeScreen::teacherOrParentIdentityLbl() const
{
    return m_teacherInfoView ? m_teacherInfoView->teacherOrParentIdentityLbl() : nullptr;
}

void MeScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    addSegue(QStringLiteral("gotoUserIdentityVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("UserIdentityChooseViewController"),
                   SegueKind::Push});
    buildViews();
    // Must come before reloadData, since the table's row count and cell contents are read from the
    // lists filled here. The lists reflect the identities held at this moment.
    buildRows();
    refreshHeader();
    refreshAvatar();
    m_tableView->reloadData();
    // An upload answered while the tab shows (also late) draws its picture here at once.
    NotificationCenter::defaultCenter().addObserver(
        AvatarUpload::changedNotification(), this,
        [this](const Notification&) { refreshAvatar(); });
}

void MeScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    if (m_isPushNext) {
        // Cleared before the push, so that coming back from the terminal scene does not push it
        // again.
        m_isPushNext = false;
        pushScene(QStringLiteral("Setting"), QStringLiteral("CGSetting_TerminalVC"));
    }
}

void MeScreen::viewDidAppear(bool animated)
{
    BaseScreen::viewDidAppear(animated);
    // Draws what the session holds now. The call below may then read the user's info again if an
    // earlier upload ended without an answer; should the picture differ, the change notification
    // brings a second redraw.
    refreshAvatar();
    if (const auto identity = BaseUser::shareInstance().userIdentity()) {
        AvatarUpload::readAgainIfUnknown(this, identity->uid());
    }
}

void MeScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    BaseScreen::prepareForSegue(segue, sender);
    // The cast gives null for any other destination, so only the identity chooser receives the
    // jump type.
    if (auto* chooser = qobject_cast<IdentityChooserScreen*>(segue.destination)) {
        chooser->setJumpType(1);
    }
}

void MeScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    layoutViews();
}

void MeScreen::buildViews()
{
    m_userInfoView = new QWidget(this);
    m_userInfoView->setObjectName(QStringLiteral("userInfoView"));
    m_userInfoView->setAutoFillBackground(true);
    QPalette pal = m_userInfoView->palette();
    pal.setColor(QPalette::Window, kHeaderColour);
    m_userInfoView->setPalette(pal);

    m_icomImg = new Button(m_userInfoView);
    m_icomImg->setObjectName(QStringLiteral("icomImg"));
    m_icomImg->setFixedSize(kAvatarSize, kAvatarSize);
    m_icomImg->setCursor(Qt::PointingHandCursor);
    connect(m_icomImg, &Button::clicked, this, &MeScreen::iconImgClicked);

    // The word class is needed: inside MeScreen the plain name TeacherInfoView means the getter of
    // that name, which hides the type.
    m_teacherInfoView = new class TeacherInfoView(m_userInfoView);
    m_singleInfoView = new QWidget(m_userInfoView);
    m_singleInfoView->setObjectName(QStringLiteral("singleInfoView"));
    m_singleInfoView->hide();

    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // The identifier must be the one cellForRow dequeues with, because the cell is cast to
    // MeRowCell there without a check.
    m_tableView->registerCell(QString::fromLatin1(MeRowCell::kIdentifier),
                              [] { return new MeRowCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    layoutViews();
}

void MeScreen::layoutViews()
{
    // A resize can arrive before viewDidLoad has built the views; there is nothing to place then,
    // and buildViews calls this method itself at its end.
    if (!m_userInfoView) {
        return;
    }
    m_userInfoView->setGeometry(0, 0, width(), kHeaderHeight);
    m_icomImg->move(20, (kHeaderHeight - kAvatarSize) / 2);
    const int infoX = 20 + kAvatarSize + 16;
    // The lower bound of 0 keeps the width from going negative when the screen is narrower than
    // the avatar and its margins.
    m_teacherInfoView->setGeometry(infoX, 20, qMax(0, width() - infoX - 10), kHeaderHeight - 40);
    m_singleInfoView->setGeometry(m_teacherInfoView->geometry());
    m_tableView->setGeometry(0, kHeaderHeight + 10, width(),
                             qMax(0, height() - kHeaderHeight - 10));
}

// Fills three lists that share one index: the action, the title and the picture name of a row.
// They must be cleared and appended to together, or a tap would perform another row's action. A
// parent with a single identity gets seven rows (no switch row); a teacher with a single identity
// gets six, as the services row is left out too.
void MeScreen::buildRows()
{
    const BaseUser& session = BaseUser::shareInstance();
    const auto identities = session.userIndentityArr();
    const bool several = identities && identities->size() > 1;
    const int type = userTypeOf(session.userIdentity());

    struct Entry {
        Row row;
        const char* name;
        const char* image;
    };
    // The order here is the order on screen.
    const Entry entries[] = {
        {Row::Password, "修改密码", "ParentMain_Me_password"},
        {Row::CaredPeople, "我关爱的人", "ParentMain_Me_user"},
        {Row::Terminals, "我的终端", "ParentMain_Me_phonenumber"},
        {Row::Scan, "扫一扫添加终端", "ParentMain_Me_scandle"},
        {Row::Services, "我的服务", "ParentMain_Me_service"},
        {Row::Orders, "我的订单", "ParentMain_Me_order"},
        {Row::Switch, "切换身份", "ParentMain_Me_change"},
        {Row::Settings, "设置", "ParentMain_Me_care"},
    };
    m_rows.clear();
    m_nameArr.clear();
    m_imageNameArr.clear();
    for (const Entry& entry : entries) {
        if (entry.row == Row::Services && type != kParent && type != kOrdinaryUser) {
            continue;
        }
        if (entry.row == Row::Switch && !several) {
            continue;
        }
        m_rows.append(entry.row);
        m_nameArr.append(QString::fromUtf8(entry.name));
        m_imageNameArr.append(QString::fromLatin1(entry.image));
    }
}

void MeScreen::refreshHeader()
{
    // Other identity types leave the header as it is.
    if (const auto lines =
            IdentityHeaderLines::ofKnownType(BaseUser::shareInstance().userIdentity())) {
        m_teacherInfoView->show();
        m_singleInfoView->hide();
        schoolLbl()->setText(lines->school);
        teacherOrParentUserNameLbl()->setText(lines->name);
        teacherOrParentIdentityLbl()->setText(lines->identity);
    }
    setTitle(QStringLiteral("我"));
}

void MeScreen::refreshAvatar()
{
    const auto info = BaseUser::shareInstance().baseInfo();
    // A session without base info passes an empty address.
    AvatarLoader::showAvatar(m_icomImg, info ? info->img_thumbnail() : QString());
}

int MeScreen::numberOfRows(TableView*, int)
{
    return int(m_nameArr.size());
}

TableViewCell* MeScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<MeRowCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(MeRowCell::kIdentifier)));
    // The icon label has a fixed width, so that width serves as the picture's size. A reused cell
    // still holds its former row's content, hence both picture and title are set each time.
    cell->iconImg()->setPixmap(
        MeImages::imageNamed(m_imageNameArr.value(indexPath.row), cell->iconImg()->width()));
    cell->nameLbl()->setText(m_nameArr.value(indexPath.row));
    return cell;
}

int MeScreen::heightForRow(TableView*, const IndexPath&)
{
    return kRowHeight;
}

void MeScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    // Done before the checks, so the row does not stay selected when the tap leads nowhere.
    tableView->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_rows.size()) {
        return;
    }
    // The type is read again at the tap rather than kept from buildRows.
    const int type = userTypeOf(BaseUser::shareInstance().userIdentity());
    if (type != kTeacher && type != kParent && type != kOrdinaryUser) {
        return; // identities without a home have no row actions
    }
    perform(m_rows.at(indexPath.row), type);
}

// Teachers reach cared people and terminals through a class chooser, told by its type value which
// of the two to lead to; parents and ordinary users go straight to their own lists. The remaining
// rows do the same for all three types.
void MeScreen::perform(Row row, int userType)
{
    const bool teacher = userType == kTeacher;
    switch (row) {
    case Row::Password:
        if (!isDemo()) {
            pushScene(QStringLiteral("Setting"), QStringLiteral("ManageStudentMaterialVC"), "form",
                      1);
        }
        break;
    case Row::CaredPeople:
        if (teacher) {
            pushScene(QStringLiteral("Homework"), QStringLiteral("Homework_Teacher_MainVC"), "type",
                      kChooserCaredPeople);
        } else {
            pushScene(QStringLiteral("Setting"), QStringLiteral("CGSetting_MyAttentionPeopleVC"));
        }
        break;
    case Row::Terminals:
        if (teacher) {
            pushScene(QStringLiteral("Homework"), QStringLiteral("Homework_Teacher_MainVC"), "type",
                      kChooserTerminals);
        } else {
            pushScene(QStringLiteral("Setting"), QStringLiteral("CGSetting_TerminalVC"));
        }
        break;
    case Row::Scan:
        if (!isDemo()) {
            openScanner();
        }
        break;
    case Row::Services:
        openWebPage(kServicesPage);
        break;
    case Row::Orders:
        openWebPage(kOrdersPage);
        break;
    case Row::Switch:
        // The chooser is opened first; the homework lists and the subject cache are then dropped
        // at once, whether or not another identity is chosen in the end.
        performSegue(QStringLiteral("gotoUserIdentityVC"));
        HomeworkListsHolder::deleDataSource_allClass();
        SubjectCache::deleDataSource();
        break;
    case Row::Settings:
        pushScene(QStringLiteral("Setting"), QStringLiteral("SettingViewController"));
        break;
    }
}

void MeScreen::openWebPage(int urlType)
{
    WebPageScreen::pushWebPage(navigationController(), urlType);
}

void MeScreen::setCameraAccessDeniedForTesting(std::optional<bool> denied)
{
    CameraCheck::setDeniedForTesting(denied);
}

void MeScreen::openScanner()
{
    // When the check fails the scanner is not opened.
    if (!CameraCheck::passes()) {
        return;
    }
    // The scanner belongs to the terminal feature, which registers it under its class name.
    pushScene(QStringLiteral("Main"), QStringLiteral("CGAddTerminalViewController"));
}

void MeScreen::iconImgClicked()
{
    if (isDemo()) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("体验用户，不能使用该功能！"));
        return;
    }
    // The sheet's callback may run after this screen has gone; the guarded pointer is then null
    // and the choice is dropped.
    QPointer<MeScreen> self(this);
    auto* sheet = new ActionSheet(QStringLiteral("选择图片方式"), QStringLiteral("取消"), QString(),
                                  {QStringLiteral("相册"), QStringLiteral("相机")},
                                  [self](ActionSheet*, int buttonIndex) {
                                      if (self) {
                                          self->showPicker(buttonIndex);
                                      }
                                  });
    sheet->setObjectName(QStringLiteral("avatarSheet"));
    sheet->showInView(this);
}

// The index follows the order of the sheet's buttons: 0 is the album, 1 the camera. Any other
// value opens nothing.
void MeScreen::showPicker(int buttonIndex)
{
    QPointer<MeScreen> self(this);
    auto done = [self](std::optional<QImage> image) {
        // No image, or a null one, ends the matter here, so imagePickerController is given only a
        // real picture. The guard covers a screen destroyed while the picker was open.
        if (self && image && !image->isNull()) {
            self->imagePickerController(*image);
        }
    };
    if (buttonIndex == 0) {
        CameraPicker::pickFromAlbum(this, done);
    } else if (buttonIndex == 1) {
        if (!CameraPicker::isSourceTypeAvailable()) {
            LPLOG(lcApp) << "no camera: the avatar cannot be taken";
            return;
        }
        CameraPicker::pickImage(this, done);
    }
}

// Cuts the largest centred square. A 400 by 300 picture gives a side of 300 taken from x = 50, y =
// 0; an odd remainder is rounded down, so 401 by 300 also starts at x = 50.
QImage MeScreen::squareCrop(const QImage& image)
{
    const int side = qMin(image.width(), image.height());
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

void MeScreen::imagePickerController(const QImage& picked)
{
    const QImage edited = squareCrop(picked);
    const auto identity = BaseUser::shareInstance().userIdentity();
    if (!identity) {
        LPLOG(lcApp) << "no current identity: avatar not uploaded";
        return;
    }
    // The new avatar belongs to the session even when the tab has gone meanwhile; a stored one
    // is drawn by every screen that shows it (changedNotification).
    AvatarUpload::start(this, identity->uid(), edited);
}

// Takes an upload's reply into the session and returns whether the avatar was stored; AvatarUpload
// announces the change only on true. It works on the session alone, not on a screen, so a late
// reply can be stored after the tab has gone.
bool MeScreen::storeAvatarReply(const QImage& edited, const QVariantMap& reply)
{
    bool numeric = false;
    // A missing or non-numeric status converts to 0 and is refused like any value other than 1.
    if (reply.value(QStringLiteral("Status")).toInt(&numeric) != 1 || !numeric) {
        return false;
    }
    // The text before the first comma names the picture, the text after the last one the
    // thumbnail; without a comma one name serves as both. Splitting an empty message still yields
    // one empty entry, so first and last are valid to call, and the check refuses it.
    const QStringList names = reply.value(QStringLiteral("Message")).toString().split(u',');
    if (names.first().trimmed().isEmpty() || names.last().trimmed().isEmpty()) {
        // Addresses made of no file name would point at the folder, not at a picture.
        LPLOG(lcApp) << "avatar reply without a file name: " << platform::logForm(reply);
        return false;
    }
    BaseUser& session = BaseUser::shareInstance();
    const QString base =
        QStringLiteral("%1/images/Avatar/%2/").arg(Connector::webHost(), session.resText());
    const QString img = base + names.first();
    // The suffix is added to the whole name: "a.jpg,b.jpg" gives a picture address ending in a.jpg
    // and a thumbnail address ending in b.jpg_100x100.jpg.
    const QString thumbnail = base + names.last() + QStringLiteral("_100x100.jpg");
    auto info = session.baseInfo();
    if (!info) {
        // New info is handed to the session before it is filled; otherwise the addresses would be
        // set on an object the session does not hold.
        info = std::make_shared<UserBaseInfo>();
        session.setBaseInfo(info);
    }
    info->setImg(img);
    info->setImg_thumbnail(thumbnail);
    // The home screen and this tab then show the new picture without downloading it.
    WebImageManager::shared().storeImage(edited, QUrl(thumbnail));
    // Both addresses get the same full-size square; no reduced copy is made for the thumbnail.
    WebImageManager::shared().storeImage(edited, QUrl(img));
    // Comes after both addresses are set, so that the saved session names the new avatar.
    BaseUser::saveBaseUser();
    return true;
}

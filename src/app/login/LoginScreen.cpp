/*
 * Takes the user from the login form to the home screen or the identity chooser. A press enters at
 * LoginBtnClicked, and a successful login goes on through loginReply, baseInfoReply and
 * identitiesReply, where the answer to one request starts the next and its data is stored in the
 * shared BaseUser session. A ticket handed along that chain keeps m_chainRunning set, and
 * m_leftForNextScreen takes over once a next screen is opened; either one makes further presses do
 * nothing. viewWillAppear clears the latter and, if the session already has a token and a chosen
 * identity, can go straight to the home screen.
 */
#include "app/login/LoginScreen.h"

#include "app/AppLog.h"
#include "app/home/HomeScreen.h"
#include "app/login/AuthorizationScreen.h"
#include "app/login/LoginImages.h"
#include "app/login/LoginRequests.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PhoneDialer.h"
#include "platform/Storyboard.h"
#include "platform/UserDefaults.h"
#include "session/PermissionRequests.h"
#include "ui/Theme.h"
#include "uicore/AlertPresenter.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace
{

const QString kUserNameKey = QStringLiteral("username");
// The name of the notification posted at the end of identitiesReply; unlike kUserNameKey it is not
// a user defaults key.
const QString kRegisterDeviceKey = QStringLiteral("registerDeviceForPUSHNotificationKey");
const QString kGotoParentMainVC = QStringLiteral("gotoParentMainVC");
const QString kGotoUserIdentityVC = QStringLiteral("gotoUserIdentityVC");
const QString kGotoAuthVC = QStringLiteral("gotoAuthVC");
// The register button and the forgotten-password entry lead to these.
const QString kGotoRegistVC = QStringLiteral("gotoRegistVC");
const QString kGotoForgetPwdVC = QStringLiteral("gotoForgetPwdVC");

const QString kServicePhone = QStringLiteral("400-820-1234");
const QString kDefaultWebRoot = QStringLiteral("http://www.lumapost.net");

// The user_type values told apart here: viewWillAppear resumes a session for these three,
// getPermission loads rights for the first two, and sortUserIdentity moves the third to the end.
constexpr int kTeacher = 0;
constexpr int kParent = 1;
constexpr int kOrdinaryUser = 4;

// The one changeable copy behind webRootURL and setWebRootURL, returned by reference so that the
// setter can assign through it.
QString& webRoot()
{
    static QString root = kDefaultWebRoot;
    return root;
}

const char* const kWhiteBorder = "border: 1px solid white; border-radius: 5px;";

} // namespace

LoginScreen::LoginScreen(QWidget* parent) : ViewController(parent)
{
    setObjectName(QStringLiteral("LoginViewController"));
    // Each segue ties an identifier used with performSegue to a storyboard and a scene name. A
    // screen that needs data before it shows gets it in prepareForSegue.
    addSegue(kGotoParentMainVC, {QStringLiteral("Main"), QStringLiteral("MainVC")});
    addSegue(kGotoUserIdentityVC,
             {QStringLiteral("Main"), QStringLiteral("UserIdentityChooseViewController")});
    addSegue(kGotoAuthVC,
             {QStringLiteral("Main"), QStringLiteral("CGAuthorizationViewController")});
    addSegue(kGotoRegistVC, {QStringLiteral("Main"), QStringLiteral("RegistViewController")});
    addSegue(kGotoForgetPwdVC,
             {QStringLiteral("Main"), QStringLiteral("ForgetPasswordViewController")});

    // The form, laid out for a 375 x 667 phone screen.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(30, 0, 30, 16);
    column->setSpacing(0);
    // The spare height is split 5 to 6 around the form, which puts it a little above the middle:
    // of 110 spare pixels, 50 go above and 60 below.
    column->addStretch(5);

    m_inputBackView = new QWidget(this);
    m_inputBackView->setObjectName(QStringLiteral("inputBackView"));
    // A plain QWidget needs this attribute to paint the style sheet border that setupUI gives it.
    m_inputBackView->setAttribute(Qt::WA_StyledBackground);
    // The content takes 99 of these pixels: two fields of 48, a separator of 1, and a margin of 1
    // at the top and the bottom that keeps the fields off the border.
    m_inputBackView->setFixedHeight(100);
    auto* fields = new QVBoxLayout(m_inputBackView);
    fields->setContentsMargins(1, 1, 1, 1);
    fields->setSpacing(0);
    const auto makeField = [this](const QString& name, const QString& placeholder) {
        auto* field = new QLineEdit(m_inputBackView);
        field->setObjectName(name);
        field->setPlaceholderText(placeholder);
        field->setFixedHeight(48);
        field->setFrame(false);
        field->setStyleSheet(QStringLiteral(
            "QLineEdit { background: transparent; color: white; font-size: 16px; border: none; }"));
        return field;
    };
    m_userNameTextField =
        makeField(QStringLiteral("userNameTextField"), QStringLiteral("手机号/用户名/邮箱"));
    m_pwdTextField = makeField(QStringLiteral("pwdTextField"), QStringLiteral("密码"));
    m_pwdTextField->setEchoMode(QLineEdit::Password);
    auto* separator = new QWidget(m_inputBackView);
    separator->setFixedHeight(1);
    separator->setStyleSheet(QStringLiteral("background: white;"));
    fields->addWidget(m_userNameTextField);
    fields->addWidget(separator);
    fields->addWidget(m_pwdTextField);
    column->addWidget(m_inputBackView);
    column->addSpacing(24);

    m_LoginBtn = new QPushButton(QStringLiteral("登录"), this);
    m_LoginBtn->setObjectName(QStringLiteral("LoginBtn"));
    m_LoginBtn->setFixedHeight(44);
    column->addWidget(m_LoginBtn);
    column->addSpacing(16);

    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    m_registeBtn = new QPushButton(QStringLiteral("注册"), this);
    m_registeBtn->setObjectName(QStringLiteral("registeBtn"));
    m_freeExperienceBtn = new QPushButton(QStringLiteral("免费体验"), this);
    m_freeExperienceBtn->setObjectName(QStringLiteral("freeExperienceBtn"));
    for (QPushButton* b : {m_registeBtn, m_freeExperienceBtn}) {
        b->setFixedHeight(40);
        row->addWidget(b);
    }
    column->addLayout(row);
    column->addSpacing(8);

    m_forgetPwdBtn = new QPushButton(QStringLiteral("忘记密码？"), this);
    m_forgetPwdBtn->setObjectName(QStringLiteral("forgetPwdBtn"));
    m_forgetPwdBtn->setFlat(true);
    m_forgetPwdBtn->setStyleSheet(
        QStringLiteral("QPushButton { color: white; border: none; font-size: 13px; }"));
    column->addWidget(m_forgetPwdBtn, 0, Qt::AlignRight);
    column->addStretch(6);

    m_versionLbl = new QLabel(this);
    m_versionLbl->setObjectName(QStringLiteral("versionLbl"));
    m_telLabel = new QLabel(kServicePhone, this);
    m_telLabel->setObjectName(QStringLiteral("telLabel"));
    for (QLabel* l : {m_versionLbl, m_telLabel}) {
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: white; font-size: 12px;"));
        column->addWidget(l);
    }

    setTabOrder(m_userNameTextField, m_pwdTextField);
    setTabOrder(m_pwdTextField, m_LoginBtn);

    connect(m_LoginBtn, &QPushButton::clicked, this, [this] { LoginBtnClicked(m_LoginBtn); });
    connect(m_freeExperienceBtn, &QPushButton::clicked, this,
            [this] { freeExperienceBtnClicked(m_freeExperienceBtn); });
    connect(m_registeBtn, &QPushButton::clicked, this, [this] { performSegue(kGotoRegistVC); });
    connect(m_forgetPwdBtn, &QPushButton::clicked, this,
            [this] { performSegue(kGotoForgetPwdVC); });
    connect(m_userNameTextField, &QLineEdit::returnPressed, this,
            [this] { textFieldShouldReturn(m_userNameTextField); });
    connect(m_pwdTextField, &QLineEdit::returnPressed, this,
            [this] { textFieldShouldReturn(m_pwdTextField); });
}

void LoginScreen::viewDidLoad()
{
    m_isFreeExperience = false;
    setupUI();
    getVersion();
}

void LoginScreen::getVersion()
{
    m_versionLbl->setText(QStringLiteral("版本号：%1").arg(QCoreApplication::applicationVersion()));
}

// Meant to run once per screen, after the constructor has built the widgets: each addAction call
// adds another icon, so a second run would show the icons twice.
void LoginScreen::setupUI()
{
    // The selector uses the object name set in the constructor, so the border applies to the box
    // alone and does not reach the widgets inside it.
    m_inputBackView->setStyleSheet(QStringLiteral("#inputBackView { %1 }").arg(kWhiteBorder));
    m_LoginBtn->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: rgb(35,164,185); border: none; "
                       "border-radius: 5px; font-size: 17px; }"
                       "QPushButton:pressed { background: rgb(220,240,244); }"));
    for (QPushButton* b : {m_registeBtn, m_freeExperienceBtn}) {
        b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: white; "
                                        "font-size: 15px; %1 }"
                                        "QPushButton:pressed { background: rgba(255,255,255,40); }")
                             .arg(kWhiteBorder));
    }
    m_userNameTextField->addAction(QIcon(loginImage(QStringLiteral("Login_User"))),
                                   QLineEdit::LeadingPosition);
    m_pwdTextField->addAction(QIcon(loginImage(QStringLiteral("Login_lock"))),
                              QLineEdit::LeadingPosition);
    m_telLabel->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so eventFilter catches the mouse release on the number
    // instead.
    m_telLabel->installEventFilter(this);
}

// Runs at each appearance, not just the first. Coming back here with a token and a chosen identity
// still in the session therefore opens the home screen again, so both must not remain if the form
// is to stay.
void LoginScreen::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Lets the login button work again after a return from the screen a login had opened.
    m_leftForNextScreen = false;
    if (NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(true, animated);
    }
    m_pwdTextField->setText(QString());
    m_userNameTextField->setText(UserDefaults::standardUserDefaults().stringForKey(kUserNameKey));

    // The automatic login: only a session with a token and a chosen identity resumes.
    BaseUser& user = BaseUser::shareInstance();
    if (user.tokenText().isEmpty() || !user.selectedIndexPath()) {
        return;
    }
    // Called before the identity is checked because getPermission makes that check itself and does
    // nothing without one.
    getPermission();
    const std::shared_ptr<UserIdentity> identity = user.userIdentity();
    if (!identity) {
        return;
    }
    const QVariant type = identity->user_type();
    // An invalid QVariant also converts to 0, the value of kTeacher, so the test below asks for
    // validity as well; without it an identity that has no type would be taken for a teacher.
    const int userType = type.toInt();
    // Students and agents have no home screen: such a session stays on the form, where a
    // new login replaces it.
    if (type.isValid() &&
        (userType == kTeacher || userType == kParent || userType == kOrdinaryUser)) {
        pushHomeScreen(identity);
    } else {
        LPLOG(lcApp) << "自动登录：身份类型" << type << "没有主页，停在登录页";
    }
}

// Builds the home screen by scene name and gives it the identity directly, since this path uses no
// segue and so does not pass through prepareForSegue. The push is not animated.
void LoginScreen::pushHomeScreen(const std::shared_ptr<UserIdentity>& identity)
{
    ViewController* home =
        Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("MainVC"));
    if (!home) {
        return;
    }
    if (auto* parentMain = qobject_cast<HomeScreen*>(home)) {
        parentMain->setUserIdentity(identity);
    }
    if (NavigationController* nav = navigationController()) {
        nav->pushViewController(home, false);
    } else {
        // Without a navigation controller nobody takes the new screen over, so it is freed here.
        delete home;
    }
}

// Works on the session's current identity, so that must be selected before the call. A missing
// identity, an invalid type or any type other than teacher and parent sends no request.
void LoginScreen::getPermission()
{
    const std::shared_ptr<UserIdentity> identity = BaseUser::shareInstance().userIdentity();
    if (!identity || !identity->user_type().isValid()) {
        return;
    }
    switch (identity->user_type().toInt()) {
    case kTeacher:
        // No owner and an empty block are passed, so nothing on this screen waits for the answer.
        PermissionRequests::TeacherGetPermissionWithBlock(nullptr, {});
        break;
    case kParent:
        PermissionRequests::parentGetPermissionWithBlock(nullptr, {});
        break;
    default:
        break;
    }
}

// The first matching test wins, so their order matters. "lina@mail" gives 2 for its @,
// "abcdefghijk" gives 1 although it also has 11 characters, "13800000000" gives 3 by its length,
// and "abc" falls through to 0.
int LoginScreen::loginType(const QString& userName)
{
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]{6,16}$"));
    if (userName.contains(QLatin1Char('@'))) {
        return 2;
    }
    if (letters.match(userName).hasMatch()) {
        return 1;
    }
    if (userName.size() == 11) {
        return 3;
    }
    return 0;
}

QString LoginScreen::freeExperienceUser()
{
    return QStringLiteral("9999999");
}

QString LoginScreen::freeExperiencePassword()
{
    return QStringLiteral("123456");
}

QString LoginScreen::webRootURL()
{
    return webRoot();
}

void LoginScreen::setWebRootURL(const QString& url)
{
    webRoot() = url;
}

// Raises the flag that LoginBtnClicked reads and lowers again within the same call, so the demo
// choice applies to this press alone.
void LoginScreen::freeExperienceBtnClicked(QObject* sender)
{
    Q_UNUSED(sender)
    m_isCilckFreeExperienceBtn = true;
    LoginBtnClicked(m_LoginBtn);
}

void LoginScreen::LoginBtnClicked(QObject* sender)
{
    Q_UNUSED(sender)
    if (m_chainRunning || m_leftForNextScreen) {
        // The demo flag must be dropped with the ignored press; left set, it would turn the next
        // ordinary login into a demo login.
        m_isCilckFreeExperienceBtn = false;
        return;
    }
    // Kept for the whole chain, because identitiesReply needs to know much later which kind of
    // login this was, when the button's own flag has long been cleared.
    m_isFreeExperience = m_isCilckFreeExperienceBtn;
    QString user;
    QString password;
    int type = 0;
    if (m_isFreeExperience) {
        user = freeExperienceUser();
        password = freeExperiencePassword();
    } else {
        user = m_userNameTextField->text();
        password = m_pwdTextField->text();
        if (user.isEmpty()) {
            AlertPresenter::shareInstance().showMessage(QStringLiteral("请输入手机号！"));
            return;
        }
        if (password.isEmpty()) {
            AlertPresenter::shareInstance().showMessage(QStringLiteral("请输入密码！"));
            return;
        }
        // The demo login skips this and sends type 0.
        type = loginType(user);
    }
    // The ticket is created only here, after the empty-field checks, so a press that fails them
    // does not block the next one. If the answer holds no value, the block just lets go of the
    // ticket and the form can be used again.
    LoginRequests::login(
        this, user, password, type,
        [this, ticket = chainTicket()](const Result<LoginRequests::LoginAnswer>& answer) {
            if (answer.value) {
                loginReply(*answer.value, ticket);
            }
        });
    m_isCilckFreeExperienceBtn = false;
}

// Marks the chain as running and returns the object whose release ends it. Each step captures a
// copy of the ticket in the block of its next request, so a step that returns early ends the chain
// without any code of its own.
std::shared_ptr<void> LoginScreen::chainTicket()
{
    m_chainRunning = true;
    // The steps' blocks may be let go of on a request worker: the end is told on the main
    // thread, and only to a screen that is still there.
    QPointer<LoginScreen> self(this);
    // The pointer is null on purpose: a shared_ptr runs its custom deleter when the last copy
    // goes, even with nothing to delete.
    return std::shared_ptr<void>(nullptr, [self](void*) {
        // Posted to the application object and not to the screen, which may already be destroyed;
        // the QPointer is tested only once the call runs on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self) {
                    self->m_chainRunning = false;
                }
            },
            Qt::QueuedConnection);
    });
}

void LoginScreen::loginReply(const LoginRequests::LoginAnswer& answer,
                             const std::shared_ptr<void>& ticket)
{
    using Outcome = LoginRequests::LoginAnswer::Outcome;
    // This outcome leaves the session untouched: nothing is saved and no further request is sent.
    // The address travels as the segue's sender to prepareForSegue.
    if (answer.outcome == Outcome::AuthorizationRequired) {
        m_leftForNextScreen = true;
        performSegue(kGotoAuthVC, answer.url);
        return;
    }
    if (answer.outcome == Outcome::Refused) {
        AlertPresenter::shareInstance().showMessage(answer.message);
        // Returning without a new request releases the ticket, so the user can correct the entry
        // and try again.
        return;
    }
    BaseUser& user = BaseUser::shareInstance();
    user.setResText(answer.uid);
    user.setTokenText(answer.token);
    user.setUrlText(answer.url);
    BaseUser::saveBaseUser();
    // Kept in a member because baseInfoReply needs the id for the identities request and does not
    // receive it as an argument.
    m_loginRes = answer.uid;

    LoginRequests::requestBaseInfo(
        this, answer.uid, [this, ticket](const Result<std::shared_ptr<UserBaseInfo>>& info) {
            if (info.value) {
                baseInfoReply(*info.value, ticket);
            }
        });
}

// Fills in default pictures only where the service sent none. It changes the received object
// itself, and does so before the session stores and saves it, so later readers find a picture path
// in both fields.
void LoginScreen::baseInfoReply(const std::shared_ptr<UserBaseInfo>& info,
                                const std::shared_ptr<void>& ticket)
{
    if (info->img().isEmpty()) {
        info->setImg(webRootURL() + QStringLiteral("/images/Avatar/user_thum_img"));
    }
    if (info->img_thumbnail().isEmpty()) {
        info->setImg_thumbnail(webRootURL() +
                               QStringLiteral("/images/Avatar/user_thum_img_thumbnail"));
    }
    BaseUser::shareInstance().setBaseInfo(info);
    BaseUser::saveBaseUser();

    // The last step only holds the ticket: the chain has ended when it lets go.
    LoginRequests::requestIdentities(
        this, m_loginRes, [this, ticket](const Result<BaseUser::IdentityList>& identities) {
            if (identities.value) {
                identitiesReply(*identities.value);
            }
        });
}

// The last step of the chain. Exactly one identity is selected at once and leads to the home
// screen; several, or an empty list, lead to the chooser.
void LoginScreen::identitiesReply(const BaseUser::IdentityList& received)
{
    const BaseUser::IdentityList identities = sortUserIdentity(received);
    // The demo name is not remembered, so the form keeps offering the user's own name at its next
    // appearance.
    if (!m_isFreeExperience) {
        UserDefaults::standardUserDefaults().setObject(m_userNameTextField->text(), kUserNameKey);
    }
    BaseUser& user = BaseUser::shareInstance();
    user.setIsFreeExperience(m_isFreeExperience);
    user.setUserIndentityArr(identities);
    BaseUser::saveBaseUser();
    // Cleared only after the session has taken the value over.
    m_isFreeExperience = false;

    // Set before the segue, since the ticket is released soon after this step and m_chainRunning
    // then no longer holds back presses during the transition.
    m_leftForNextScreen = true;
    if (identities.size() == 1) {
        // The list was stored above in sorted order, so row 0 is its only entry. The selection and
        // the removal of the former rights come before getPermission, which works on the selected
        // identity.
        user.setSelectedIndexPath(IndexPath{0, 0});
        user.setPermissionModel(nullptr);
        BaseUser::saveBaseUser();
        // The rights of the only identity load now, as they do after choosing among several;
        // otherwise the user's first tap on any tile only says they are still loading.
        getPermission();
        performSegue(kGotoParentMainVC);
    } else {
        performSegue(kGotoUserIdentityVC);
    }
    NotificationCenter::defaultCenter().postNotification(kRegisterDeviceKey);
}

// Splits the list in two and joins the parts again, which keeps the received order within each.
// Types 4, 0, 4, 1 become 0, 1, 4, 4. A null entry or one without a valid type stays in the first
// group.
BaseUser::IdentityList LoginScreen::sortUserIdentity(const BaseUser::IdentityList& identities)
{
    BaseUser::IdentityList first;
    BaseUser::IdentityList ordinary;
    for (const std::shared_ptr<UserIdentity>& identity : identities) {
        const QVariant type = identity ? identity->user_type() : QVariant();
        (type.isValid() && type.toInt() == kOrdinaryUser ? ordinary : first).append(identity);
    }
    return first + ordinary;
}

// The destination's class decides what it receives: the authorization screen takes the address
// sent along by loginReply, the home screen the identity that identitiesReply has just selected.
// Other destinations get nothing.
void LoginScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    if (auto* auth = qobject_cast<AuthorizationScreen*>(segue.destination)) {
        auth->setUrlStr(sender.toString());
    } else if (auto* home = qobject_cast<HomeScreen*>(segue.destination)) {
        home->setUserIdentity(BaseUser::shareInstance().userIdentity());
    }
}

// Return in the name field moves on to the password, and Return there submits the form just as the
// button does, with the same guards against a second login.
bool LoginScreen::textFieldShouldReturn(QLineEdit* textField)
{
    if (textField == m_userNameTextField) {
        m_pwdTextField->setFocus(Qt::TabFocusReason);
    } else if (textField == m_pwdTextField) {
        endEditing(true);
        LoginBtnClicked(m_LoginBtn);
    }
    return true;
}

void LoginScreen::makePhoneCall(QLabel* label)
{
    // Calls the way every other screen does: a desktop cannot dial, so the number is copied
    // and shown for the user to dial on a phone.
    PhoneDialer::dial(label->text(), window());
}

void LoginScreen::mousePressEvent(QMouseEvent* event)
{
    endEditing(true);
    ViewController::mousePressEvent(event);
}

// Acts on the release over the phone label and consumes it; other events go on to the base class.
bool LoginScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_telLabel && event->type() == QEvent::MouseButtonRelease) {
        makePhoneCall(m_telLabel);
        return true;
    }
    return ViewController::eventFilter(watched, event);
}

// Fills the screen with a vertical gradient behind the form. Its end point is in pixels, so it is
// built from the current height at each paint and follows a resize.
void LoginScreen::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, Theme::kButton);
    background.setColorAt(1, QColor(22, 120, 150));
    painter.fillRect(rect(), background);
}

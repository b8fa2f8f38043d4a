#pragma once
// The first screen: resumes a saved login (the automatic login) or logs in with a user name
// and password, or into the demo account, through the chain login, base information,
// identities, saving the session after each step; then opens the home screen or the
// identity chooser.
#include "app/login/LoginRequests.h"
#include "platform/ViewController.h"
#include "session/BaseUser.h"

#include <QPointer>
#include <QVariantMap>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class LoginScreen : public ViewController
{
    Q_OBJECT
public:
    explicit LoginScreen(QWidget* parent = nullptr);

    // The outlets (object names as the members).
    QWidget* inputBackView() const { return m_inputBackView; }
    QLineEdit* userNameTextField() const { return m_userNameTextField; }
    QLineEdit* pwdTextField() const { return m_pwdTextField; }
    QPushButton* LoginBtn() const { return m_LoginBtn; }
    QPushButton* registeBtn() const { return m_registeBtn; }
    QPushButton* freeExperienceBtn() const { return m_freeExperienceBtn; }
    QLabel* versionLbl() const { return m_versionLbl; }
    QLabel* telLabel() const { return m_telLabel; }

    bool isFreeExperience() const { return m_isFreeExperience; }
    bool isCilckFreeExperienceBtn() const { return m_isCilckFreeExperienceBtn; }

    void getVersion();
    void setupUI();
    void LoginBtnClicked(QObject* sender);
    void freeExperienceBtnClicked(QObject* sender);
    // Ordinary-user identities (type 4) last, each group in the order received.
    static BaseUser::IdentityList sortUserIdentity(const BaseUser::IdentityList& identities);
    // Loads the current identity's feature rights (teachers and parents only).
    void getPermission();
    bool textFieldShouldReturn(QLineEdit* textField);
    void makePhoneCall(QLabel* label);

    // The "login_type" sent for a user name: 2 e-mail, 1 letters only, 3 phone number, else 0.
    static int loginType(const QString& userName);
    // The demo account, supplied by the service operator.
    static QString freeExperienceUser();
    static QString freeExperiencePassword();
    // The web host's root, before the default avatar paths.
    static QString webRootURL();
    static void setWebRootURL(const QString& url);

    bool shouldAutorotate() const override { return false; }
    InterfaceOrientationMask supportedInterfaceOrientations() const override
    {
        return InterfaceOrientationPortrait;
    }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    // touchesBegan: a tap outside the fields closes the keyboard.
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A token held by every step of a login's chain; when the last step lets go of it, answered
    // or dropped unanswered (a cancelled request), the chain has ended.
    std::shared_ptr<void> chainTicket();
    void loginReply(const LoginRequests::LoginAnswer& answer, const std::shared_ptr<void>& ticket);
    void baseInfoReply(const std::shared_ptr<UserBaseInfo>& info,
                       const std::shared_ptr<void>& ticket);
    void identitiesReply(const BaseUser::IdentityList& received);
    // The automatic login's step for identities that have a home screen.
    void pushHomeScreen(const std::shared_ptr<UserIdentity>& identity);

    QWidget* m_inputBackView = nullptr;
    QLineEdit* m_userNameTextField = nullptr;
    QLineEdit* m_pwdTextField = nullptr;
    QPushButton* m_LoginBtn = nullptr;
    QPushButton* m_registeBtn = nullptr;
    QPushButton* m_freeExperienceBtn = nullptr;
    QPushButton* m_forgetPwdBtn = nullptr;
    QLabel* m_versionLbl = nullptr;
    QLabel* m_telLabel = nullptr;
    bool m_isFreeExperience = false;
    bool m_isCilckFreeExperienceBtn = false;
    // One login at a time: a press while a chain runs, or once it has opened the next screen
    // and until this screen shows again, sends nothing (a double click, a press during the
    // push).
    bool m_chainRunning = false;
    bool m_leftForNextScreen = false;
    // The login reply's "res" as received, sent on as "uid" by the next two steps.
    QVariant m_loginRes;
};

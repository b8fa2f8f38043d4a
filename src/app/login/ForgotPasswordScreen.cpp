/*
 * Lets a user with a forgotten password prove the phone number before choosing a new password. It
 * reuses the registration screen's fields and code check, keeps the account id from the answer,
 * and passes it on when the segue to the password screen is prepared.
 */
#include "app/login/ForgotPasswordScreen.h"

#include "app/login/LoginImages.h"
#include "app/login/NewPasswordScreen.h"
#include "platform/BarButtonItem.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "uicore/AlertPresenter.h"

#include <QLineEdit>

ForgotPasswordScreen::ForgotPasswordScreen(QWidget* parent) : RegistrationScreen(parent) {}

void ForgotPasswordScreen::viewWillAppear(bool animated)
{
    RegistrationScreen::viewWillAppear(animated);
    setTitle(QStringLiteral("忘记密码"));
    // The item keeps its button between appearances; without this test each return to the screen
    // would build another.
    if (!navigationItem()->leftBarButtonItem()) {
        auto* back = new Button;
        back->setObjectName(QStringLiteral("leftBarButton"));
        back->setFixedSize(45, 40);
        back->setImage(loginImage(QStringLiteral("All_back_button")));
        connect(back, &Button::clicked, this, [this] { leftItemCLicked(); });
        navigationItem()->setLeftBarButtonItem(new BarButtonItem(back));
    }
}

void ForgotPasswordScreen::leftItemCLicked()
{
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

void ForgotPasswordScreen::nextStepBtnClicked()
{
    // Either input failing is enough to stop, and both cases share one message, so the user is not
    // told which was wrong.
    if (!isPhoneNumber(phoneNumLabel()->text()) || authCodeLabel()->text().size() != 4) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("手机号码或验证码不正确"),
                                                    QStringLiteral("确定"));
        return;
    }
    sendCodeCheck([this](const std::optional<LoginRequests::CodeAnswer>& answer) {
        // An empty answer leaves m_uid as it was but is still passed on to handleAuthCode.
        if (answer) {
            m_uid = answer->uid;
        }
        handleAuthCode(answer, QStringLiteral("gotoInputPWD"));
    });
}

void ForgotPasswordScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    // For a destination of another kind the cast gives null, and nothing is handed over.
    Q_UNUSED(sender)
    if (auto* next = qobject_cast<NewPasswordScreen*>(segue.destination)) {
        next->setInputPWDType(1);
        next->setUid(m_uid);
    }
}

/*
 * Runs the registration flow for a forgotten password. A valid number and code go out through
 * sendCodeCheck; its answer leaves the account id in m_uid, and prepareForSegue hands that id to
 * the password screen.
 */
#include "app/login/ForgetPasswordViewController.h"

#include "app/login/InputPasswordViewController.h"
#include "app/login/LoginImages.h"
#include "platform/BarButtonItem.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "uicore/XZAlertView.h"

#include <QLineEdit>

ForgetPasswordViewController::ForgetPasswordViewController(QWidget* parent)
    : RegistViewController(parent)
{
}

void ForgetPasswordViewController::viewWillAppear(bool animated)
{
    RegistViewController::viewWillAppear(animated);
    setTitle(QStringLiteral("忘记密码"));
    // This runs at each appearance, so the button is made only while the item has none.
    if (!navigationItem()->leftBarButtonItem()) {
        auto* back = new Button;
        back->setObjectName(QStringLiteral("leftBarButton"));
        back->setFixedSize(45, 40);
        back->setImage(loginImage(QStringLiteral("All_back_button")));
        connect(back, &Button::clicked, this, [this] { leftItemCLicked(); });
        navigationItem()->setLeftBarButtonItem(new BarButtonItem(back));
    }
}

void ForgetPasswordViewController::leftItemCLicked()
{
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

void ForgetPasswordViewController::nextStepBtnClicked()
{
    // Only the length of the code is checked here: 3 or 5 characters end in the alert, and nothing
    // is sent.
    if (!isPhoneNumber(phoneNumLabel()->text()) || authCodeLabel()->text().size() != 4) {
        XZAlertView::shareInstance().showMessage(QStringLiteral("手机号码或验证码不正确"),
                                                 QStringLiteral("确定"));
        return;
    }
    sendCodeCheck([this](const std::optional<LoginRequest::CodeAnswer>& answer) {
        // The id is stored before handleAuthCode gets the segue's name, because prepareForSegue
        // reads it. Without an answer m_uid keeps its earlier value.
        if (answer) {
            m_uid = answer->uid;
        }
        handleAuthCode(answer, QStringLiteral("gotoInputPWD"));
    });
}

void ForgetPasswordViewController::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    Q_UNUSED(sender)
    if (auto* next = qobject_cast<InputPasswordViewController*>(segue.destination)) {
        next->setInputPWDType(1);
        next->setUid(m_uid);
    }
}

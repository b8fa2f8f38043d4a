#pragma once
// Registration, first step: the phone number, an SMS code asked for (3/5) with a 90-second
// countdown, and the code checked by the service (3/6) before the password screen.
#include "app/login/LoginRequests.h"
#include "platform/ViewController.h"

#include <QPointer>
#include <QVariantMap>
#include <optional>

class Button;
class QLineEdit;
class QPushButton;
class QLabel;
class Timer;

class RegistrationScreen : public ViewController
{
    Q_OBJECT
public:
    static constexpr int kCountDownSeconds = 90;

    explicit RegistrationScreen(QWidget* parent = nullptr);

    QLineEdit* phoneNumLabel() const { return m_phoneNumLabel; }
    QLineEdit* authCodeLabel() const { return m_authCodeLabel; }
    Button* getAuthCodeBtn() const { return m_getAuthCodeBtn; }
    QPushButton* nextStepBtn() const { return m_nextStepBtn; }
    int countDownNum() const { return m_countDownNum; }

    virtual void setupUI();
    void hideKeyboard();
    virtual void getAuthCodeAction(QObject* sender);
    void countDown(Timer* timer);
    virtual void nextStepBtnClicked();
    // Shows the result of 3/5 (no segue) or 3/6 (with the segue to take on success).
    void handleAuthCode(const std::optional<LoginRequests::CodeAnswer>& answer,
                        const QString& segueID);

    // "^1[3|4|5|7|8]\d{9}$": the phone numbers the service takes.
    static bool isPhoneNumber(const QString& text);
    // The message for a result code of 3/5 and 3/6 other than 0.
    static QString messageForResult(int res);
    // The platform's modal alert: "提示", message, "确定".
    static void showAlertViewWithMessage(const QString& message);

    bool shouldAutorotate() const override { return false; }
    InterfaceOrientationMask supportedInterfaceOrientations() const override
    {
        return InterfaceOrientationPortrait;
    }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // 0 registration, 1 password reset.
    virtual int authCodeType() const { return 0; }
    // Sends 3/6 and hands the reply on.
    void
    sendCodeCheck(std::function<void(const std::optional<LoginRequests::CodeAnswer>&)> onReply);
    // Centres button as the next and confirm buttons are: 50 high, 10 in from each side.
    static void placeCentredButton(QPushButton* button, const QSize& bounds);
    static QPushButton* makeCentredButton(const QString& title, QWidget* parent);

private:
    QLineEdit* m_phoneNumLabel = nullptr;
    QLineEdit* m_authCodeLabel = nullptr;
    Button* m_getAuthCodeBtn = nullptr;
    QPushButton* m_nextStepBtn = nullptr;
    QPointer<Timer> m_timer;
    int m_countDownNum = 0;
};

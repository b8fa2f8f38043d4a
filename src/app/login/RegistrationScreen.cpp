/*
 * Takes the phone number and its code through two requests that end in the same handler. The
 * get-code press checks the number, sends the request and starts a countdown that keeps the button
 * disabled; the next press checks both fields and has the code verified. Both replies arrive in
 * handleAuthCode, where the segue id decides what an accepted answer means: empty for a code just
 * sent, kGotoInputPWD for a code that was right. On the way to the password screen,
 * prepareForSegue hands over the number. Subclasses can change the flow through the virtual steps
 * and authCodeType, which goes out with both requests.
 */
#include "app/login/RegistrationScreen.h"

#include "app/login/LoginImages.h"
#include "app/login/LoginRequests.h"
#include "app/login/NewPasswordScreen.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/Timer.h"
#include "ui/Theme.h"
#include "uicore/AlertPresenter.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <iterator>

namespace
{

const QString kGotoInputPWD = QStringLiteral("gotoInputPWD");
const QString kOk = QStringLiteral("确定");
const QString kGetCodeTitle = QStringLiteral("获取验证码");
// %1 takes the seconds left; countDown fills it in again on each tick.
const QString kCountDownTitle = QStringLiteral("%1秒后自动获取");
constexpr int kCodeTitleInset = 6;

// The get-code button: its countdown title stands at the right, clear of the background's
// rounded corner, where the white title would vanish on the page.
class CodeButton final : public Button
{
public:
    using Button::Button;
    void keepTitleClearOfTheRightEdge()
    {
        // Stays set once the first countdown has begun, so the title keeps to the right after the
        // button is enabled again.
        m_rightAligned = true;
        update();
    }

protected:
    QRect titleRectForContentRect(const QRect& contentRect) const override
    {
        if (!m_rightAligned) {
            return {}; // centred, as every button
        }
        const QRect room = contentRect.adjusted(0, 0, -kCodeTitleInset, 0);
        // A pixel to spare either side: the drawing shortens a title that only just fits.
        const int width =
            std::min(QFontMetrics(font()).horizontalAdvance(currentTitle()) + 2, room.width());
        // QRect::right() is left + width - 1, hence the + 1. With a content rect 110 wide starting
        // at 0, room is 104 wide and its right() is 103; a title of 78 plus the 2 spare gives x =
        // 103 + 1 - 80 = 24, so it covers 24 to 103 and leaves 6 pixels free.
        return QRect(room.right() + 1 - width, room.top(), width, room.height());
    }

private:
    bool m_rightAligned = false;
};

QWidget* formRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(QStringLiteral("background: white;"));
    row->setFixedHeight(50);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(15, 0, 10, 0);
    return row;
}

// Expects a row that already has its layout, as formRow makes it: row->layout() is used without a
// check. Fields and the code button stand in the order they are added.
QLineEdit* formField(QWidget* row, const QString& name, const QString& placeholder)
{
    auto* field = new QLineEdit(row);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("QLineEdit { border: none; font-size: 15px; }"));
    row->layout()->addWidget(field);
    return field;
}

} // namespace

RegistrationScreen::RegistrationScreen(QWidget* parent) : ViewController(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Theme::kBackground);
    setPalette(p);
    // The id must be the one nextStepBtnClicked passes on, since performSegue is given nothing
    // else to find the password screen by.
    addSegue(kGotoInputPWD,
             {QStringLiteral("Main"), QStringLiteral("InputPasswordViewController")});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    // The one pixel between the white rows lets the page's background through as a dividing line.
    column->setSpacing(1);
    QWidget* phoneRow = formRow(this);
    m_phoneNumLabel =
        formField(phoneRow, QStringLiteral("phoneNumLabel"), QStringLiteral("请输入手机号码"));
    // A hint to on-screen keyboards, not a filter: other characters can still be typed or pasted,
    // so both actions check the number themselves.
    m_phoneNumLabel->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    QWidget* codeRow = formRow(this);
    m_authCodeLabel =
        formField(codeRow, QStringLiteral("authCodeLabel"), QStringLiteral("请输入验证码"));
    m_getAuthCodeBtn = new CodeButton(codeRow);
    m_getAuthCodeBtn->setObjectName(QStringLiteral("getAuthCodeBtn"));
    m_getAuthCodeBtn->setFixedSize(110, 34);
    m_getAuthCodeBtn->setTitle(kGetCodeTitle);
    codeRow->layout()->addWidget(m_getAuthCodeBtn);
    column->addWidget(phoneRow);
    column->addWidget(codeRow);
    column->addStretch(1);

    setTabOrder(m_phoneNumLabel, m_authCodeLabel);
    connect(m_getAuthCodeBtn, &Button::clicked, this,
            [this] { getAuthCodeAction(m_getAuthCodeBtn); });
    connect(m_phoneNumLabel, &QLineEdit::returnPressed, this,
            [this] { m_authCodeLabel->setFocus(Qt::TabFocusReason); });
    connect(m_authCodeLabel, &QLineEdit::returnPressed, this, [this] { nextStepBtnClicked(); });
}

void RegistrationScreen::viewDidLoad()
{
    setupUI();
}

void RegistrationScreen::setupUI()
{
    setTitle(QStringLiteral("注册"));
    // A second call must not stack another button over the first; the images and colours below are
    // simply set again.
    if (!m_nextStepBtn) {
        m_nextStepBtn = makeCentredButton(QStringLiteral("下一步"), this);
        m_nextStepBtn->setObjectName(QStringLiteral("nextStepBtn"));
        connect(m_nextStepBtn, &QPushButton::clicked, this, [this] { nextStepBtnClicked(); });
        placeCentredButton(m_nextStepBtn, size());
    }
    const QPixmap background = loginImage(QStringLiteral("comfircode"));
    m_getAuthCodeBtn->setBackgroundImage(background, Button::ControlState::Normal);
    // The button is disabled for the whole countdown, so that state needs the same image and title
    // colour as the normal one.
    m_getAuthCodeBtn->setBackgroundImage(background, Button::ControlState::Disabled);
    m_getAuthCodeBtn->setTitleColor(Qt::white, Button::ControlState::Normal);
    m_getAuthCodeBtn->setTitleColor(Qt::white, Button::ControlState::Disabled);
}

void RegistrationScreen::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    setTitle(QStringLiteral("注册"));
    if (NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false, animated);
    }
}

QPushButton* RegistrationScreen::makeCentredButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: rgb(35,164,185); color: white; border: none; "
                       "border-radius: 5px; font-size: 17px; }"
                       "QPushButton:pressed { background: rgb(28,140,160); }"));
    button->raise();
    return button;
}

// For buttons that stand outside the layout, which therefore have to be placed again at each
// resize. Bounds of 320 by 480 give x 10, y (480 - 50) / 2 = 215, width 300. A null button is
// passed over, because a resize can come before setupUI has made it.
void RegistrationScreen::placeCentredButton(QPushButton* button, const QSize& bounds)
{
    if (button) {
        button->setGeometry(10, (bounds.height() - 50) / 2, bounds.width() - 20, 50);
    }
}

void RegistrationScreen::resizeEvent(QResizeEvent* event)
{
    ViewController::resizeEvent(event);
    placeCentredButton(m_nextStepBtn, size());
}

void RegistrationScreen::mousePressEvent(QMouseEvent* event)
{
    hideKeyboard();
    ViewController::mousePressEvent(event);
}

void RegistrationScreen::hideKeyboard()
{
    endEditing(true);
}

bool RegistrationScreen::isPhoneNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^1[3|4|5|7|8]\\d{9}$"));
    return re.match(text).hasMatch();
}

QString RegistrationScreen::messageForResult(int res)
{
    return LoginRequests::messageForResult(res);
}

void RegistrationScreen::showAlertViewWithMessage(const QString& message)
{
    AlertPresenter::shareInstance().showTitle(QStringLiteral("提示"), message, kOk, QString(),
                                              AlertPresenter::Handler());
}

void RegistrationScreen::getAuthCodeAction(QObject* sender)
{
    Q_UNUSED(sender)
    const QString tel = m_phoneNumLabel->text();
    if (!isPhoneNumber(tel)) {
        showAlertViewWithMessage(QStringLiteral("请输入正确的电话号码"));
        return;
    }
    LoginRequests::requestAuthCode(this, tel, authCodeType(),
                                   [this](const Result<LoginRequests::CodeAnswer>& answer) {
                                       handleAuthCode(answer.value, QString());
                                   });

    // The countdown starts with the request, whatever the service answers.
    m_countDownNum = kCountDownSeconds;
    m_getAuthCodeBtn->setEnabled(false);
    m_getAuthCodeBtn->setTitle(kCountDownTitle.arg(m_countDownNum), Button::ControlState::Disabled);
    m_getAuthCodeBtn->setContentHorizontalAlignment(Qt::AlignRight);
    // The member is held as a plain Button, and CodeButton has no Q_OBJECT of its own, so
    // qobject_cast cannot be used here.
    if (auto* codeButton = dynamic_cast<CodeButton*>(m_getAuthCodeBtn)) {
        codeButton->keepTitleClearOfTheRightEdge();
    }
    QFont small = m_getAuthCodeBtn->font();
    small.setPixelSize(12);
    m_getAuthCodeBtn->setFont(small);
    // The timer of an earlier countdown still belongs to the screen. It is stopped before the new
    // one starts, as two running timers would both lower m_countDownNum and the seconds would go
    // by twice as fast.
    if (m_timer) {
        m_timer->invalidate();
        m_timer->deleteLater();
    }
    // The screen owns the timer, so the countdown lives as long as the screen.
    m_timer = new Timer(
        1000, true, [this] { countDown(m_timer); }, this);
    // Counts once straight away: 90 becomes 89 within the press, and the 89th tick of the timer
    // brings it to 0.
    countDown(m_timer);
}

void RegistrationScreen::countDown(Timer* timer)
{
    --m_countDownNum;
    m_getAuthCodeBtn->setTitle(kCountDownTitle.arg(m_countDownNum), Button::ControlState::Disabled);
    if (m_countDownNum <= 0) {
        m_getAuthCodeBtn->setTitle(kGetCodeTitle, Button::ControlState::Disabled);
        m_getAuthCodeBtn->setEnabled(true);
        if (timer) {
            // Without this the repeating timer would go on to -1 and below. A null timer is
            // allowed and leaves nothing to stop.
            timer->invalidate();
        }
    }
}

// Reads both fields at the moment of the call and passes on just the answer's value, which is
// empty when the request failed; onReply has to deal with that case.
void RegistrationScreen::sendCodeCheck(
    std::function<void(const std::optional<LoginRequests::CodeAnswer>&)> onReply)
{
    LoginRequests::checkAuthCode(
        this, m_phoneNumLabel->text(), authCodeType(), m_authCodeLabel->text(),
        [onReply](const Result<LoginRequests::CodeAnswer>& answer) { onReply(answer.value); });
}

void RegistrationScreen::nextStepBtnClicked()
{
    // For the code, the length alone is looked at here; whether it is the right one is left to the
    // service.
    if (!isPhoneNumber(m_phoneNumLabel->text()) || m_authCodeLabel->text().size() != 4) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("手机号码或验证码不正确"), kOk);
        return;
    }
    sendCodeCheck([this](const std::optional<LoginRequests::CodeAnswer>& answer) {
        handleAuthCode(answer, kGotoInputPWD);
    });
}

void RegistrationScreen::handleAuthCode(const std::optional<LoginRequests::CodeAnswer>& answer,
                                        const QString& segueID)
{
    if (!answer) {
        return; // the request layer has shown the error; the screen stays as it is
    }
    if (!answer->accepted) {
        AlertPresenter::shareInstance().showMessage(answer->refusal, kOk);
    } else if (!segueID.isEmpty()) {
        // Reached with an accepted code check; an accepted code request has an empty id and ends
        // in the message below.
        performSegue(segueID);
    } else {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("验证码已发送"));
    }
}

void RegistrationScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    Q_UNUSED(sender)
    if (auto* next = qobject_cast<NewPasswordScreen*>(segue.destination)) {
        // The password screen's type is left at its default of 0, so it registers an account under
        // this number.
        next->setTelStr(m_phoneNumLabel->text());
    }
}

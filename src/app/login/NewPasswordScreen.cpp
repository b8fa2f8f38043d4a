#include "app/login/NewPasswordScreen.h"

#include "app/login/ForgotPasswordScreen.h"
#include "app/login/LandedPassword.h"
#include "app/login/LoginImages.h"
#include "app/login/LoginRequests.h"
#include "app/login/RegistrationScreen.h"
#include "net/Connector.h"
#include "net/RequestPresenter.h"
#include "platform/BarButtonItem.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "session/BaseUser.h"
#include "ui/PublishLeaveQuestion.h"
#include "ui/Theme.h"
#include "ui/WriteFlowBinding.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace
{

QLineEdit* passwordRow(QWidget* parent, QVBoxLayout* column, const QString& name,
                       const QString& placeholder)
{
    auto* row = new QWidget(parent);
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(QStringLiteral("background: white;"));
    row->setFixedHeight(50);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(15, 0, 10, 0);
    auto* field = new QLineEdit(row);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setEchoMode(QLineEdit::Password);
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("QLineEdit { border: none; font-size: 15px; }"));
    layout->addWidget(field);
    column->addWidget(row);
    return field;
}

// The form is still on its stack: a back has not left it.
bool newFormOnStack(const QPointer<NewPasswordScreen>& screen)
{
    const NavigationController* nav = screen ? screen->navigationController() : nullptr;
    return nav && nav->viewControllers().contains(screen.data());
}

// One digit repeated throughout.
bool isOneDigitRepeated(const QString& password)
{
    static const QRegularExpression re(QStringLiteral("^(\\d)\\1*$"));
    return re.match(password).hasMatch();
}

} // namespace

NewPasswordScreen::NewPasswordScreen(QWidget* parent) : ViewController(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Theme::kBackground);
    setPalette(p);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(1);
    m_passwordLabel =
        passwordRow(this, column, QStringLiteral("passwordLabel"), QStringLiteral("请输入新密码"));
    m_confirmPasswordLabel = passwordRow(this, column, QStringLiteral("confirmPasswordLabel"),
                                         QStringLiteral("请再次输入新密码"));

    // The table's footer.
    auto* footer = new QWidget(this);
    footer->setFixedHeight(50);
    auto* hint = new QLabel(QStringLiteral("   密码应为4-16位字母数字下划线组合"), footer);
    hint->setObjectName(QStringLiteral("footerLabel"));
    // One line, 10 points in from the left: the rule is wider than a 200-point label here, and
    // broken over two lines it no longer reads as one rule.
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(10, 0, 10, 0);
    footerRow->addWidget(hint);
    QFont font = hint->font();
    font.setPixelSize(12);
    hint->setFont(font);
    hint->setStyleSheet(QStringLiteral("color: rgb(137,137,137);"));
    column->addWidget(footer);
    column->addStretch(1);

    setTabOrder(m_passwordLabel, m_confirmPasswordLabel);
    connect(m_passwordLabel, &QLineEdit::returnPressed, this,
            [this] { m_confirmPasswordLabel->setFocus(Qt::TabFocusReason); });
    connect(m_confirmPasswordLabel, &QLineEdit::returnPressed, this,
            [this] { confirmBtnClicked(); });
}

QString NewPasswordScreen::weakPassword()
{
    return QStringLiteral("123456");
}

void NewPasswordScreen::viewDidLoad()
{
    setupUI();
}

void NewPasswordScreen::setupUI()
{
    setTitle(QStringLiteral("密  码"));
    m_confirmBtn = new QPushButton(QStringLiteral("确    定"), this);
    m_confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    m_confirmBtn->setStyleSheet(
        QStringLiteral("QPushButton { background: rgb(35,164,185); color: white; border: none; "
                       "border-radius: 5px; font-size: 17px; }"
                       "QPushButton:pressed { background: rgb(28,140,160); }"));
    m_confirmBtn->setGeometry(10, (height() - 50) / 2, width() - 20, 50);
    m_confirmBtn->show();
    connect(m_confirmBtn, &QPushButton::clicked, this, [this] { confirmBtnClicked(); });

    auto* back = new Button;
    back->setObjectName(QStringLiteral("leftBarButton"));
    back->setFixedSize(45, 40);
    back->setImage(loginImage(QStringLiteral("All_back_button")));
    connect(back, &Button::clicked, this, [this] { leftItemCLicked(); });
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(back));
}

void NewPasswordScreen::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    setTitle(QStringLiteral("密码"));
    if (NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false, animated);
    }
}

void NewPasswordScreen::resizeEvent(QResizeEvent* event)
{
    ViewController::resizeEvent(event);
    if (m_confirmBtn) {
        m_confirmBtn->setGeometry(10, (height() - 50) / 2, width() - 20, 50);
    }
}

void NewPasswordScreen::mousePressEvent(QMouseEvent* event)
{
    endEditing(true);
    ViewController::mousePressEvent(event);
}

void NewPasswordScreen::leftItemCLicked()
{
    // As every form's back: after a password whose answer did not come (it may have been set, or
    // the account made), or while a press waits that cannot go on without this screen, leaving
    // is asked first.
    QPointer<WriteFlow> flow(m_confirmFlow);
    PublishLeaveQuestion* question = PublishLeaveQuestion::ask(
        this, [flow] { return PublishLeaveQuestion::stakeOf(flow); }, [this] { leave(); });
    if (!question) {
        leave();
        return;
    }
    question->follow(flow);
}

void NewPasswordScreen::leave()
{
    QPointer<WriteFlow> flow(m_confirmFlow);
    QPointer<NavigationController> nav = navigationController();
    if (!nav) {
        return;
    }
    nav->popViewController(true);
    // A press that waits for its turn goes on as pressed once it comes (one that cannot go on
    // without the screen is dropped, as asked).
    if (flow && flow->isInFlight() &&
        (flow->isWaitingForEarlierWrite() || flow->hasPendingPress())) {
        flow->abandon();
    }
}

void NewPasswordScreen::showAlertViewWithMessage(const QString& message)
{
    RegistrationScreen::showAlertViewWithMessage(message);
}

bool NewPasswordScreen::leaveFinishedFlow(const QPointer<NavigationController>& nav, int kind,
                                          const QString& tel, qint64 uid)
{
    if (!nav) {
        return false;
    }
    const QList<ViewController*> screens = nav->viewControllers();
    // Above the login screen, only the first step of this kind (registering this number, or
    // none typed yet) and its password form opened again.
    const bool onlyThisFlow =
        std::all_of(screens.cbegin() + std::min<qsizetype>(1, screens.size()), screens.cend(),
                    [kind, &tel, uid](ViewController* screen) {
                        if (const auto* form = qobject_cast<NewPasswordScreen*>(screen)) {
                            return form->inputPWDType() == kind &&
                                   (kind == 0 ? form->telStr() == tel : form->uid() == uid);
                        }
                        if (kind == 1) {
                            return qobject_cast<ForgotPasswordScreen*>(screen) != nullptr;
                        }
                        const auto* first = qobject_cast<RegistrationScreen*>(screen);
                        if (!first || qobject_cast<ForgotPasswordScreen*>(screen)) {
                            return false;
                        }
                        const QString typed = first->phoneNumLabel()->text();
                        return typed.isEmpty() || typed == tel;
                    });
    if (onlyThisFlow && screens.size() > 1) {
        nav->popToRootViewController(true);
    }
    return onlyThisFlow;
}

void NewPasswordScreen::popToLogin()
{
    if (NavigationController* nav = navigationController()) {
        nav->popToRootViewController(true);
    }
}

void NewPasswordScreen::confirmBtnClicked()
{
    if (!m_confirmFlow) {
        makeConfirmFlow();
    }
    m_confirmFlow->submit();
}

QString NewPasswordScreen::subjectNow() const
{
    return m_inputPWDType == 0
               ? WriteSubject::of(QStringLiteral("register"), m_telStr)
               : WriteSubject::of(QStringLiteral("password"), QString::number(m_uid));
}

QString NewPasswordScreen::typedNow() const
{
    return LandedPassword::typedDigest(m_passwordLabel->text(), m_confirmPasswordLabel->text());
}

void NewPasswordScreen::makeConfirmFlow()
{
    m_confirmFlow = new WriteFlow(this);
    const auto password = [this] { return m_passwordLabel->text(); };
    m_confirmFlow
        ->check([password] {
            return password().size() < 6 ? QStringLiteral("密码长度不正确") : QString();
        })
        .check([this, password] {
            return password() != m_confirmPasswordLabel->text() ? QStringLiteral("密码不一致")
                                                                : QString();
        })
        .check(
            [password] {
                return isOneDigitRepeated(password()) || password() == weakPassword()
                           ? QStringLiteral("密码太过简单")
                           : QString();
            },
            WriteFlow::Notice::DismissItself)
        .check([password] {
            static const QRegularExpression format(QStringLiteral("^[A-Za-z0-9|_]{1,16}$"));
            return format.match(password()).hasMatch() ? QString()
                                                       : QStringLiteral("密码格式不正确");
        })
        // What the write makes or changes, whichever form sends it: a press here, or on this
        // form opened again, while the last write to it is still open waits for that one.
        .writesTo([this] { return subjectNow(); })
        // The password goes from the second field: one typed anew in the first alone is a
        // change of the form all the same, which a late answer does not close.
        .formState([this] { return typedNow(); })
        .write([this](const UploadedPictures&, WriteBlock done) {
            const QString confirmed = m_confirmPasswordLabel->text();
            const QString subject = subjectNow();
            // The changes of this password this press waits for, and what it was pressed with.
            const WriteExchanges before = LandedPassword::before(subject);
            QPointer<NewPasswordScreen> self(this);
            QPointer<NavigationController> nav(navigationController());
            auto typedSince = [nav, subject, typed = typedNow()] {
                return LandedPassword::newerTyped(nav, subject, typed,
                                                  &NewPasswordScreen::subjectNow,
                                                  &NewPasswordScreen::typedNow);
            };
            // Whether this answer comes after its wait (the first call said it was lost).
            auto lost = std::make_shared<bool>(false);
            const auto cameLate = [lost](const WriteResult& result) {
                const bool late = *lost;
                *lost = late || result.outcome == WriteOutcome::Uncertain;
                return late;
            };
            if (m_inputPWDType != 0) {
                // Tied to no screen (the session's owner: a back anywhere leaves it to land): a
                // password set after the form has gone (back left it while the answer was
                // awaited, or the answer came late) is still told where the user now is, once no
                // later change of it is on its way, and the reset's screens still standing go.
                // Over a newer password in the form, the user is told which one is in force;
                // over the form emptied since, the success is told, and closes it.
                auto answer = [self, nav, uid = m_uid, subject, before, typedSince, cameLate,
                               done = std::move(done)](const WriteResult& result) {
                    WriteResult answered = result;
                    const bool late = cameLate(result);
                    const bool left = !newFormOnStack(self);
                    const bool emptied = late && !left && self->typedNow().isEmpty();
                    const bool landedBefore =
                        result.outcome == WriteOutcome::Refused && LandedPassword::landed(before);
                    if (result.isDone() || landedBefore) {
                        const QString told = left || emptied ? result.message : QString();
                        LandedPassword::whenLast(
                            subject, [self, nav, uid, typedSince, told, landedBefore, left] {
                                if (typedSince() || landedBefore) {
                                    LandedPassword::tellEarlierInForce();
                                    return;
                                }
                                if (told.isEmpty()) {
                                    return;
                                }
                                RequestPresenter::current()->showMessageAutoDismiss(told, {});
                                if (!left && self) {
                                    self->popToLogin();
                                } else {
                                    leaveFinishedFlow(nav, 1, QString(), uid);
                                }
                            });
                        // A press of the same account on the form opened again does not say
                        // it twice.
                        answered.told = (left || emptied) && result.isDone();
                    }
                    done(answered);
                };
                LoginRequests::changePassword(BaseUser::shareInstance().requestOwner(), m_uid,
                                              confirmed, 1, std::move(answer));
                return;
            }
            // Tied to no screen, as above: an account made after the form has gone is told where
            // the user now is, and the registration's screens still standing go (the account
            // exists, and logs in with the password sent); made with another password than the
            // form now holds, the user is told which one it has. Over the form emptied since,
            // the account is told as one made in time, and the form closes.
            auto answer = [self, nav, tel = m_telStr, typedSince, cameLate,
                           done = std::move(done)](const WriteResult& result) {
                WriteResult answered = result;
                const bool late = cameLate(result);
                const bool left = !newFormOnStack(self);
                const bool emptied = late && !left && self->typedNow().isEmpty();
                if (!result.isDone()) {
                    done(answered);
                    return;
                }
                const bool newer = typedSince();
                if (newer && !result.message.isEmpty()) {
                    answered.message = result.message + QStringLiteral("，") +
                                       LandedPassword::earlierInForceText();
                }
                if (left || emptied) {
                    QString message = answered.message;
                    if (emptied) {
                        self->popToLogin();
                    } else if (!newer && !leaveFinishedFlow(nav, 0, tel, 0)) {
                        // Somewhere else than the way to the login screen (logged in since, or
                        // registering another number): the number says which account.
                        message = QStringLiteral("手机号%1注册成功").arg(tel);
                    }
                    if (!message.isEmpty()) {
                        RequestPresenter::current()->showMessageAutoDismiss(message, {});
                    }
                    // Told here: not by the flow over the form, nor by a press of the same
                    // account on the form opened again.
                    answered.message.clear();
                    answered.told = true;
                }
                done(answered);
            };
            LoginRequests::registerAccount(BaseUser::shareInstance().requestOwner(), m_telStr,
                                           confirmed, std::move(answer));
        })
        // A refused or unanswered password stays typed for another try.
        .onDone([this](const WriteResult&) { popToLogin(); });
    // An unanswered request may well have been carried out: it is told as of unknown outcome,
    // never as failed.
    if (m_inputPWDType == 0) {
        // The account may exist by now, and a second registration would only be told that the
        // number is taken: the next press waits for the open exchange, and takes its late
        // answer; where none came, it asks before it registers again.
        m_confirmFlow->createsRecord({}, QStringLiteral("注册成功"));
    }
    WriteFlowBinding::bind(m_confirmFlow, nullptr,
                           {m_confirmBtn, m_passwordLabel, m_confirmPasswordLabel});
    // The screen's back is its own bar button: off while a write is on its way, and free while
    // a press only waits for an earlier write, which may take minutes (leftItemCLicked).
    QPointer<WriteFlow> flow(m_confirmFlow);
    auto followBack = [this, flow] {
        BarButtonItem* back = navigationItem()->leftBarButtonItem();
        if (flow && back) {
            back->setEnabled(!flow->isInFlight() || flow->isWaitingForEarlierWrite());
        }
    };
    connect(m_confirmFlow, &WriteFlow::inFlightChanged, this, followBack);
    connect(m_confirmFlow, &WriteFlow::waitingForEarlierWriteChanged, this, followBack);
}

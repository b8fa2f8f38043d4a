#include "app/settings/SetPasswordScreen.h"

#include "app/AppLog.h"
#include "app/login/LandedPassword.h"
#include "app/login/LoginRequests.h"
#include "app/login/LoginScreen.h"
#include "app/settings/SetPasswordCell.h"
#include "app/settings/SettingsImages.h"
#include "app/settings/ViewTag.h"
#include "net/Connector.h"
#include "net/RequestPresenter.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "session/BaseUser.h"
#include "ui/ListScreenKit.h"
#include "ui/Theme.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"
#include "write/UnknownOutcomeAlert.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QResizeEvent>
#include <memory>
#include <utility>

namespace
{

const QString kCellIdentifier = QStringLiteral("ManageStudentMaterialCell");
constexpr int kOwnPasswordType = 3;
constexpr int kStudentPasswordType = 4;
constexpr int kRowHeight = 100;

QLabel* headerLabel(QWidget* parent, const QRect& frame, const QString& text, const QColor& color)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(frame);
    label->setStyleSheet(QStringLiteral("font-size: 17px; color: %1;").arg(color.name()));
    return label;
}

// Whether the identity is one of the session's still: logged in, and not since logged in anew.
bool isCurrentSession(const std::shared_ptr<UserIdentity>& identity)
{
    const BaseUser& user = BaseUser::shareInstance();
    const auto identities = user.userIndentityArr();
    return identity && identities && identities->contains(identity) &&
           user.selectedIndexPath().has_value();
}

// The form is still on its stack: a back has not left it.
bool setFormOnStack(const QPointer<SetPasswordScreen>& screen)
{
    const NavigationController* nav = screen ? screen->navigationController() : nullptr;
    return nav && nav->viewControllers().contains(screen.data());
}

// A change whose answer did not come after its form was left (it went once the change before it
// had ended): no form tells it, so it is told where the user is, as of unknown outcome, to the
// user who made it (not to whoever has logged in since). The alert goes once the change, or a
// later one of the same password, is answered.
void tellLostWhereTheUserIs(const QString& subject, const std::shared_ptr<UserIdentity>& madeIn)
{
    if (isCurrentSession(madeIn)) {
        UnknownOutcomeAlert::tell(WriteExchanges::openTo(subject), subject);
    }
}
} // namespace

SetPasswordScreen::SetPasswordScreen(QWidget* parent) : FormScreen(parent) {}

void SetPasswordScreen::setStudent_uid(const QString& uid)
{
    m_student_uid = uid;
    if (m_tableView) {
        m_tableView->reloadData();
    }
}

void SetPasswordScreen::setForm(int form)
{
    m_form = form;
    if (form == 1) {
        setTitle(QStringLiteral("修改登录密码"));
    }
    if (m_tableView) {
        m_tableView->reloadData();
    }
}

void SetPasswordScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    initUserInterface();
}

void SetPasswordScreen::initUserInterface()
{
    m_tableView = (new ListScreenKit(this, this, this))->tableView();
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->registerCell(kCellIdentifier, [] { return new SetPasswordCell; });
    setTableView_touch(true);
    QWidget* footer = makeTableViewFooterViewWithName(
        QStringLiteral("完成"), QStringLiteral("header"), Theme::kFooterButtonHeight,
        Theme::kFontFooterButton, [this] { networkWithFinish(); });
    if (footer) {
        if (auto* button = footer->findChild<Button*>()) {
            button->setObjectName(QStringLiteral("finishButton"));
            if (button->backgroundImageForState(Button::ControlState::Normal).isNull()) {
                button->setBackgroundImage(
                    SettingsImages::buttonBackground(QStringLiteral("header"), button->size()));
            }
        }
        m_tableView->setTableFooterView(footer);
    }
    if (m_form == 1) {
        setTitle(QStringLiteral("修改登录密码"));
    }
    m_tableView->reloadData();
    m_tableView->show();
}

void SetPasswordScreen::viewDidAppear(bool animated)
{
    FormScreen::viewDidAppear(animated);
    QLineEdit* password = passwordField();
    QLineEdit* repeat = repeatField();
    if (!password || !repeat) {
        return;
    }
    if (!m_fieldsDelegated) {
        m_fieldsDelegated = true;
        setDelegateOfTextField(password);
        setDelegateOfTextField(repeat);
    }
    password->setEchoMode(QLineEdit::Password);
    repeat->setEchoMode(QLineEdit::Password);
    password->setFocus(Qt::OtherFocusReason);
}

QLineEdit* SetPasswordScreen::passwordField() const
{
    return qobject_cast<QLineEdit*>(ViewTag::viewWithTag(m_tableView, 100));
}

QLineEdit* SetPasswordScreen::repeatField() const
{
    return qobject_cast<QLineEdit*>(ViewTag::viewWithTag(m_tableView, 101));
}

int SetPasswordScreen::numberOfRows(TableView*, int)
{
    return 1;
}

TableViewCell* SetPasswordScreen::cellForRow(TableView* tableView, const IndexPath&)
{
    return tableView->dequeueReusableCell(kCellIdentifier);
}

int SetPasswordScreen::heightForRow(TableView*, const IndexPath&)
{
    return kRowHeight;
}

QWidget* SetPasswordScreen::viewForHeader(TableView*, int)
{
    if (m_form == 1) {
        return nullptr;
    }
    auto* header = new QWidget;
    header->resize(width(), 70);
    const QColor gray = QColor::fromRgbF(0.2, 0.2, 0.2);
    QLabel* account = headerLabel(header, QRect(20, 10, 80, 30), QStringLiteral("学生账号:"), gray);
    QLabel* uid = headerLabel(header, QRect(account->geometry().right() + 1, 10, 200, 30),
                              m_student_uid, QColor(246, 137, 40));
    uid->setObjectName(QStringLiteral("studentUidLabel"));
    headerLabel(header, QRect(20, account->geometry().bottom() + 1, 200, 30),
                QStringLiteral("设置登录密码"), gray);
    return header;
}

int SetPasswordScreen::heightForHeader(TableView*, int)
{
    return m_form == 0 ? 70 : 15;
}

QWidget* SetPasswordScreen::viewForFooter(TableView*, int)
{
    auto* label = new QLabel(QStringLiteral("     密码应为6-16位字母数字下划线组合"));
    label->resize(width(), 20);
    label->setStyleSheet(QStringLiteral("color: lightgray; font-size: 15px;"));
    return label;
}

int SetPasswordScreen::heightForFooter(TableView*, int)
{
    return 20;
}

void SetPasswordScreen::textFieldDidBeginEditing(QLineEdit* textField)
{
    FormScreen::textFieldDidBeginEditing(textField);
    m_editingField = textField;
}

bool SetPasswordScreen::textFieldShouldReturn(QLineEdit* textField)
{
    if (ViewTag::tag(textField) == 100) {
        if (QLineEdit* repeat = repeatField()) {
            repeat->setFocus(Qt::TabFocusReason);
        }
    } else if (ViewTag::tag(textField) == 101) {
        textField->clearFocus();
        networkWithFinish();
    }
    return true;
}

QString SetPasswordScreen::passwordProblem(const QString& password, const QString& repeat)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9|_]{1,16}$"));
    if (password != repeat) {
        return QStringLiteral("两次密码不相同！");
    }
    if (password.size() < 6) {
        return QStringLiteral("密码长度不能少于6位!");
    }
    if (!allowed.match(password).hasMatch()) {
        return QStringLiteral("密码不符合要求!");
    }
    if (password.count(password.at(0)) == password.size() ||
        password == LoginScreen::freeExperiencePassword()) {
        return QStringLiteral("密码过于简单!");
    }
    return {};
}

void SetPasswordScreen::networkWithFinish()
{
    endEditing(true);
    if (!passwordField() || !repeatField()) {
        return;
    }
    if (!m_finishFlow) {
        makeFinishFlow();
    }
    m_finishFlow->submit();
}

QString SetPasswordScreen::passwordSubject() const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return WriteSubject::of(QStringLiteral("password"),
                            m_form == 1 ? (identity ? identity->uid() : QString()) : m_student_uid);
}

QString SetPasswordScreen::typedNow() const
{
    const QLineEdit* password = passwordField();
    const QLineEdit* repeat = repeatField();
    return LandedPassword::typedDigest(password ? password->text() : QString(),
                                       repeat ? repeat->text() : QString());
}

void SetPasswordScreen::makeFinishFlow()
{
    m_finishFlow = new WriteFlow(this);
    m_finishFlow
        ->check([this] { return passwordProblem(passwordField()->text(), repeatField()->text()); })
        .checkNotice(WriteFlow::Notice::DismissItself)
        // One account's password: a change pressed again, here or on this form opened again,
        // while the last one is still open goes after it, so that the service keeps the last.
        .writesTo([this] { return passwordSubject(); })
        // A password typed anew in either field, not yet sent, is a change of the form: a late
        // answer does not close it.
        .formState([this] { return typedNow(); })
        .write([this](const UploadedPictures&, WriteBlock done) {
            const QString password = passwordField()->text();
            const QString subject = passwordSubject();
            // The changes of this password this press waits for, and what it was pressed with.
            const WriteExchanges before = LandedPassword::before(subject);
            QPointer<NavigationController> nav = navigationController();
            auto typedSince = [nav, subject, typed = typedNow()] {
                return LandedPassword::newerTyped(nav, subject, typed,
                                                  &SetPasswordScreen::passwordSubject,
                                                  &SetPasswordScreen::typedNow);
            };
            if (m_form != 1) {
                // The session's request, as the own password's below: a change that goes after
                // the form was left (pressed while an earlier one was open, then back) is still
                // heard, and told where the user is.
                QPointer<SetPasswordScreen> self(this);
                auto lost = std::make_shared<bool>(false);
                const std::weak_ptr<UserIdentity> madeIn = BaseUser::shareInstance().userIdentity();
                LoginRequests::changePassword(
                    BaseUser::shareInstance().requestOwner(), m_student_uid, password,
                    kStudentPasswordType,
                    [self, account = m_student_uid, madeIn, subject, before, typedSince, lost,
                     done = std::move(done)](const WriteResult& result) {
                        // Read as the answer comes, before the flow hears it: whether it came
                        // after its wait, and whether the form that sent it still shows.
                        const bool late = *lost;
                        *lost = late || result.outcome == WriteOutcome::Uncertain;
                        const bool left = !setFormOnStack(self);
                        if (!late && result.outcome == WriteOutcome::Uncertain && left) {
                            tellLostWhereTheUserIs(subject, madeIn.lock());
                        }
                        // Emptied after the lost answer, the form holds no other password: the
                        // late success is told, and closes it, as one in time does.
                        const bool emptied = late && !left && self->typedNow().isEmpty();
                        // A form that holds a newer password is not closed (the flow's rule);
                        // what logs in has changed all the same.
                        const bool inForce =
                            result.isDone() || (result.outcome == WriteOutcome::Refused &&
                                                LandedPassword::landed(before));
                        if (inForce) {
                            LandedPassword::whenLast(subject, [self, account, madeIn, typedSince,
                                                               left, emptied,
                                                               thisOne = result.isDone()] {
                                if (typedSince() || !thisOne) {
                                    LandedPassword::tellEarlierInForce();
                                } else if (left && isCurrentSession(madeIn.lock())) {
                                    // Told to the user who changed it, not to whoever
                                    // has logged in since.
                                    RequestPresenter::current()->showMessage(
                                        studentChangedText(account), QStringLiteral("确定"));
                                } else if (emptied && self) {
                                    self->studentPasswordChanged();
                                }
                            });
                        }
                        done(result);
                    });
                return;
            }
            const auto identity = BaseUser::shareInstance().userIdentity();
            // The session's request, tied to no screen (a back anywhere leaves it to land): a
            // changed own password ends the session even when the screen has closed meanwhile, and
            // even when the change lands after its answer was given up for lost; but only the
            // session it was made in, not a later login of the same account (each login brings
            // identities of its own), and only once the last change of it has landed: logged out
            // earlier, the user would log in with the password typed last while the service still
            // holds an earlier one. Over a newer password in the form, not yet sent, the session
            // goes on: the user is told which password is in force.
            const std::weak_ptr<UserIdentity> madeIn = identity;
            const auto settle = [nav, madeIn, typedSince](bool thisOne) {
                const auto session = madeIn.lock();
                BaseUser& user = BaseUser::shareInstance();
                if (!isCurrentSession(session) || user.isEnding(session)) {
                    return;
                }
                if (!thisOne || typedSince()) {
                    LandedPassword::tellEarlierInForce();
                    return;
                }
                user.markEnding(session);
                ownPasswordChanged(nav);
            };
            LoginRequests::changePassword(
                BaseUser::shareInstance().requestOwner(), identity ? identity->uid() : QString(),
                password, kOwnPasswordType,
                [self = QPointer<SetPasswordScreen>(this), subject, before, settle, madeIn,
                 lost = std::make_shared<bool>(false),
                 done = std::move(done)](const WriteResult& result) {
                    const bool late =
                        std::exchange(*lost, *lost || result.outcome == WriteOutcome::Uncertain);
                    if (!late && result.outcome == WriteOutcome::Uncertain &&
                        !setFormOnStack(self)) {
                        tellLostWhereTheUserIs(subject, madeIn.lock());
                    }
                    if (result.isDone()) {
                        LandedPassword::whenLast(subject, [settle] { settle(true); });
                    } else if (result.outcome == WriteOutcome::Refused &&
                               LandedPassword::landed(before)) {
                        // Refused, this change leaves the one before it in force.
                        LandedPassword::whenLast(subject, [settle] { settle(false); });
                    }
                    done(result);
                });
        })
        // The builder's refusal says "修改失败！"; an unanswered change may well have been made
        // (the flow tells it as of unknown outcome). Either way the typed password stays for
        // another try.
        .onDone([this](const WriteResult&) {
            if (m_form != 1) {
                studentPasswordChanged();
            }
        });
    WriteFlowBinding::bind(m_finishFlow, this,
                           {findChild<Button*>(QStringLiteral("finishButton"))});
}

void SetPasswordScreen::ownPasswordChanged(QPointer<NavigationController> nav)
{
    AlertPresenter::shareInstance().showMessageAutoDismiss(
        QStringLiteral("密码修改成功，请重新登录"), [nav](AlertView*, int) {
            LPLOG(lcApp) << "密码已修改，退出当前账号";
            BaseUser::clearBaseUser();
            if (nav) {
                nav->popToRootViewController(true);
            }
            NotificationCenter::defaultCenter().postNotification(
                QStringLiteral("unRegisterDeviceForPUSHNotificationKey"));
        });
}

QString SetPasswordScreen::studentChangedText(const QString& studentUid)
{
    return QStringLiteral("学生账号%1的密码已修改为最后提交的密码").arg(studentUid);
}

void SetPasswordScreen::studentPasswordChanged()
{
    QPointer<SetPasswordScreen> self(this);
    AlertPresenter::shareInstance().showMessageAutoDismiss(
        QStringLiteral("修改成功！"), [self](AlertView*, int) {
            if (self && self->navigationController()) {
                self->navigationController()->popViewController(true);
            }
        });
}

/*
 * Shows a terminal's identifier and lets its phone number be edited and saved. The constructor
 * prepares the save flow, viewDidLoad builds the widgets, and each appearance fills them from
 * imei() and m_tel. "完成" leads to save(), which checks the typed number and hands the flow to the
 * form; the flow's own lambdas then supply the subject and the request.
 */
#include "terminal/settings/TerminalBasicSettingsScreen.h"

#include "common/Tools.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteSubject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TerminalBasicSettingsScreen::TerminalBasicSettingsScreen(QWidget* parent) : SettingsPage(parent)
{
    setObjectName(QStringLiteral("CGTerminalBasiceSettingViewController"));
    // Set at construction, so the title is there when the tabs screen hands this item to its bar.
    tabBarItem()->setTitle(QStringLiteral("基础设置"));
    // The number is read as the flow runs: the field now, so that a late answer to a number
    // typed anew since tells nothing over it.
    m_saveFlow = form()->makeSaveFlow(
        SettingsForm::Rights::None,
        [this] {
            // imei() is read inside the lambda because the tabs screen sets it only after this
            // constructor has run.
            return WriteSubject::of(QStringLiteral("terminal"), imei(), QStringLiteral("tel"));
        },
        [this](WriteBlock done) {
            // The field exists only after viewDidLoad; before that the stored number is sent.
            TerminalSettingsRequests::editImeiTelWithImei(
                this, imei(), m_telTextField ? m_telTextField->text() : m_tel, std::move(done));
        });
}

void TerminalBasicSettingsScreen::viewDidLoad()
{
    SettingsPage::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 20, 15, 15);
    layout->setSpacing(15);
    m_imeiLbl = new QLabel(this);
    m_imeiLbl->setObjectName(QStringLiteral("imeiLbl"));
    // Plain text keeps an identifier with markup characters from being rendered as rich text.
    m_imeiLbl->setTextFormat(Qt::PlainText);
    layout->addWidget(m_imeiLbl);
    auto* field = new QWidget(this);
    field->setStyleSheet(QStringLiteral("background: white;"));
    auto* row = new QHBoxLayout(field);
    auto* caption = new QLabel(QStringLiteral("电话号码:"), field);
    caption->setFixedWidth(70);
    caption->setStyleSheet(QStringLiteral("color: rgb(137, 137, 137); font-size: 14px;"));
    m_telTextField = new QLineEdit(field);
    m_telTextField->setObjectName(QStringLiteral("telTextField"));
    m_telTextField->setClearButtonEnabled(true);
    m_telTextField->setFrame(false);
    row->addWidget(caption);
    row->addWidget(m_telTextField, 1);
    layout->addWidget(field);
    layout->addStretch(1);
}

void TerminalBasicSettingsScreen::viewWillAppear(bool animated)
{
    SettingsPage::viewWillAppear(animated);
    setHostTitle(QStringLiteral("基础设置"));
    setHostRightItem(QStringLiteral("完成"), [this] { save(); });
    m_imeiLbl->setText(QStringLiteral("设备标识：%1").arg(imei()));
    // setTel only stores the number, so a new one shows up here, at the next appearance, and
    // replaces whatever the field held.
    m_telTextField->setText(m_tel);
}

// Needs viewDidLoad to have run, as the field is used unchecked. A number that fails the check
// ends here with a message and no request is started.
void TerminalBasicSettingsScreen::save()
{
    const QString typed = m_telTextField->text();
    if (!Tools::isMathPhoneNumberTargetStr(typed)) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("请填写正确的手机号"));
        return;
    }
    form()->save(m_saveFlow);
}

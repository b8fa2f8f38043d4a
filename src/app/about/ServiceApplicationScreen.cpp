/*
 * Hosts the application page in a web view and watches its navigation to learn when the user is
 * done. setupUI creates the view, attaches this screen as delegate and loads applyURL().
 * webViewShouldStartLoad then lets addresses pass until the host's root turns up, which it stops
 * and answers with a message whose callback can pop the screen.
 */
#include "app/about/ServiceApplicationScreen.h"

#include "app/about/AboutWebViews.h"
#include "net/Connector.h"
#include "platform/NavigationController.h"
#include "session/BaseUser.h"
#include "uicore/AlertPresenter.h"

namespace
{
const QString kTitle = QStringLiteral("申请家校服务");
} // namespace

ServiceApplicationScreen::ServiceApplicationScreen(QWidget* parent)
    : BaseScreen(parent), m_confirmBtn(new Button(this))
{
    setObjectName(QStringLiteral("CGApplySchoolFamilyServiceViewController"));
    m_confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    m_confirmBtn->hide();
}

ServiceApplicationScreen::~ServiceApplicationScreen()
{
    // m_webWidget is a QPointer and turns null when the widget is destroyed, so it is tested
    // before the raw m_webView is used.
    if (m_webWidget && m_webView) {
        m_webView->setDelegate(nullptr);
    }
}

QUrl ServiceApplicationScreen::applyURL()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    // Without an identity the address is still built, with nothing after "uid=".
    return QUrl(QStringLiteral("%1/Home/ApplyService?uid=%2")
                    .arg(Connector::webHost(), identity ? identity->uid() : QString()));
}

void ServiceApplicationScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setupUI();
}

void ServiceApplicationScreen::setupUI()
{
    setTitle(kTitle);
    m_webView = AboutWebViews::create(this);
    // With no web view m_webWidget stays null, and resizeEvent and the destructor then skip their
    // work.
    if (!m_webView) {
        return;
    }
    m_webWidget = m_webView->widget();
    m_webWidget->setObjectName(QStringLiteral("webView"));
    m_webWidget->setGeometry(rect());
    m_webWidget->show();
    // The delegate goes in before the load, so that the first navigation can already be checked.
    m_webView->setDelegate(this);
    m_webView->loadRequest(applyURL(), AboutWebViews::kPlainRequestTimeoutMs);
}

void ServiceApplicationScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    setTitle(kTitle);
    if (NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false, false);
    }
}

void ServiceApplicationScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    if (m_webWidget) {
        m_webWidget->setGeometry(rect());
    }
}

void ServiceApplicationScreen::hideKeyboard()
{
    endEditing(true);
}

bool ServiceApplicationScreen::webViewShouldStartLoad(WebView*, const QUrl& url, int)
{
    // The whole address must equal the host plus "/"; a deeper path or an added query is loaded as
    // usual.
    if (url.toString() != Connector::webHost() + QStringLiteral("/")) {
        return true;
    }
    QPointer<ServiceApplicationScreen> self(this);
    AlertPresenter::shareInstance().showMessageAutoDismiss(
        QStringLiteral("申请成功"), [self](AlertView*, int buttonIndex) {
            // The callback may run after the user has left, so it pops only while this screen
            // still exists and is on top; otherwise it could remove a different screen.
            if (buttonIndex == -1 && self && self->navigationController() &&
                self->navigationController()->topViewController() == self) {
                self->navigationController()->popViewController(true);
            }
        });
    return false;
}

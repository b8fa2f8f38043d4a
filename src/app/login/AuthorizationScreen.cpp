#include "app/login/AuthorizationScreen.h"

#include "app/AppLog.h"
#include "app/web/WebNavigationRules.h"
#include "app/web/WebViewLoader.h"
#include "platform/NavigationController.h"
#include "platform/WebSystemOpener.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

AuthorizationScreen::AuthorizationScreen(QWidget* parent) : BaseScreen(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
}

AuthorizationScreen::~AuthorizationScreen()
{
    // The page may still be loading; its last calls must not reach a screen that is gone.
    if (WebView* view = webView()) {
        view->setDelegate(nullptr);
        view->stopLoading();
    }
}

WebView* AuthorizationScreen::webView() const
{
    return m_webWidget ? m_webView : nullptr;
}

void AuthorizationScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    WebViewFactory* factory = WebViewLoader::factory();
    if (factory == nullptr) {
        LPLOG(lcApp) << "the authorization page cannot be shown: no web engine";
        showAddressOnly();
        return;
    }
    m_webView = factory->createWebView(this);
    m_webWidget = m_webView->widget();
    m_webWidget->setObjectName(QStringLiteral("webView"));
    m_webView->setDelegate(this);
    layout()->addWidget(m_webWidget);
    m_webView->loadRequest(QUrl(m_urlStr), WebNavigationRules::kLoadTimeoutMs);
}

void AuthorizationScreen::showAddressOnly()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);
    m_addressView = new QPlainTextEdit(this);
    m_addressView->setObjectName(QStringLiteral("addressView"));
    m_addressView->setReadOnly(true);
    m_addressView->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
    m_addressView->setPlainText(m_urlStr);
    m_openBtn = new QPushButton(QStringLiteral("在浏览器中打开"), this);
    m_openBtn->setObjectName(QStringLiteral("openBtn"));
    m_openBtn->setFixedHeight(44);
    m_openBtn->setStyleSheet(
        QStringLiteral("QPushButton { background: rgb(35,164,185); color: white; border: none; "
                       "border-radius: 5px; font-size: 16px; }"));
    column->addWidget(m_addressView, 1);
    column->addWidget(m_openBtn);
    // The address comes from the login reply: the browser gets it only as a web address, and
    // the button offers nothing it cannot do.
    m_openBtn->setEnabled(WebSystemOpener::isWebAddress(m_urlStr));
    connect(m_openBtn, &QPushButton::clicked, this, [this] {
        if (webViewShouldStartLoad(QUrl(m_urlStr))) {
            WebSystemOpener::openURL(m_urlStr);
        }
    });
}

void AuthorizationScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    // The login screen hides the bar; this page needs its back button.
    if (NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false, animated);
    }
}

bool AuthorizationScreen::webViewShouldStartLoad(const QUrl& url) const
{
    Q_UNUSED(url)
    return true;
}

void AuthorizationScreen::webViewDidFinishLoad(const QUrl& url)
{
    if (!url.toString().endsWith(QLatin1String("blank.html"))) {
        return;
    }
    NavigationController* nav = navigationController();
    if (nav && nav->topViewController() == this) {
        nav->popViewController(true);
    }
}

bool AuthorizationScreen::webViewShouldStartLoad(WebView* /*view*/, const QUrl& url,
                                                 int /*navigationType*/)
{
    return webViewShouldStartLoad(url);
}

void AuthorizationScreen::webViewDidStartLoad(WebView* /*view*/) {}

void AuthorizationScreen::webViewDidFinishLoad(WebView* view)
{
    webViewDidFinishLoad(view->url());
}

void AuthorizationScreen::webViewDidFailLoad(WebView* /*view*/, const QString& error)
{
    // The page has no error handling of its own: it stays until the user goes back.
    LPLOG(lcApp) << "authorization page failed to load:" << error;
}

void AuthorizationScreen::webViewBridgeCall(WebView* /*view*/, const QString& /*function*/,
                                            const QVariantList& /*arguments*/)
{
}

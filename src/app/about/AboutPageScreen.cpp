/*
 * Shows the page chosen by m_type in a web view that fills the screen, with a spinner while it
 * loads. The type must be set before viewDidLoad, which makes the view and loads the address from
 * pageURL. For types other than Protocol this object becomes the delegate: it hands links to
 * companyHost() to the system opener and starts and stops the spinner.
 */
#include "app/about/AboutPageScreen.h"

#include "app/AppLog.h"
#include "app/about/AboutWebViews.h"
#include "app/web/WebNavigationRules.h"
#include "net/Connector.h"
#include "platform/Application.h"
#include "platform/WebSystemOpener.h"

namespace
{
constexpr int kIndicatorSize = 80;
} // namespace

AboutPageScreen::AboutPageScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("Setting_AboutViewController"));
}

// m_functionVeb is a raw pointer, so the QPointer to its widget, which turns null when the widget
// is destroyed, tells whether the view may still be touched.
AboutPageScreen::~AboutPageScreen()
{
    // The web view may outlive this object for a moment while its widget is torn down.
    if (m_webWidget && m_functionVeb) {
        m_functionVeb->setDelegate(nullptr);
    }
}

QUrl AboutPageScreen::pageURL(int type)
{
    switch (type) {
    case AboutUs:
        return QUrl(QStringLiteral("qrc:/Setting_aboutus_html/aboutus.html"));
    case Introduction:
        return QUrl(Connector::webHost() + QStringLiteral("/home/Introduction?mobileType=1"));
    case UpdateLog:
        return QUrl(Connector::webHost() + QStringLiteral("/Home/updatelog?mobileType=1"));
    case Protocol:
        return QUrl(QStringLiteral("qrc:/22.3protocol.html"));
    // viewDidLoad checks for this empty address and then sends no request.
    default:
        return {};
    }
}

QString AboutPageScreen::companyHost()
{
    // Read once, on the first call; a later change of the variable has no effect. Unset and empty
    // both give the default host.
    static const QString host = [] {
        const QString configured = qEnvironmentVariable("LUMAPOST_COMPANY_HOST");
        return configured.isEmpty() ? QStringLiteral("www.lumapost.com") : configured;
    }();
    return host;
}

void AboutPageScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    m_functionVeb = AboutWebViews::create(this);
    if (!m_functionVeb) {
        return;
    }
    m_webWidget = m_functionVeb->widget();
    m_webWidget->setObjectName(QStringLiteral("functionVeb"));
    m_webWidget->setGeometry(rect());
    m_webWidget->show();
    if (m_type == Protocol) {
        // The agreement is the shipped file itself, shown as it stands.
        m_functionVeb->loadRequest(pageURL(Protocol), AboutWebViews::kPlainRequestTimeoutMs);
        // Leaving here keeps the delegate unset, so the agreement shows no spinner and its links
        // do not pass through webViewShouldStartLoad.
        return;
    }
    const QUrl url = pageURL(m_type);
    if (!url.isEmpty()) {
        m_functionVeb->loadRequest(url, AboutWebViews::kPlainRequestTimeoutMs);
    }
    m_functionVeb->setDelegate(this);
    m_functionVeb->setBounces(false);
}

void AboutPageScreen::resizeEvent(QResizeEvent* event)
{
    FormScreen::resizeEvent(event);
    // A resize can come before viewDidLoad, or with no web engine, when there is no widget.
    if (m_webWidget) {
        m_webWidget->setGeometry(rect());
    }
}

bool AboutPageScreen::webViewShouldStartLoad(WebView*, const QUrl& url, int)
{
    // Only the company's own site goes outside; an address that merely names it elsewhere in
    // its text, or in another scheme, stays inside the page.
    const QString address = url.toString(QUrl::FullyEncoded);
    if (WebNavigationRules::isWebLinkOnHost(address, companyHost())) {
        WebSystemOpener::openURL(address);
        // False stops the load in the page, since the system opener already has the address.
        return false;
    }
    return true;
}

ActivityIndicatorView* AboutPageScreen::makeIndicator()
{
    if (!m_indicator) {
        m_indicator = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, this);
        m_indicator->setObjectName(QStringLiteral("indicator"));
        // Centred on the main screen's middle point.
        const QWidget* window = Application::sharedApplication().keyWindow();
        const QSize screen = window ? window->size() : size();
        QPoint centre(screen.width() / 2, screen.height() / 2);
        if (window && window->isAncestorOf(this)) {
            // The window's middle is turned into this screen's coordinates: in a 375x667 window it
            // is (187, 333), and for a screen starting 64 below the window's top it becomes (187,
            // 269), which puts the spinner's corner at (147, 229).
            centre = mapFrom(window, centre);
        }
        m_indicator->setGeometry(centre.x() - kIndicatorSize / 2, centre.y() - kIndicatorSize / 2,
                                 kIndicatorSize, kIndicatorSize);
        m_indicator->show();
    }
    // Raised on every call, not just when made, because the web view is a sibling that could cover
    // it.
    m_indicator->raise();
    return m_indicator;
}

void AboutPageScreen::webViewDidStartLoad(WebView*)
{
    makeIndicator()->startAnimating();
}

void AboutPageScreen::webViewDidFinishLoad(WebView*)
{
    // The spinner exists only after a reported start, so an end without one finds nothing to stop.
    if (m_indicator) {
        m_indicator->stopAnimating();
    }
}

void AboutPageScreen::webViewDidFailLoad(WebView*, const QString& error)
{
    LPLOG(lcApp) << "about page failed: " << error;
    if (m_indicator) {
        m_indicator->stopAnimating();
    }
}

// The delegate interface asks for this method; calls from these pages are ignored.
void AboutPageScreen::webViewBridgeCall(WebView*, const QString&, const QVariantList&) {}

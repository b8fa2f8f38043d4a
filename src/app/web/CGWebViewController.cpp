/*
 * Shows one web page, chosen by the screen's url type, in a web view under a coloured strip.
 * viewDidLoad builds the page item, and setupView makes the view and loads the item's first
 * address. The view then reports back through the delegate methods, which ask the rule classes
 * what a navigation or bridge call means and carry out the answer. The item is passed on to detail
 * screens opened from here.
 */
#include "app/web/CGWebViewController.h"

#include "app/AppLog.h"
#include "app/web/CGWebViewDetailViewController.h"
#include "app/web/WebBridgeRules.h"
#include "app/web/WebLoadingOverlay.h"
#include "app/web/WebNavigationRules.h"
#include "app/web/WebPageCatalog.h"
#include "app/web/WebScreenSupport.h"
#include "app/web/WebSystemOpener.h"
#include "platform/NavigationController.h"

#include <QJsonDocument>
#include <QTimer>

CGWebViewController::CGWebViewController(QWidget* parent) : BaseViewController(parent) {}

// Clears the delegate so that a web view still alive after this body has run cannot call into a
// destroyed screen.
CGWebViewController::~CGWebViewController()
{
    if (displayWebView()) {
        m_displayWebView->setDelegate(nullptr);
    }
    WebScreenSupport::removeAllCachedResponses();
}

// Gives nullptr once the guarded widget pointer is empty, even if m_displayWebView still holds its
// old value.
WebView* CGWebViewController::displayWebView() const
{
    return m_webWidget ? m_displayWebView : nullptr;
}

// Also sets the right-hand button's caption when the type has one. The type is read here, so
// setUrlType has to come before the view loads.
std::shared_ptr<CGWebViewItem> CGWebViewController::getCGWebViewItem()
{
    const QString rightTitle = WebPageCatalog::rightItemTitle(m_urlType);
    if (!rightTitle.isEmpty()) {
        setRightItemTitle(rightTitle);
    }
    return WebPageCatalog::itemForType(m_urlType, WebHosts::current(),
                                       WebIdentityValues::current());
}

void CGWebViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_webItem = getCGWebViewItem();
    setTitle(m_webItem->title());
    setupView();
}

void CGWebViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The first appearance shows what viewDidLoad built.
    if (m_isFromDetail && m_appearedOnce) {
        // A detail screen that returns here has put a new first address into the item; only a
        // rebuilt view loads it.
        setupView();
    }
    m_appearedOnce = true;
}

void CGWebViewController::dropWebView()
{
    // The previous page would otherwise go on running (and calling the bridge) under the new.
    if (displayWebView()) {
        // The delegate goes first, so that stopping the load cannot report back to this screen.
        m_displayWebView->setDelegate(nullptr);
        m_displayWebView->stopLoading();
    }
    delete m_webWidget.data();
    m_displayWebView = nullptr;
    delete m_strip.data();
    // Loads of the dropped view will never report their end.
    while (WebLoadingOverlay::count(this) > 0) {
        WebLoadingOverlay::stop(this);
    }
}

// Can be called again, since it drops the old view and strip before making new ones. An empty
// first address leaves the new view without a load.
void CGWebViewController::setupView()
{
    dropWebView();
    m_displayWebView = WebScreenSupport::makeWebView(this, this, false);
    m_webWidget = m_displayWebView ? m_displayWebView->widget() : nullptr;
    if (m_webItem && !m_webItem->firstLoadURLString().isEmpty()) {
        webViewLoadRequest(m_webItem->firstLoadURLString());
    }
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("topStrip"));
    strip->setAutoFillBackground(true);
    strip->setStyleSheet(QStringLiteral("background-color: rgb(47, 186, 204);"));
    strip->setGeometry(0, 0, width(), 20);
    strip->show();
    // The strip has to lie above the web view, which fills the whole screen after a resize.
    strip->raise();
    m_strip = strip;
}

void CGWebViewController::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    if (m_webWidget) {
        m_webWidget->setGeometry(rect());
    }
    if (m_strip) {
        m_strip->setGeometry(0, 0, width(), 20);
    }
}

void CGWebViewController::webViewLoadRequest(const QString& address)
{
    WebScreenSupport::loadRequest(displayWebView(), address);
}

void CGWebViewController::showNavigationBar(bool show)
{
    WebScreenSupport::showNavigationBar(this, show);
}

void CGWebViewController::startActivityIndicator()
{
    WebLoadingOverlay::start(this);
}

void CGWebViewController::stopActivityIndicator()
{
    WebLoadingOverlay::stop(this);
}

bool CGWebViewController::string(const QString& text, const QString& part)
{
    return WebNavigationRules::string(text, part);
}

bool CGWebViewController::isHomePageWithString(const QString& address) const
{
    return m_webItem && m_webItem->isHomePageWithString(address);
}

// The right-hand button opens a page screen of the target type and ends there; with a negative
// target or no navigation controller the tap does nothing. For other buttons a running load is
// stopped before the base class acts.
void CGWebViewController::navBarButtonItemAction(QObject* sender)
{
    if (sender && sender == rightBtnItem()) {
        const int target = WebPageCatalog::rightItemTargetType(m_urlType);
        NavigationController* nav = navigationController();
        if (target >= 0 && nav) {
            auto* next = new CGWebViewController;
            next->setUrlType(target);
            nav->pushViewController(next, true);
        }
        return;
    }
    if (displayWebView() && m_displayWebView->isLoading()) {
        stopActivityIndicator();
        m_displayWebView->stopLoading();
    }
    BaseViewController::navBarButtonItemAction(sender);
}

// Applies the decision in the order bar, external opener, pop, and returns whether the view may
// load the address. Without an item every address is allowed.
bool CGWebViewController::webViewShouldStartLoad(WebView*, const QUrl& url, int)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    LPLOG(lcApp) << "shouldStartLoadWithRequest: " << address;
    if (!m_webItem) {
        return true;
    }
    const WebLoadDecision decision = WebNavigationRules::pageDecision(
        m_urlType, *m_webItem, address, &WebSystemOpener::canOpenURL);
    if (decision.bar != WebLoadDecision::Bar::Unchanged) {
        showNavigationBar(decision.bar == WebLoadDecision::Bar::Show);
    }
    if (decision.openExternally) {
        WebSystemOpener::openURL(address);
    }
    if (decision.popScreen) {
        // Not from inside the engine's callback: the pop deletes this screen and its view.
        QPointer<CGWebViewController> self(this);
        QTimer::singleShot(0, this, [self] {
            NavigationController* nav = self ? self->navigationController() : nullptr;
            // When the timer fires, another screen may already be on top; the test keeps that one
            // from being popped instead.
            if (nav && nav->topViewController() == self) {
                nav->popViewController(true);
            }
        });
    }
    return decision.allow;
}

// The overlay is counted per screen: a finish or a failure takes one off, and dropWebView clears
// what is left.
void CGWebViewController::webViewDidStartLoad(WebView*)
{
    startActivityIndicator();
}

void CGWebViewController::webViewDidFinishLoad(WebView*)
{
    stopActivityIndicator();
}

void CGWebViewController::webViewDidFailLoad(WebView*, const QString& error)
{
    LPLOG(lcApp) << "didFailLoadWithError:" << error;
    stopActivityIndicator();
}

void CGWebViewController::webViewBridgeCall(WebView*, const QString& function,
                                            const QVariantList& arguments)
{
    if (function != WebBridgeRules::functionName() || !m_webItem) {
        return;
    }
    const WebBridgeMessage message = WebBridgeMessage::fromArguments(arguments);
    LPLOG(lcApp) << "JSValue:"
                 << QString::fromUtf8(QJsonDocument::fromVariant(message.dictionary)
                                          .toJson(QJsonDocument::Compact));
    // With fromDetail false and an empty stack the rules answer either PushDetail or Ignore, so
    // anything but PushDetail is an ignored call with a reason to log.
    const WebBridgeOutcome outcome = WebBridgeRules::outcome(message, false, *m_webItem, {});
    if (outcome.kind != WebBridgeOutcome::Kind::PushDetail) {
        LPLOG(lcApp) << "exception:" << outcome.reason;
        return;
    }
    CGWebViewDetailViewController::pushForMessage(this, message, m_webItem);
}

// The type is set before the push because viewDidLoad builds the item from it. Without a
// navigation controller no screen is created.
void CGWebViewController::pushWebPage(NavigationController* nav, int urlType)
{
    if (!nav) {
        return;
    }
    auto* web = new CGWebViewController;
    web->setUrlType(urlType);
    nav->pushViewController(web, true);
}

/*
 * Shows one catalogue page in a web view and carries out what the navigation and bridge rules
 * decide. The page type must be set before viewDidLoad, which builds the item once; setupView then
 * creates the view and loads the item's first address, and runs again on a return from a detail
 * screen. The web view reports back through the delegate calls, which ask the rules about each
 * address, keep the loading overlays in step and push detail screens that share this item.
 */
#include "app/web/WebPageScreen.h"

#include "app/AppLog.h"
#include "app/web/WebBridgeRules.h"
#include "app/web/WebDetailScreen.h"
#include "app/web/WebLoadingOverlay.h"
#include "app/web/WebNavigationRules.h"
#include "app/web/WebPageCatalog.h"
#include "app/web/WebScreenSupport.h"
#include "platform/NavigationController.h"
#include "platform/WebSystemOpener.h"

#include <QJsonDocument>
#include <QTimer>

WebPageScreen::WebPageScreen(QWidget* parent) : BaseScreen(parent) {}

WebPageScreen::~WebPageScreen()
{
    // Detaches the web view first, so that it keeps no pointer to a delegate that is going away.
    if (displayWebView()) {
        m_displayWebView->setDelegate(nullptr);
    }
    WebScreenSupport::removeAllCachedResponses();
}

WebView* WebPageScreen::displayWebView() const
{
    // The widget pointer tells whether the view still exists. Use this accessor before touching
    // m_displayWebView, which is a raw pointer and does not notice the widget's deletion.
    return m_webWidget ? m_displayWebView : nullptr;
}

// Also sets up the right-hand button. The hosts and identity are read at this moment and stay
// fixed in the item; a later setupView loads the same addresses again.
std::shared_ptr<WebPageItem> WebPageScreen::getCGWebViewItem()
{
    const QString rightTitle = WebPageCatalog::rightItemTitle(m_urlType);
    if (!rightTitle.isEmpty()) {
        setRightItemTitle(rightTitle);
    }
    return WebPageCatalog::itemForType(m_urlType, WebHosts::current(),
                                       WebIdentityValues::current());
}

void WebPageScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    m_webItem = getCGWebViewItem();
    setTitle(m_webItem->title());
    setupView();
}

void WebPageScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    // The first appearance shows what viewDidLoad built.
    if (m_isFromDetail && m_appearedOnce) {
        // Coming back builds a new web view at the first address, so the place reached in the old
        // one is not kept. Without the m_appearedOnce test the first appearance would load the
        // page twice.
        setupView();
    }
    m_appearedOnce = true;
}

void WebPageScreen::dropWebView()
{
    // The previous page would otherwise go on running (and calling the bridge) under the new.
    if (displayWebView()) {
        // The delegate goes before stopLoading, so whatever stopping reports no longer reaches
        // this screen.
        m_displayWebView->setDelegate(nullptr);
        m_displayWebView->stopLoading();
    }
    delete m_webWidget.data();
    m_displayWebView = nullptr;
    delete m_strip.data();
    // Loads of the dropped view will never report their end.
    while (WebLoadingOverlay::count(this) > 0) {
        // The loop ends because stop takes an overlay out of the count at once, although its
        // deletion is deferred.
        WebLoadingOverlay::stop(this);
    }
}

void WebPageScreen::setupView()
{
    dropWebView();
    m_displayWebView = WebScreenSupport::makeWebView(this, this, false);
    m_webWidget = m_displayWebView ? m_displayWebView->widget() : nullptr;
    // An item for an unknown type has no first address; the web view then stays blank.
    if (m_webItem && !m_webItem->firstLoadURLString().isEmpty()) {
        webViewLoadRequest(m_webItem->firstLoadURLString());
    }
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("topStrip"));
    strip->setAutoFillBackground(true);
    strip->setStyleSheet(QStringLiteral("background-color: rgb(47, 186, 204);"));
    strip->setGeometry(0, 0, width(), 20);
    strip->show();
    // The strip is made after the web view and raised, so its 20 pixels cover the top of the page.
    strip->raise();
    m_strip = strip;
}

void WebPageScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    // A resize can arrive before setupView has made these widgets. The overlays need nothing here,
    // since they watch this screen's size themselves.
    if (m_webWidget) {
        m_webWidget->setGeometry(rect());
    }
    if (m_strip) {
        m_strip->setGeometry(0, 0, width(), 20);
    }
}

void WebPageScreen::webViewLoadRequest(const QString& address)
{
    WebScreenSupport::loadRequest(displayWebView(), address);
}

void WebPageScreen::showNavigationBar(bool show)
{
    WebScreenSupport::showNavigationBar(this, show);
}

void WebPageScreen::startActivityIndicator()
{
    WebLoadingOverlay::start(this);
}

void WebPageScreen::stopActivityIndicator()
{
    WebLoadingOverlay::stop(this);
}

bool WebPageScreen::string(const QString& text, const QString& part)
{
    return WebNavigationRules::string(text, part);
}

bool WebPageScreen::isHomePageWithString(const QString& address) const
{
    return m_webItem && m_webItem->isHomePageWithString(address);
}

void WebPageScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender && sender == rightBtnItem()) {
        const int target = WebPageCatalog::rightItemTargetType(m_urlType);
        NavigationController* nav = navigationController();
        if (target >= 0 && nav) {
            // The new screen builds its own item, so the orders page opened from the mall follows
            // the rules of type 4, not those of the mall.
            auto* next = new WebPageScreen;
            next->setUrlType(target);
            nav->pushViewController(next, true);
        }
        return;
    }
    if (displayWebView() && m_displayWebView->isLoading()) {
        // Ends a running load and takes one overlay away before the base class handles the button.
        stopActivityIndicator();
        m_displayWebView->stopLoading();
    }
    BaseScreen::navBarButtonItemAction(sender);
}

bool WebPageScreen::webViewShouldStartLoad(WebView*, const QUrl& url, int)
{
    // The fully encoded form is used because the rules compare it character by character with the
    // item's addresses.
    const QString address = url.toString(QUrl::FullyEncoded);
    LPLOG(lcApp) << "shouldStartLoadWithRequest: " << address;
    if (!m_webItem) {
        return true;
    }
    const WebLoadDecision decision = WebNavigationRules::pageDecision(
        m_urlType, *m_webItem, address, &WebSystemOpener::canOpenURL);
    if (decision.bar != WebLoadDecision::Bar::Unchanged) {
        // The bar changes even when the load is allowed, so on the orders page it disappears on
        // the way into the cashier and returns on the way out.
        showNavigationBar(decision.bar == WebLoadDecision::Bar::Show);
    }
    if (decision.openExternally) {
        WebSystemOpener::openURL(address);
    }
    if (decision.popScreen) {
        // Not from inside the engine's callback: the pop deletes this screen and its view.
        QPointer<WebPageScreen> self(this);
        QTimer::singleShot(0, this, [self] {
            NavigationController* nav = self ? self->navigationController() : nullptr;
            // Another screen may have come on top before the timer fires; popping then would close
            // that one instead. The guarded pointer covers this screen being deleted in the
            // meantime.
            if (nav && nav->topViewController() == self) {
                nav->popViewController(true);
            }
        });
    }
    return decision.allow;
}

void WebPageScreen::webViewDidStartLoad(WebView*)
{
    startActivityIndicator();
}

void WebPageScreen::webViewDidFinishLoad(WebView*)
{
    stopActivityIndicator();
}

void WebPageScreen::webViewDidFailLoad(WebView*, const QString& error)
{
    LPLOG(lcApp) << "didFailLoadWithError:" << error;
    // A failed load must remove its overlay just as a finished one does, or the screen would stay
    // covered.
    stopActivityIndicator();
}

void WebPageScreen::webViewBridgeCall(WebView*, const QString& function,
                                      const QVariantList& arguments)
{
    // Calls to other bridge functions are ignored, as are calls before viewDidLoad has built the
    // item.
    if (function != WebBridgeRules::functionName() || !m_webItem) {
        return;
    }
    const WebBridgeMessage message = WebBridgeMessage::fromArguments(arguments);
    LPLOG(lcApp) << "JSValue:"
                 << QString::fromUtf8(QJsonDocument::fromVariant(message.dictionary)
                                          .toJson(QJsonDocument::Compact));
    const WebBridgeOutcome outcome = WebBridgeRules::outcome(message, false, *m_webItem, {});
    if (outcome.kind != WebBridgeOutcome::Kind::PushDetail) {
        LPLOG(lcApp) << "exception:" << outcome.reason;
        return;
    }
    // Passes on the shared item itself, not a copy, so the detail screen is judged by the same
    // logged-out, download and cashier addresses.
    WebDetailScreen::pushForMessage(this, message, m_webItem);
}

void WebPageScreen::pushWebPage(NavigationController* nav, int urlType)
{
    if (!nav) {
        return;
    }
    auto* web = new WebPageScreen;
    // Set before the push, because viewDidLoad chooses the page from it.
    web->setUrlType(urlType);
    nav->pushViewController(web, true);
}

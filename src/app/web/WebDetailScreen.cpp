/*
 * Runs a pushed web screen whose address, title and right-hand button come from a bridge message.
 * Each appearance builds a new web view, and once the screen is visible the address is loaded into
 * it. From then on the view drives the screen: navigations and bridge calls go to the rule
 * classes, and their answers move the bar, open other applications, or push, pop and trim screens.
 * A mutex guards the writing of the view and widget pointers, which belong together.
 */
#include "app/web/WebDetailScreen.h"

#include "app/AppLog.h"
#include "app/web/WebLoadingOverlay.h"
#include "app/web/WebNavigationRules.h"
#include "app/web/WebPageScreen.h"
#include "app/web/WebScreenSupport.h"
#include "platform/NavigationController.h"
#include "platform/WebSystemOpener.h"

#include <QJsonDocument>
#include <QTimer>

WebDetailScreen::WebDetailScreen(QWidget* parent) : BaseScreen(parent) {}

// The view must lose its delegate here, since a callback arriving later would reach a destroyed
// screen. Cached responses and cookies are cleared each time a detail screen is destroyed.
WebDetailScreen::~WebDetailScreen()
{
    if (WebView* view = displayWebView()) {
        view->setDelegate(nullptr);
    }
    WebScreenSupport::removeAllCachedResponses();
    WebScreenSupport::deleteAllCookies();
}

WebView* WebDetailScreen::displayWebView() const
{
    QMutexLocker lock(&m_webViewMutex);
    // The widget pointer decides: once the widget is gone the raw view pointer is not handed out.
    return m_webWidget ? m_displayWebView : nullptr;
}

// All fields are set before the push, as viewDidLoad reads the title and button dictionary and
// viewDidAppear the address. A caller outside a navigation controller gets nullptr and no screen
// is made.
WebDetailScreen* WebDetailScreen::pushForMessage(ViewController* from,
                                                 const WebBridgeMessage& message,
                                                 const std::shared_ptr<WebPageItem>& item)
{
    NavigationController* nav = from ? from->navigationController() : nullptr;
    if (!nav) {
        return nullptr;
    }
    auto* detail = new WebDetailScreen;
    detail->setUrlText(message.url);
    detail->setTitleText(message.title);
    detail->setWebViewItem(item);
    detail->setNavigationBarItemsDic(message.navigationBarItems);
    nav->pushViewController(detail, true);
    return detail;
}

void WebDetailScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setTitle(m_titleText);
    if (m_navigationBarItemsDic) {
        const QString caption = m_navigationBarItemsDic->value(QStringLiteral("title")).toString();
        // A dictionary without a usable title gives an empty caption, and then no right-hand
        // button is set.
        if (!caption.isEmpty()) {
            setRightItemTitle(caption);
        }
    }
}

void WebDetailScreen::dropWebView()
{
    WebView* old = displayWebView();
    if (old) {
        // Detached before it is stopped, so the stop cannot call back into this screen while it is
        // replacing its view.
        old->setDelegate(nullptr);
        old->stopLoading();
    }
    QWidget* widget = m_webWidget.data();
    {
        QMutexLocker lock(&m_webViewMutex);
        m_displayWebView = nullptr;
        m_webWidget = nullptr;
    }
    // Deleted once both pointers are cleared and the lock is released, so displayWebView cannot
    // hand out a view that is being destroyed.
    delete widget;
    while (WebLoadingOverlay::count(this) > 0) {
        WebLoadingOverlay::stop(this);
    }
}

void WebDetailScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    dropWebView();
    WebView* view = WebScreenSupport::makeWebView(this, this, true);
    // Taken only now because dropWebView above locks the same mutex through displayWebView and by
    // itself.
    QMutexLocker lock(&m_webViewMutex);
    m_displayWebView = view;
    m_webWidget = view ? view->widget() : nullptr;
}

// The view was made in viewWillAppear, so it exists by now if makeWebView gave one. Coming back
// from a screen above loads m_urlText afresh.
void WebDetailScreen::viewDidAppear(bool animated)
{
    BaseScreen::viewDidAppear(animated);
    webViewLoadRequest(m_urlText);
}

void WebDetailScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    if (m_webWidget) {
        m_webWidget->setGeometry(rect());
    }
}

void WebDetailScreen::webViewLoadRequest(const QString& address)
{
    WebScreenSupport::loadRequest(displayWebView(), address);
}

void WebDetailScreen::showNavigationBar(bool show)
{
    WebScreenSupport::showNavigationBar(this, show);
}

void WebDetailScreen::startActivityIndicator()
{
    WebLoadingOverlay::start(this);
}

void WebDetailScreen::stopActivityIndicator()
{
    WebLoadingOverlay::stop(this);
}

// The base class acts on every button first; only the right-hand one goes on to the rules, and
// only if this screen still exists.
void WebDetailScreen::navBarButtonItemAction(QObject* sender)
{
    const bool isRight = sender && sender == rightBtnItem();
    // The back button pops (and deletes later) this screen; what follows still runs on it.
    QPointer<WebDetailScreen> self(this);
    BaseScreen::navBarButtonItemAction(sender);
    if (!self || !isRight) {
        return;
    }
    const WebDetailButtonOutcome outcome = WebBridgeRules::detailButton(m_navigationBarItemsDic);
    switch (outcome.kind) {
    case WebDetailButtonOutcome::Kind::RunScript:
        if (WebView* view = displayWebView()) {
            // For this kind url holds the text of a script, not an address.
            view->runJavaScript(outcome.url);
        }
        break;
    case WebDetailButtonOutcome::Kind::PushDetail: {
        WebBridgeMessage message;
        message.url = outcome.url;
        message.title = outcome.title;
        pushForMessage(this, message, m_webViewItem);
        break;
    }
    case WebDetailButtonOutcome::Kind::Nothing:
        break;
    }
}

// The return value tells the view whether to load the address; the bar, the external opener and
// the pop are side effects that happen whether or not it is allowed.
bool WebDetailScreen::webViewShouldStartLoad(WebView*, const QUrl& url, int)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    LPLOG(lcApp) << "shouldStartLoadWithRequest: " << address;
    if (!m_webViewItem) {
        return true;
    }
    const WebLoadDecision decision =
        WebNavigationRules::detailDecision(*m_webViewItem, address, &WebSystemOpener::canOpenURL);
    if (decision.bar != WebLoadDecision::Bar::Unchanged) {
        showNavigationBar(decision.bar == WebLoadDecision::Bar::Show);
    }
    if (decision.openExternally) {
        WebSystemOpener::openURL(address);
    }
    if (decision.popScreen) {
        QPointer<WebDetailScreen> self(this);
        QTimer::singleShot(0, this, [self] {
            NavigationController* nav = self ? self->navigationController() : nullptr;
            // The timer fires after the callback has returned. If the screen has been covered by
            // then, popping would remove the wrong one, so nothing happens.
            if (nav && nav->topViewController() == self) {
                nav->popViewController(true);
            }
        });
    }
    return decision.allow;
}

void WebDetailScreen::webViewDidStartLoad(WebView*)
{
    startActivityIndicator();
}

void WebDetailScreen::webViewDidFinishLoad(WebView* view)
{
    stopActivityIndicator();
    if (m_webViewItem && view &&
        WebNavigationRules::trimsDetailsAfterFinish(*m_webViewItem,
                                                    view->url().toString(QUrl::FullyEncoded))) {
        trimDetailsBelow();
    }
}

// Works out the new stack now and applies it on a later turn of the event loop. Kept positions are
// turned into screens in the order given: 0 and 2 of three screens would leave out the middle one.
// Equal sizes mean that nothing is to be removed.
void WebDetailScreen::trimDetailsBelow()
{
    NavigationController* nav = navigationController();
    if (!nav) {
        return;
    }
    const QList<ViewController*> stack = nav->viewControllers();
    const QList<int> kept = WebNavigationRules::keptAfterTrim(WebScreenSupport::stackKinds(stack));
    if (kept.size() == stack.size()) {
        return;
    }
    QList<ViewController*> controllers;
    for (int index : kept) {
        controllers << stack[index];
    }
    // Not from inside the engine's callback: the screens left out are deleted.
    QTimer::singleShot(0, nav, [nav = QPointer<NavigationController>(nav), controllers] {
        if (nav) {
            nav->setViewControllers(controllers, true);
        }
    });
}

void WebDetailScreen::webViewDidFailLoad(WebView*, const QString& error)
{
    LPLOG(lcApp) << "didFailLoadWithError:" << error;
    stopActivityIndicator();
}

void WebDetailScreen::webViewBridgeCall(WebView*, const QString& function,
                                        const QVariantList& arguments)
{
    if (function != WebBridgeRules::functionName() || !m_webViewItem) {
        return;
    }
    const WebBridgeMessage message = WebBridgeMessage::fromArguments(arguments);
    LPLOG(lcApp) << "JSValue:"
                 << QString::fromUtf8(QJsonDocument::fromVariant(message.dictionary)
                                          .toJson(QJsonDocument::Compact));
    // The true and the stack entries let the rules answer PopOne and ReturnToPage, which need to
    // know the screens below.
    const WebBridgeOutcome outcome = WebBridgeRules::outcome(message, true, *m_webViewItem,
                                                             WebScreenSupport::stackEntries(this));
    NavigationController* nav = navigationController();
    switch (outcome.kind) {
    case WebBridgeOutcome::Kind::Ignore:
        LPLOG(lcApp) << "exception:" << outcome.reason;
        break;
    case WebBridgeOutcome::Kind::PopOne:
        if (nav) {
            nav->popViewController(true);
        }
        break;
    case WebBridgeOutcome::Kind::ReturnToPage: {
        const QList<ViewController*> stack =
            nav ? nav->viewControllers() : QList<ViewController*>{};
        // pageIndex is a position in the stack, counted from the bottom. An index past the end, or
        // a screen of another type, gives nullptr and leaves the stack as it is.
        auto* page = outcome.pageIndex < stack.size()
                         ? qobject_cast<WebPageScreen*>(stack[outcome.pageIndex])
                         : nullptr;
        if (page && page->webItem()) {
            // The new address and the flag are stored before the pop, so that both are in place
            // when the page appears again. The pop removes every screen above the page, not just
            // this one.
            page->webItem()->setFirstLoadURLString(message.url);
            page->setIsFromDetail(true);
            nav->popToViewController(page, true);
        }
        break;
    }
    case WebBridgeOutcome::Kind::PushDetail:
        // The new screen gets this screen's item, so its navigations and calls are judged by the
        // same one.
        pushForMessage(this, message, m_webViewItem);
        break;
    }
}

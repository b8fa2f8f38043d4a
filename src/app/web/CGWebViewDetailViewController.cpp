/*
 * Shows the address of a bridge message in a web view of its own, with an optional right-hand
 * button from the same message. pushForMessage fills in the fields and pushes the screen;
 * viewWillAppear makes a fresh view and viewDidAppear loads the address into it. Delegate
 * callbacks ask the rule classes for a decision and carry it out on the navigation stack, up to
 * sending a page screen below to a new address. The view pointers are written under a mutex that
 * displayWebView also takes.
 */
#include "app/web/CGWebViewDetailViewController.h"

#include "app/AppLog.h"
#include "app/web/CGWebViewController.h"
#include "app/web/WebLoadingOverlay.h"
#include "app/web/WebNavigationRules.h"
#include "app/web/WebScreenSupport.h"
#include "app/web/WebSystemOpener.h"
#include "platform/NavigationController.h"

#include <QJsonDocument>
#include <QTimer>

CGWebViewDetailViewController::CGWebViewDetailViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

// Detaches the view before the screen goes, so that no late callback reaches it. Closing a detail
// screen also deletes cookies, which closing the page screen does not.
CGWebViewDetailViewController::~CGWebViewDetailViewController()
{
    if (WebView* view = displayWebView()) {
        view->setDelegate(nullptr);
    }
    WebScreenSupport::removeAllCachedResponses();
    WebScreenSupport::deleteAllCookies();
}

// Locks the mutex itself, so the methods below call it before they take the lock, not while
// holding it.
WebView* CGWebViewDetailViewController::displayWebView() const
{
    QMutexLocker lock(&m_webViewMutex);
    return m_webWidget ? m_displayWebView : nullptr;
}

// Returns nullptr, with nothing created, when from is null or has no navigation controller. The
// setters run before the push because viewDidLoad reads the title and the button dictionary.
CGWebViewDetailViewController*
CGWebViewDetailViewController::pushForMessage(ViewController* from, const WebBridgeMessage& message,
                                              const std::shared_ptr<CGWebViewItem>& item)
{
    NavigationController* nav = from ? from->navigationController() : nullptr;
    if (!nav) {
        return nullptr;
    }
    auto* detail = new CGWebViewDetailViewController;
    detail->setUrlText(message.url);
    detail->setTitleText(message.title);
    detail->setWebViewItem(item);
    detail->setNavigationBarItemsDic(message.navigationBarItems);
    nav->pushViewController(detail, true);
    return detail;
}

void CGWebViewDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(m_titleText);
    if (m_navigationBarItemsDic) {
        const QString caption = m_navigationBarItemsDic->value(QStringLiteral("title")).toString();
        if (!caption.isEmpty()) {
            setRightItemTitle(caption);
        }
    }
}

// Clears both pointers in one locked step, so displayWebView sees either the old pair or none. The
// widget is deleted after the lock is released, so its destruction does not run with the mutex
// held.
void CGWebViewDetailViewController::dropWebView()
{
    WebView* old = displayWebView();
    if (old) {
        old->setDelegate(nullptr);
        old->stopLoading();
    }
    QWidget* widget = m_webWidget.data();
    {
        QMutexLocker lock(&m_webViewMutex);
        m_displayWebView = nullptr;
        m_webWidget = nullptr;
    }
    delete widget;
    // The detached view can no longer report the end of its loads, so their overlay counts are
    // taken off here.
    while (WebLoadingOverlay::count(this) > 0) {
        WebLoadingOverlay::stop(this);
    }
}

// Each appearance gets a new view, also when a screen above has closed. Together with
// viewDidAppear this starts the page again from m_urlText, not from where the user had got to.
void CGWebViewDetailViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    dropWebView();
    WebView* view = WebScreenSupport::makeWebView(this, this, true);
    QMutexLocker lock(&m_webViewMutex);
    m_displayWebView = view;
    m_webWidget = view ? view->widget() : nullptr;
}

void CGWebViewDetailViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    webViewLoadRequest(m_urlText);
}

void CGWebViewDetailViewController::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    if (m_webWidget) {
        m_webWidget->setGeometry(rect());
    }
}

void CGWebViewDetailViewController::webViewLoadRequest(const QString& address)
{
    WebScreenSupport::loadRequest(displayWebView(), address);
}

void CGWebViewDetailViewController::showNavigationBar(bool show)
{
    WebScreenSupport::showNavigationBar(this, show);
}

void CGWebViewDetailViewController::startActivityIndicator()
{
    WebLoadingOverlay::start(this);
}

void CGWebViewDetailViewController::stopActivityIndicator()
{
    WebLoadingOverlay::stop(this);
}

void CGWebViewDetailViewController::navBarButtonItemAction(QObject* sender)
{
    // Worked out before the base call, after which sender may no longer exist.
    const bool isRight = sender && sender == rightBtnItem();
    // The back button pops (and deletes later) this screen; what follows still runs on it.
    QPointer<CGWebViewDetailViewController> self(this);
    BaseViewController::navBarButtonItemAction(sender);
    if (!self || !isRight) {
        return;
    }
    const WebDetailButtonOutcome outcome = WebBridgeRules::detailButton(m_navigationBarItemsDic);
    switch (outcome.kind) {
    case WebDetailButtonOutcome::Kind::RunScript:
        if (WebView* view = displayWebView()) {
            view->runJavaScript(outcome.url);
        }
        break;
    case WebDetailButtonOutcome::Kind::PushDetail: {
        // This message carries no button dictionary, so the next detail screen gets no right-hand
        // caption.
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

// Bar, opener and pop are handled independently, so one address can trigger several of them and
// still be refused. Without an item there are no rules to apply and the load goes ahead.
bool CGWebViewDetailViewController::webViewShouldStartLoad(WebView*, const QUrl& url, int)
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
        QPointer<CGWebViewDetailViewController> self(this);
        QTimer::singleShot(0, this, [self] {
            NavigationController* nav = self ? self->navigationController() : nullptr;
            if (nav && nav->topViewController() == self) {
                nav->popViewController(true);
            }
        });
    }
    return decision.allow;
}

void CGWebViewDetailViewController::webViewDidStartLoad(WebView*)
{
    startActivityIndicator();
}

void CGWebViewDetailViewController::webViewDidFinishLoad(WebView* view)
{
    stopActivityIndicator();
    // The rule gets the view's address at the end of the load, which after redirects can differ
    // from the one first requested.
    if (m_webViewItem && view &&
        WebNavigationRules::trimsDetailsAfterFinish(*m_webViewItem,
                                                    view->url().toString(QUrl::FullyEncoded))) {
        trimDetailsBelow();
    }
}

// Takes out the screens whose positions keptAfterTrim leaves out. If it kept 0, 1 and 3 of four
// screens, the new stack would be those three in that order; if it keeps them all, nothing is
// scheduled.
void CGWebViewDetailViewController::trimDetailsBelow()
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

void CGWebViewDetailViewController::webViewDidFailLoad(WebView*, const QString& error)
{
    LPLOG(lcApp) << "didFailLoadWithError:" << error;
    stopActivityIndicator();
}

void CGWebViewDetailViewController::webViewBridgeCall(WebView*, const QString& function,
                                                      const QVariantList& arguments)
{
    if (function != WebBridgeRules::functionName() || !m_webViewItem) {
        return;
    }
    const WebBridgeMessage message = WebBridgeMessage::fromArguments(arguments);
    LPLOG(lcApp) << "JSValue:"
                 << QString::fromUtf8(QJsonDocument::fromVariant(message.dictionary)
                                          .toJson(QJsonDocument::Compact));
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
        // The index counts from the bottom of the stack. If that position is out of range or holds
        // no page screen, the call has no effect.
        auto* page = outcome.pageIndex < stack.size()
                         ? qobject_cast<CGWebViewController*>(stack[outcome.pageIndex])
                         : nullptr;
        if (page && page->webItem()) {
            // Address and flag are set before the pop because the page uses both in viewWillAppear
            // to rebuild its view and load the address. Without the flag it would keep showing its
            // old page.
            page->webItem()->setFirstLoadURLString(message.url);
            page->setIsFromDetail(true);
            nav->popToViewController(page, true);
        }
        break;
    }
    case WebBridgeOutcome::Kind::PushDetail:
        pushForMessage(this, message, m_webViewItem);
        break;
    }
}

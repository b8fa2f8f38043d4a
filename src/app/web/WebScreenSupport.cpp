/*
 * Gives the screens that show web pages their view setup, page loading, navigation bar switching
 * and engine clean-up. A screen gets its view from makeWebView and then hands it to loadRequest,
 * which accepts the null view that results when there is no engine. stackEntries turns the
 * navigation stack into plain pairs of kind and title by way of stackKinds. No state is kept here:
 * the engine is asked from WebViewLoader on each call.
 */
#include "app/web/WebScreenSupport.h"

#include "app/AppLog.h"
#include "app/web/WebDetailScreen.h"
#include "app/web/WebNavigationRules.h"
#include "app/web/WebPageScreen.h"
#include "app/web/WebViewLoader.h"
#include "platform/NavigationController.h"

WebView* WebScreenSupport::makeWebView(QWidget* screen, WebViewDelegate* delegate, bool bounces)
{
    WebViewFactory* factory = WebViewLoader::factory();
    if (!factory) {
        LPLOG(lcApp) << "web pages cannot be shown: the web engine is not available";
        return nullptr;
    }
    WebView* view = factory->createWebView(screen);
    view->setDelegate(delegate);
    view->setBounces(bounces);
    view->installBridgeFunction(WebBridgeRules::functionName());
    view->widget()->setObjectName(QStringLiteral("displayWebView"));
    // Taken once from the screen's present size; nothing here follows a later resize, so the
    // screen has to.
    view->widget()->setGeometry(screen->rect());
    view->widget()->show();
    return view;
}

void WebScreenSupport::loadRequest(WebView* view, const QString& address)
{
    if (view) {
        view->loadRequest(QUrl(address), WebNavigationRules::kLoadTimeoutMs);
    }
}

void WebScreenSupport::showNavigationBar(ViewController* screen, bool show)
{
    NavigationController* nav = screen ? screen->navigationController() : nullptr;
    // The two flags have opposite senses, so equal values mean the bar is in the wrong state:
    // hidden true with show true unhides it, hidden false with show true changes nothing.
    if (nav && nav->isNavigationBarHidden() == show) {
        nav->setNavigationBarHidden(!show, false);
    }
}

// Gives one kind per screen in stack order, which lets stackEntries pair the two lists by index.
QList<WebStackKind> WebScreenSupport::stackKinds(const QList<ViewController*>& stack)
{
    QList<WebStackKind> kinds;
    for (const ViewController* vc : stack) {
        // Exactly these classes: a subclass is some other screen.
        const QMetaObject* meta = vc->metaObject();
        if (meta == &WebPageScreen::staticMetaObject) {
            kinds << WebStackKind::PageScreen;
        } else if (meta == &WebDetailScreen::staticMetaObject) {
            kinds << WebStackKind::DetailScreen;
        } else {
            kinds << WebStackKind::OtherScreen;
        }
    }
    return kinds;
}

QList<WebStackEntry> WebScreenSupport::stackEntries(const ViewController* screen)
{
    QList<WebStackEntry> entries;
    NavigationController* nav = screen ? screen->navigationController() : nullptr;
    if (!nav) {
        return entries;
    }
    const QList<ViewController*> stack = nav->viewControllers();
    const QList<WebStackKind> kinds = stackKinds(stack);
    for (int i = 0; i < stack.size(); ++i) {
        entries << WebStackEntry{kinds[i], stack[i]->title()};
    }
    return entries;
}

void WebScreenSupport::removeAllCachedResponses()
{
    // factory() loads the plugin on first use, so without this check a clean-up could load the
    // whole engine just to clear it.
    if (WebViewLoader::isLoaded()) {
        WebViewLoader::factory()->removeAllCachedResponses();
    }
}

void WebScreenSupport::deleteAllCookies()
{
    if (WebViewLoader::isLoaded()) {
        WebViewLoader::factory()->deleteAllCookies();
    }
}

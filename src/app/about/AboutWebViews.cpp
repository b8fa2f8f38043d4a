/*
 * Makes web views with the testing factory if one is set, else with the engine plugin's factory,
 * and returns nullptr when neither is there, so callers must check the result.
 */
#include "app/about/AboutWebViews.h"

#include "app/AppLog.h"
#include "app/web/WebViewLoader.h"
#include "ui/WebView.h"

namespace
{
std::function<WebView*(QWidget*)>& testingFactory()
{
    // A static inside the function is built on first use, so it is ready even if called during
    // static initialisation.
    static std::function<WebView*(QWidget*)> factory;
    return factory;
}
} // namespace

WebView* AboutWebViews::create(QWidget* parent)
{
    if (testingFactory()) {
        return testingFactory()(parent);
    }
    WebViewFactory* factory = WebViewLoader::factory();
    if (!factory) {
        LPLOG(lcApp) << "no web engine: the page is not shown";
        return nullptr;
    }
    return factory->createWebView(parent);
}

void AboutWebViews::setFactoryForTesting(std::function<WebView*(QWidget*)> factory)
{
    testingFactory() = std::move(factory);
}

#pragma once
// The seam between the web screens and the web engine: the screens talk to a WebView through
// these abstract classes, and the engine-facing implementation lives in a plugin that is loaded
// only when the first page opens (WebViewLoader), so start-up never pays for the engine.
// Header-only on purpose: the plugin and the app share nothing but these declarations.
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtPlugin>

class QWidget;
class WebView;

// What a web view asks and tells its owner. All calls arrive on the main thread.
class WebViewDelegate
{
public:
    virtual ~WebViewDelegate() = default;
    // A navigation of the main document is about to start; false refuses it.
    virtual bool webViewShouldStartLoad(WebView* view, const QUrl& url, int navigationType) = 0;
    virtual void webViewDidStartLoad(WebView* view) = 0;
    virtual void webViewDidFinishLoad(WebView* view) = 0;
    virtual void webViewDidFailLoad(WebView* view, const QString& error) = 0;
    // A page called an installed bridge function with these arguments (script values
    // converted: objects to QVariantMap, arrays to QVariantList).
    virtual void webViewBridgeCall(WebView* view, const QString& function,
                                   const QVariantList& arguments) = 0;
};

class WebView
{
public:
    enum NavigationType {
        NavigationTypeLinkClicked = 0,
        NavigationTypeFormSubmitted = 1,
        NavigationTypeBackForward = 2,
        NavigationTypeReload = 3,
        NavigationTypeFormResubmitted = 4,
        NavigationTypeOther = 5,
    };

    virtual ~WebView() = default;

    // The view's widget; its parent owns it (deleting the widget deletes the web view).
    virtual QWidget* widget() = 0;
    // None detaches the owner; set it to none before the owner goes away.
    virtual void setDelegate(WebViewDelegate* delegate) = 0;
    // Loads the address bypassing cached data; a load still running after timeoutMs is
    // stopped and reported as failed.
    virtual void loadRequest(const QUrl& url, int timeoutMs) = 0;
    virtual void stopLoading() = 0;
    virtual bool isLoading() const = 0;
    // The address of the main document shown (or being shown).
    virtual QUrl url() const = 0;
    // Runs script in the shown page; the result is dropped.
    virtual void runJavaScript(const QString& script) = 0;
    // Makes `window.<function>(...)` exist in every page this view shows from now on; each
    // call reaches the delegate's webViewBridgeCall. The page gets nothing back.
    virtual void installBridgeFunction(const QString& function) = 0;
    // Whether the content bounces at the scroll ends (kept for the screens' settings).
    virtual void setBounces(bool bounces) = 0;
};

// The plugin's root object implements this.
class WebViewFactory
{
public:
    virtual ~WebViewFactory() = default;
    // Where the engine keeps its cache and cookies; before the first web view is made.
    virtual void setStoragePath(const QString& path) = 0;
    virtual WebView* createWebView(QWidget* parent) = 0;
    // A view on a profile of its own that keeps nothing on disk, has no HTTP cache and shares
    // no cookies with the other views, for pages that must leave nothing behind. Local pages
    // it shows may read remote addresses. Engines without such profiles give a plain view.
    virtual WebView* createOffTheRecordWebView(QWidget* parent) { return createWebView(parent); }
    // The engine's HTTP cache drops everything (an engine that keeps none has nothing to do).
    virtual void removeAllCachedResponses() = 0;
    // Every cookie of the engine's cookie store is deleted.
    virtual void deleteAllCookies() = 0;
};

#define LumapostWebViewFactory_iid "net.lumapost.WebViewFactory/1.0"
Q_DECLARE_INTERFACE(WebViewFactory, LumapostWebViewFactory_iid)

#pragma once
// What the page screen and the detail screens do alike: making a web view over the screen,
// the loading rule, the navigation bar, the stack as the bridge rules see it, and the
// engine's cache and cookies when a screen goes.
#include "app/web/WebBridgeRules.h"
#include "ui/WebView.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class ViewController;

class WebScreenSupport
{
public:
    WebScreenSupport() = delete;

    // A web view filling the screen, its delegate set, the bridge installed; nullptr (logged)
    // when the web engine is not available.
    static WebView* makeWebView(QWidget* screen, WebViewDelegate* delegate, bool bounces);
    // The loading rule: the address anew from the network, with a 60 s bound.
    static void loadRequest(WebView* view, const QString& address);
    // Shows or hides the bar without animation, only when it is not already so.
    static void showNavigationBar(ViewController* screen, bool show);
    static QList<WebStackEntry> stackEntries(const ViewController* screen);
    static QList<WebStackKind> stackKinds(const QList<ViewController*>& stack);
    // Only when the engine has been loaded: nothing to clear otherwise.
    static void removeAllCachedResponses();
    static void deleteAllCookies();
};

#pragma once
// A web view and factory that record what the screens ask of them, for tests that check the
// screens' own behaviour without starting the web engine.
#include "ui/WebView.h"

#include <QStringList>
#include <QUrl>
#include <QWidget>

// Records what a screen asks of its web view; the address shown is the one loaded last.
class FakeWebView : public QWidget, public WebView
{
public:
    explicit FakeWebView(QWidget* parent) : QWidget(parent) {}
    QWidget* widget() override { return this; }
    void setDelegate(WebViewDelegate* d) override { delegate = d; }
    void loadRequest(const QUrl& url, int timeoutMs) override
    {
        loaded << url.toString();
        timeout = timeoutMs;
    }
    void stopLoading() override { ++stops; }
    bool isLoading() const override { return loading; }
    QUrl url() const override { return QUrl(loaded.value(loaded.size() - 1)); }
    void runJavaScript(const QString& script) override { scripts << script; }
    void installBridgeFunction(const QString& function) override { bridges << function; }
    void setBounces(bool) override {}

    WebViewDelegate* delegate = nullptr;
    QStringList loaded;
    QStringList scripts;
    QStringList bridges;
    int timeout = 0;
    int stops = 0;
    bool loading = false;
};

class FakeWebViewFactory : public WebViewFactory
{
public:
    void setStoragePath(const QString&) override {}
    WebView* createWebView(QWidget* parent) override { return new FakeWebView(parent); }
    void removeAllCachedResponses() override { ++cacheClears; }
    void deleteAllCookies() override { ++cookieClears; }

    int cacheClears = 0;
    int cookieClears = 0;
};

// Puts a recording factory in place of the engine plugin for the lifetime of this object.
class ScopedFakeWebViewFactory
{
public:
    ScopedFakeWebViewFactory();
    ~ScopedFakeWebViewFactory();
    ScopedFakeWebViewFactory(const ScopedFakeWebViewFactory&) = delete;
    ScopedFakeWebViewFactory& operator=(const ScopedFakeWebViewFactory&) = delete;

    FakeWebViewFactory factory;
};

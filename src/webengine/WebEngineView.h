#pragma once
// The web view on the web engine: a QWebEngineView whose page asks the owner before each
// main-document navigation, reports load start and end, bounds each load in time and carries
// the page's bridge calls over a QWebChannel.
#include "ui/WebView.h"

#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

class QWebChannel;
class QWebEngineProfile;

class WebEngineView;

// Receives the bridge calls of the page's script (published on the page's web channel).
class WebEngineBridge : public QObject
{
    Q_OBJECT
public:
    explicit WebEngineBridge(WebEngineView* view);
    Q_INVOKABLE void deliver(const QString& function, const QVariant& arguments);

private:
    WebEngineView* m_view;
};

class WebEnginePage : public QWebEnginePage
{
    Q_OBJECT
public:
    WebEnginePage(QWebEngineProfile* profile, WebEngineView* view);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    WebEngineView* m_view;
};

class WebEngineView : public QWebEngineView, public WebView
{
    Q_OBJECT
public:
    WebEngineView(QWebEngineProfile* profile, QWidget* parent);
    ~WebEngineView() override;

    QWidget* widget() override { return this; }
    void setDelegate(WebViewDelegate* delegate) override { m_delegate = delegate; }
    void loadRequest(const QUrl& url, int timeoutMs) override;
    void stopLoading() override;
    bool isLoading() const override { return m_loading; }
    QUrl url() const override { return QWebEngineView::url(); }
    void runJavaScript(const QString& script) override;
    void installBridgeFunction(const QString& function) override;
    void setBounces(bool bounces) override { m_bounces = bounces; }

    WebViewDelegate* delegate() const { return m_delegate; }

private:
    void loadStartedSlot();
    void loadFinishedSlot(bool ok);

    WebViewDelegate* m_delegate = nullptr;
    WebEnginePage* m_page;
    QWebChannel* m_channel;
    QTimer m_timeout;
    bool m_loading = false;
    bool m_timedOut = false;
    bool m_bounces = true;
};
